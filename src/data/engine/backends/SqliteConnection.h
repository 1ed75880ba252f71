#pragma once
#include "data/engine/SqlConnection.h"

#include <QHash>
#include <QSqlDatabase>

struct sqlite3;
struct sqlite3_stmt;

// One database file of the embedded engine.
class SqliteConnection : public SqlConnection {
public:
    ~SqliteConnection() override;
    // Opens (and creates) the file; nullptr with error set when it cannot.
    static std::unique_ptr<SqliteConnection> open(const QString& file, QString* error);

    bool exec(const QString& sql, const std::vector<Value>& params, QString* error) override;
    bool query(const QString& sql, const std::vector<Value>& params,
               const std::function<bool(const RowReader&)>& onRow, QString* error) override;
    bool begin(QString* error) override;
    bool commit(QString* error) override;
    void rollback() override;
    static constexpr int kDefaultBusyMs = 10000;

protected:
    void applyRequestTimeout(int ms) override;

private:
    SqliteConnection() = default;
    sqlite3_stmt* prepare(const QString& sql, QString* error);
    bool bind(sqlite3_stmt* stmt, const std::vector<Value>& params, QString* error);
    QString errorText() const;

    QString connectionName_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
};
