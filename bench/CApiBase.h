#pragma once
#include "BenchSupport.h"

#include <map>

struct sqlite3;
struct sqlite3_stmt;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// The plain SQL sides through the databases' own C APIs: each statement
// prepared once and kept, its values bound as text.
namespace bench {

struct SqliteBase : Base {
    sqlite3* db = nullptr;
    std::map<QByteArray, sqlite3_stmt*> cache;
    ~SqliteBase() override;
    // Opens the file with the engine's durability: a commit returns once it is on disk.
    bool open(const QString& file);
    bool run(const QByteArray& sql, const std::vector<QByteArray>& params) override;
    bool rows(const QByteArray& sql, const std::vector<QByteArray>& params,
              const std::function<void(const Row&)>& take) override;
    QByteArray placeholder(int) const override { return "?"; }
    QByteArray falseText() const override { return "0"; }
    QByteArray beginText() const override { return "BEGIN IMMEDIATE"; }

private:
    bool failed(const QByteArray& sql) const;
    bool each(const QByteArray& sql, const std::vector<QByteArray>& params, const std::function<void(sqlite3_stmt*)>& take);
};

struct PgBase : Base {
    PGconn* conn = nullptr;
    std::map<QByteArray, QByteArray> prepared;
    ~PgBase() override;
    bool open(const QByteArray& conninfo);
    bool run(const QByteArray& sql, const std::vector<QByteArray>& params) override;
    bool rows(const QByteArray& sql, const std::vector<QByteArray>& params,
              const std::function<void(const Row&)>& take) override;
    QByteArray placeholder(int n) const override { return "$" + QByteArray::number(n); }
    QByteArray falseText() const override { return "f"; }
    QByteArray beginText() const override { return "BEGIN"; }

private:
    bool failed(const QByteArray& sql) const;
    bool each(const QByteArray& sql, const std::vector<QByteArray>& params,
              const std::function<void(PGresult*, int)>& take);
};

} // namespace bench
