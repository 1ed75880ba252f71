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
    // warn: what went wrong after a commit that stands (a checkpoint of the log).
    static std::unique_ptr<SqliteConnection> open(const QString& file, bool fullSync,
                                                  std::function<void(const QString&)> warn, QString* error);

    // The write-ahead log is checkpointed by this connection once this many
    // pages (of 4 KiB, about 1 MB) have come to it since the last checkpoint.
    // A log that grew past kLogSizeLimit bytes (a checkpoint held up by
    // another user's read) is cut back to it when a commit starts it over;
    // one of the usual size keeps its room, so commits do not grow the file anew.
    static constexpr int kCheckpointPages = 256;
    static constexpr qint64 kLogSizeLimit = qint64(3) << 19; // 1.5 MB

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
    // Moved by every change of the file's schema, whoever made it.
    std::optional<qint64> schemaVersion(QString* error) override;

private:
    SqliteConnection() = default;
    sqlite3_stmt* prepare(const QString& sql, QString* error);
    bool bind(sqlite3_stmt* stmt, const std::vector<Value>& params, QString* error);
    // The database's text for a failed call, and its kind noted.
    QString failure(int rc);
    // Copies the log's committed pages into the database file without waiting
    // for anyone; a failure is told, never the caller's.
    void checkpoint(int mode);
    void checkpointWhenLogGrew();

    std::function<void(const QString&)> warn_;
    int logPages_ = 0;              // in the log after the last commit, as the database told
    int checkpointedPages_ = 0;     // in the log at the last checkpoint
    bool checkpointFailed_ = false; // told once until one gets through again

    QString connectionName_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;
    // The file's change counter as last read: it moves only when another
    // connection commits. Unset until this connection listens.
    std::optional<qint64> dataVersion_;
    bool readDataVersion(qint64* out, QString* error);
};
