#include "data/engine/backends/SqliteConnection.h"

#include "data/engine/IsoDateTime.h"
#include "data/engine/backends/SqliteUpper.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace {

// Qt finds connections by name, so each needs its own. The number only has to be unique, so
// relaxed ordering is enough.
QAtomicInt connectionCounter;

// A view of the row the statement stands on, not a copy: it is good only until the next step, that
// is, inside the onRow callback.
class SqliteRow : public RowReader {
public:
    explicit SqliteRow(sqlite3_stmt* s) : s_(s) {}
    int columnCount() const override { return sqlite3_column_count(s_); }
    bool isNull(int c) const override { return sqlite3_column_type(s_, c) == SQLITE_NULL; }
    qint64 integer(int c) const override { return sqlite3_column_int64(s_, c); }
    double real(int c) const override { return sqlite3_column_double(s_, c); }
    QString text(int c) const override
    {
        // The text is fetched before its size, since fetching may convert the value and the size
        // must be that of the UTF-8 result. NULL gives a null pointer and size 0.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return QString::fromUtf8(p, sqlite3_column_bytes(s_, c));
    }
    const char* rawText(int c, qsizetype* size) const override
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        *size = sqlite3_column_bytes(s_, c);
        return p;
    }
    bool boolean(int c) const override { return sqlite3_column_int64(s_, c) != 0; }
    QByteArray bytes(int c) const override
    {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, c));
        return QByteArray(p, sqlite3_column_bytes(s_, c));
    }

private:
    sqlite3_stmt* s_;
};

} // namespace


std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& file, bool fullSync,
                                                         std::function<void(const QString&)> warn, QString* error)
{
    std::unique_ptr<SqliteConnection> c(new SqliteConnection);
    c->warn_ = std::move(warn);
    c->connectionName_ = QStringLiteral("uttak-sqlite-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->connectionName_);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kFallbackTimeoutMs));
    if (!db.open()) {
        *error = db.lastError().text();
        return nullptr;
    }
    c->db_ = *static_cast<sqlite3* const*>(db.driver()->handle().data());
    if (!c->db_) {
        *error = QStringLiteral("no native handle");
        return nullptr;
    }
    // WAL keeps readers and the writer apart and survives a crash of the program.
    if (!c->exec(QStringLiteral("PRAGMA journal_mode=WAL"), {}, error)
        || !c->exec(QStringLiteral("PRAGMA journal_size_limit=%1").arg(kLogSizeLimit), {}, error)
        || !c->exec(fullSync ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=NORMAL"), {},
                    error)
        || !c->exec(QStringLiteral("PRAGMA foreign_keys=OFF"), {}, error) || !sqliteupper::registerOn(c->db_, error))
        return nullptr;
    // The engine's own checkpoint comes at 1000 pages, about 4 MB: a log that
    // size fills a small disk long before it is reached. This hook takes its
    // place and only counts; the checkpoint follows the commit.
    sqlite3_wal_hook(c->db_, [](void* self, sqlite3*, const char*, int pages) {
        auto* conn = static_cast<SqliteConnection*>(self);
        if (pages < conn->checkpointedPages_)
            conn->checkpointedPages_ = 0; // the log was started over
        conn->logPages_ = pages;
        return SQLITE_OK;
    }, c.get());
    // What an earlier run left in the log goes into the file, and the log to nothing.
    c->checkpoint(SQLITE_CHECKPOINT_TRUNCATE);
    return c;
}

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close refuses a database that still has prepared statements, so they are finalized
    // before db.close().
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
    {
        // The block ends this handle before removeDatabase, which expects none in use. The false
        // keeps Qt from opening the database just to close it.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QString SqliteConnection::failure(int rc)
{
    // The low byte is the primary code, so extended codes fall under their family:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: setErrorKind(SqlErrorKind::Busy); break;
    case SQLITE_FULL: setErrorKind(SqlErrorKind::DiskFull); break;
    case SQLITE_CONSTRAINT: setErrorKind(SqlErrorKind::Constraint); break;
    default: setErrorKind(SqlErrorKind::Other); break;
    }
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

// Each distinct text keeps its statement until the destructor, so varying values belong in params;
// written into the text they would make the map grow with every new value.
sqlite3_stmt* SqliteConnection::prepare(const QString& sql, QString* error)
{
    if (sqlite3_stmt* s = statements_.value(sql)) {
        // Every run ends in a checked reset; this one only clears the bindings.
        sqlite3_clear_bindings(s);
        return s;
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The last argument, left null, would receive the rest of the text: only the first statement
    // in sql is compiled, and what follows it is not run.
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) {
        *error = failure(rc);
        sqlite3_finalize(s);
        return nullptr;
    }
    statements_.insert(sql, s);
    return s;
}

bool SqliteConnection::bind(sqlite3_stmt* stmt, const std::vector<Value>& params, QString* error)
{
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite counts parameters from 1, so params[0] fills the first "?".
        const int n = int(i) + 1;
        const Value& v = params[i];
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case Value::Kind::Null: rc = sqlite3_bind_null(stmt, n); break;
        case Value::Kind::Integer: rc = sqlite3_bind_int64(stmt, n, v.toInteger()); break;
        case Value::Kind::Float: rc = sqlite3_bind_double(stmt, n, v.toFloat()); break;
        case Value::Kind::Boolean: rc = sqlite3_bind_int(stmt, n, v.toBoolean() ? 1 : 0); break;
        case Value::Kind::Text: {
            const QByteArray t = v.toText().toUtf8();
            // The bytes die with this block before the statement is stepped, so SQLITE_TRANSIENT
            // has SQLite take its own copy. The same holds for times and blobs below.
            rc = sqlite3_bind_text(stmt, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::DateTime: {
            const QByteArray t = isodatetime::format(v.toLocalDateTime(), u'T').toLatin1();
            rc = sqlite3_bind_text(stmt, n, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::Bytes: {
            const QByteArray b = v.toBytes();
            rc = sqlite3_bind_blob(stmt, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            *error = failure(rc);
            return false;
        }
    }
    return true;
}

bool SqliteConnection::exec(const QString& sql, const std::vector<Value>& params, QString* error)
{
    return query(sql, params, [](const RowReader&) { return true; }, error);
}

bool SqliteConnection::query(const QString& sql, const std::vector<Value>& params,
                             const std::function<bool(const RowReader&)>& onRow, QString* error)
{
    setErrorKind(SqlErrorKind::None);
    sqlite3_stmt* s = prepare(sql, error);
    if (!s)
        return false;
    if (!bind(s, params, error)) {
        sqlite3_reset(s);
        return false;
    }
    SqliteRow row(s);
    bool wanted = true;
    int rc;
    // A statement that writes runs to its end even when its rows are no longer
    // wanted: without a transaction it commits there, and that can fail.
    const bool writes = !sqlite3_stmt_readonly(s);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (wanted)
            wanted = onRow(row);
        if (!wanted && !writes)
            break;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = failure(rc);
        sqlite3_reset(s);
        return false;
    }
    // The reset ends the statement and, outside a transaction, its implicit
    // commit: its result is the statement's last word.
    rc = sqlite3_reset(s);
    if (rc != SQLITE_OK) {
        *error = failure(rc);
        return false;
    }
    if (logPages_ - checkpointedPages_ >= kCheckpointPages)
        checkpointWhenLogGrew();
    return true;
}

void SqliteConnection::checkpointWhenLogGrew()
{
    // Only between transactions and statements: a read still open here would
    // hold the checkpoint back at its own snapshot.
    if (!sqlite3_get_autocommit(db_))
        return;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s))
            return;
    checkpoint(SQLITE_CHECKPOINT_PASSIVE);
}

void SqliteConnection::checkpoint(int mode)
{
    // Never a wait: a checkpoint held up by another user's read or write
    // does what it can now, and the next one goes on from there.
    sqlite3_busy_timeout(db_, 0);
    int logged = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, &logged, &copied);
    applyRequestTimeout();
    // The next one comes once as many pages again have come to the log.
    checkpointedPages_ = logged >= 0 ? logged : logPages_;
    if (rc == SQLITE_OK)
        checkpointFailed_ = false;
    if (rc == SQLITE_OK || rc == SQLITE_BUSY)
        return;
    // The commit before stands; the log stays until a checkpoint gets through.
    if (!checkpointFailed_ && warn_)
        warn_(QStringLiteral("loggen til ") + QString::fromUtf8(sqlite3_db_filename(db_, "main"))
              + QStringLiteral(" kan ikke skrives inn i databasefilen: ") + QString::fromUtf8(sqlite3_errmsg(db_)));
    checkpointFailed_ = true;
}

bool SqliteConnection::beginOutermost(QString* error)
{
    // Take the write lock at once, so a save never fails half-way on a busy file.
    return exec(QStringLiteral("BEGIN IMMEDIATE"), {}, error);
}

bool SqliteConnection::commitOutermost(QString* error)
{
    return exec(QStringLiteral("COMMIT"), {}, error);
}

void SqliteConnection::rollbackOutermost()
{
    QString ignored;
    // After some errors, such as a full disk, SQLite may have rolled back by itself; a ROLLBACK
    // would then fail for want of a transaction.
    if (!sqlite3_get_autocommit(db_))
        exec(QStringLiteral("ROLLBACK"), {}, &ignored);
}

bool SqliteConnection::databaseInTransaction() const
{
    // Autocommit is on exactly when no transaction is open, hence the negation.
    return !sqlite3_get_autocommit(db_);
}


void SqliteConnection::applyRequestTimeout()
{
    sqlite3_busy_timeout(db_, effectiveTimeout());
}

bool SqliteConnection::readDataVersion(qint64* out, QString* error)
{
    // The values can only be compared within one connection; another connection's number says
    // nothing here.
    return query(QStringLiteral("PRAGMA data_version"), {}, [out](const RowReader& r) {
        *out = r.integer(0);
        return false;
    }, error);
}

std::optional<qint64> SqliteConnection::schemaVersion(QString* error)
{
    qint64 v = 0;
    if (!query(QStringLiteral("PRAGMA schema_version"), {}, [&v](const RowReader& r) {
            v = r.integer(0);
            return false;
        }, error))
        return std::nullopt;
    return v;
}

bool SqliteConnection::listenForChanges(QString* error)
{
    // A second call keeps the first mark, so a change since then is still reported by the next
    // poll.
    if (dataVersion_)
        return true;
    qint64 v = 0;
    if (!readDataVersion(&v, error))
        return false;
    dataVersion_ = v;
    return true;
}

bool SqliteConnection::pollChanges(QString* error)
{
    if (!dataVersion_)
        return true;
    qint64 v = 0;
    if (!readDataVersion(&v, error))
        return false;
    if (v != *dataVersion_) {
        // The new mark is stored before the telling, so a poll made from a listener does not
        // report the same change again. Several commits between two polls give one notice: a mark
        // of 5 and a reading of 8 tell once.
        dataVersion_ = v;
        tellChange(QString());
    }
    return true;
}
