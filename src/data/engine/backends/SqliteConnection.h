#pragma once
#include "data/engine/SqlConnection.h"

#include <QHash>
#include <QSqlDatabase>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One database file of the embedded engine.
class SqliteConnection : public SqlConnection {
public:
    ~SqliteConnection() override;
    // Opens (and creates) the file; nullptr with error set when it cannot.
    // fullSync: a commit returns only once it is on disk (else a crash of the
    // machine may take back the last commits, never a crash of the program).
    static std::unique_ptr<SqliteConnection> open(const QString& file, bool fullSync, QString* error);

    bool exec(const QString& sql, const std::vector<Value>& params, QString* error) override;
    bool query(const QString& sql, const std::vector<Value>& params,
               const std::function<bool(const RowReader&)>& onRow, QString* error) override;
    bool listenForChanges(QString* error) override;
    bool pollChanges(QString* error) override;

protected:
    void applyRequestTimeout() override;
    bool beginOutermost(QString* error) override;
    bool commitOutermost(QString* error) override;
    void rollbackOutermost() override;
    bool databaseInTransaction() const override;

private:
    SqliteConnection() = default;
    sqlite3_stmt* prepare(const QString& sql, QString* error);
    bool bind(sqlite3_stmt* stmt, const std::vector<Value>& params, QString* error);
    // The database's text for a failed call, and its kind noted.
    QString failure(int rc);

    QString connectionName_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
    // The file's change counter as last read: it moves only when another
    // connection commits. Unset until this connection listens.
    std::optional<qint64> dataVersion_;
    bool readDataVersion(qint64* out, QString* error);
};
