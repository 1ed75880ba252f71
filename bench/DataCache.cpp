/*
 * Gives a benchmark run its own filled SQLite or Postgres database by copying a cached one, which
 * is built first when missing. Both ways clear what dead runs left, let the engine make empty
 * tables in a scratch place named after the process id, and hash that layout into the entry's
 * name. The tables are therefore made even on a cache hit, as the name cannot be known without
 * them. Only when the entry is missing is the scratch filled and renamed to it. Failures return
 * false with the reason in error, which should come in empty because some steps set it only then.
 */
#include "DataCache.h"

#include "BenchData.h"
#include "EngineSetup.h"
#include "data/engine/Engine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <csignal>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

namespace benchdata {

namespace {

const QString kCacheRoot = QStringLiteral("/tmp/uttak-bench-cache");
// The same name serves in the scratch folder, the cache entry and the caller's folder, and must be
// the file the engine makes: sqlite3_open would create an empty database under any other.
const QString kSqliteFile = QStringLiteral("tabeller.sqlite");
const QString kBuiltFile = QStringLiteral("built.txt"); // the seconds the build took

// Signal 0 sends nothing and only tests whether the process exists; EPERM means it does but
// belongs to another user. Zero and negative ids are refused first because kill takes them as
// process groups.
bool alive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// 1,000,000 lines give "1000000_" and ten hex digits. Raising kDataVersion changes the hash, so
// data filled by older code is no longer found.
QByteArray key(qint64 lines, const QByteArray& layout)
{
    const QByteArray hash = QCryptographicHash::hash(layout + "\ndata " + QByteArray::number(kDataVersion),
                                                     QCryptographicHash::Sha1).toHex().left(10);
    return QByteArray::number(lines) + '_' + hash;
}

// The rows of a query as one text, or false with error set.
bool sqliteText(sqlite3* db, const char* sql, QByteArray* out, QString* error)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // A failed prepare leaves s null, so there is nothing to finalize here.
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // A NULL column comes back as a null pointer, which QByteArray turns into empty text, so
        // NULL and '' look the same in the result.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            *out += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, c))) + '|';
        *out += '\n';
    }
    // The loop ends on anything but a row, and only SQLITE_DONE means that the rows were read to
    // the end.
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

// Appends to out without clearing it, which lets PostgresCopy gather three queries into one layout
// text. Each value ends in '|' and each row in a line break. Commands without rows also count as
// success.
bool pgText(PGconn* c, const QByteArray& sql, QByteArray* out, QString* error)
{
    PGresult* r = PQexec(c, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *error = QString::fromUtf8(PQresultErrorMessage(r)) + QStringLiteral(" in ") + QString::fromUtf8(sql);
    for (int row = 0; ok && row < PQntuples(r); ++row) {
        for (int col = 0; col < PQnfields(r); ++col)
            *out += QByteArray(PQgetvalue(r, row, col)) + '|';
        *out += '\n';
    }
    // A failed result has to be freed too, and only after its message has been copied.
    PQclear(r);
    return ok;
}

bool pgExec(PGconn* c, const QByteArray& sql, QString* error)
{
    QByteArray ignored;
    return pgText(c, sql, &ignored, error);
}

QByteArray quoted(const QString& name)
{
    return '"' + name.toUtf8() + '"';
}

// A connection that is closed on every way out.
struct PgLink {
    PGconn* c = nullptr;
    PgLink(const bench::PgServer& s, const QString& database, QString* error) : c(PQconnectdb(s.conninfo(database).constData()))
    {
        if (PQstatus(c) != CONNECTION_OK) {
            *error = QString::fromUtf8(PQerrorMessage(c));
            // The message belongs to the connection, so it is copied before closing. Closing
            // leaves c null, which is what callers test to see whether the link works.
            close();
            return;
        }
        // "does not exist, skipping" is no news here.
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    }
    ~PgLink() { close(); }
    PgLink(const PgLink&) = delete;
    PgLink& operator=(const PgLink&) = delete;
    void close()
    {
        // PQfinish accepts null, so the destructor may run after an explicit close.
        PQfinish(c);
        c = nullptr;
    }
};

// Databases and folders that a run of the benchmark left behind when it
// stopped half-way: their names end with the process id of that run.
const QRegularExpression kOwned(QStringLiteral("^(?:uttak_bench_(?:run|start|build)_|\\.build-)(\\d+)$"));

// "uttak_bench_build_4711" gives 4711. A cache entry such as "uttak_bench_1000000_" with its hash
// does not match, since run, start or build must follow the prefix, so the clean-up passes it by.
bool owner(const QString& name, qint64* pid)
{
    const QRegularExpressionMatch m = kOwned.match(name);
    if (!m.hasMatch())
        return false;
    *pid = m.captured(1).toLongLong();
    return true;
}

void removeAbandonedFolders(const QDir& root)
{
    // Hidden is needed because the build folders begin with a dot.
    for (const QString& name : root.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        qint64 pid = 0;
        if (owner(name, &pid) && !alive(pid))
            QDir(root.filePath(name)).removeRecursively();
    }
}

bool dropDatabase(PGconn* admin, const QString& name, QString* error)
{
    // FORCE: a connection the run left open must not keep the copy alive.
    return pgExec(admin, "DROP DATABASE IF EXISTS " + quoted(name) + " WITH (FORCE)", error);
}

// The benchmark's databases on the server.
bool benchDatabases(PGconn* admin, QStringList* names, QString* error)
{
    QByteArray rows;
    // The backslashes make LIKE take the underscores literally rather than as any character. The
    // answer holds cache entries as well as the databases of single runs.
    if (!pgText(admin, "SELECT datname FROM pg_database WHERE datname LIKE 'uttak\\_bench\\_%'", &rows, error))
        return false;
    *names = QString::fromUtf8(rows).split(QLatin1String("|\n"), Qt::SkipEmptyParts);
    return true;
}

bool dropAbandonedDatabases(PGconn* admin, QString* error)
{
    QStringList names;
    if (!benchDatabases(admin, &names, error))
        return false;
    for (const QString& name : names) {
        qint64 pid = 0;
        if (owner(name, &pid) && !alive(pid) && !dropDatabase(admin, name, error))
            return false;
    }
    return true;
}

// Entries of the same number of lines for another layout can serve no run of
// this tree any more.
QStringList staleEntries(const QStringList& names, const QString& prefix, qint64 lines, const QString& current)
{
    QStringList out;
    // The closing underscore keeps other sizes out: "sqlite_1000_" does not match an entry of
    // 10000 lines.
    const QString start = prefix + QString::number(lines) + QLatin1Char('_');
    for (const QString& n : names)
        if (n.startsWith(start) && n != current)
            out << n;
    return out;
}

// A missing or unreadable note gives 0, which affects only the log line.
double readSeconds(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toDouble() : 0;
}

} // namespace

bool SqliteCopy(qint64 lines, const QString& folder, Copy* out, QString* error)
{
    const QDir root(kCacheRoot);
    if (!QDir().mkpath(root.path())) {
        *error = QStringLiteral("cannot make ") + root.path();
        return false;
    }
    removeAbandonedFolders(root);
    // The engine makes its empty tables in a folder of this run, which becomes
    // the cache entry once filled, or goes when the entry exists.
    const QString scratch = root.filePath(QStringLiteral(".build-") + QString::number(::getpid()));
    // A dead run may have had this same process id. The clean-up above takes such a folder for a
    // live one, so it is removed here.
    QDir(scratch).removeRecursively();
    if (!QDir().mkpath(scratch)) {
        *error = QStringLiteral("cannot make ") + scratch;
        return false;
    }
    {
        // The block ends the engine's life before the file is opened directly below.
        std::unique_ptr<Engine> e = bench::SqliteEngine(QDir(scratch).filePath(QStringLiteral("ALIASER.INI")), error);
        if (!e || !bench::MakeTables(*e, QStringLiteral("Bench"), scratch, error))
            return false;
    }
    const QString made = QDir(scratch).filePath(kSqliteFile);
    sqlite3* db = nullptr;
    QByteArray layout;
    // The fixed order of the rows matters: the same layout must give the same text, or the hash
    // would change and the cache would miss.
    bool ok = sqlite3_open(made.toUtf8().constData(), &db) == SQLITE_OK
              && sqliteText(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name", &layout, error)
              && sqliteText(db, "SELECT * FROM \"_indekser\" ORDER BY 1, 2", &layout, error);
    // A failed open leaves error empty, unlike a failed query, so its message is fetched here.
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    const QString name = QStringLiteral("sqlite_") + QString::fromLatin1(key(lines, layout));
    const QString entry = root.filePath(name);
    // Tests for the data file rather than the folder, so a folder without it does not count as an
    // entry.
    if (ok && !QFileInfo::exists(QDir(entry).filePath(kSqliteFile))) {
        for (const QString& stale : staleEntries(root.entryList(QDir::Dirs), QStringLiteral("sqlite_"), lines, name))
            QDir(root.filePath(stale)).removeRecursively();
        QElapsedTimer t;
        t.start();
        ok = fillSqlite(db, lines, error);
        // SQLite refuses to close while statements are still open, so this also shows that the
        // fill finished them. The file must be closed before its folder is renamed.
        if (sqlite3_close(db) != SQLITE_OK && ok) {
            ok = false;
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        }
        // The close further down then does nothing, as SQLite ignores a null handle.
        db = nullptr;
        if (ok) {
            out->built = true;
            QFile note(QDir(scratch).filePath(kBuiltFile));
            // The write is buffered, so a full disk may show only at the flush. The time covers
            // fill and close: 6100 ms is written as "6.1".
            ok = note.open(QIODevice::WriteOnly) && note.write(QByteArray::number(t.elapsed() / 1000.0, 'f', 1)) > 0
                 && note.flush();
            note.close();
            if (!ok)
                *error = QStringLiteral("cannot write ") + note.fileName();
            // Only the data is kept: not the alias list, nor the lock files of the tables.
            for (const QString& f : QDir(scratch).entryList(QDir::Files))
                if (f != kSqliteFile && f != kBuiltFile)
                    QFile::remove(QDir(scratch).filePath(f));
            // The cached file is only ever copied.
            ok = ok && QFile::setPermissions(made, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            // Another run may have built the same entry meanwhile: then that one serves.
            if (ok && !QDir().rename(scratch, entry) && !QFileInfo::exists(QDir(entry).filePath(kSqliteFile))) {
                ok = false;
                *error = QStringLiteral("cannot move the data to ") + entry;
            }
        }
    }
    sqlite3_close(db);
    // After a successful rename this path no longer exists and nothing happens; on a cache hit, a
    // failure or a lost race it removes the scratch.
    QDir(scratch).removeRecursively();
    if (!ok)
        return false;

    out->entry = QDir(entry).filePath(kSqliteFile);
    out->bytes = QFileInfo(out->entry).size();
    out->buildSeconds = readSeconds(QDir(entry).filePath(kBuiltFile));
    QElapsedTimer t;
    t.start();
    const QString target = QDir(folder).filePath(kSqliteFile);
    // A write-ahead log left from an earlier copy must not be applied to the new file. The old
    // target goes too because QFile::copy does not overwrite.
    for (const QString& f : {target, target + QStringLiteral("-wal"), target + QStringLiteral("-shm")})
        QFile::remove(f);
    if (!QDir().mkpath(folder) || !QFile::copy(out->entry, target)) {
        *error = QStringLiteral("cannot copy ") + out->entry + QStringLiteral(" to ") + target;
        return false;
    }
    // A copy keeps the cache's read-only mode, which the engine could not write.
    if (!QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = QStringLiteral("cannot make ") + target + QStringLiteral(" writable");
        return false;
    }
    out->copySeconds = t.elapsed() / 1000.0;
    return true;
}

bool PostgresCopy(const bench::PgServer& server, qint64 lines, const QString& database, Copy* out, QString* error)
{
    // All creating, renaming and dropping goes through this link to another database, since
    // Postgres will not drop or rename the one a session is connected to.
    PgLink admin(server, server.adminDatabase, error);
    if (!admin.c || !dropAbandonedDatabases(admin.c, error))
        return false;
    const QString scratch = QStringLiteral("uttak_bench_build_") + QString::number(::getpid());
    if (!dropDatabase(admin.c, scratch, error) || !pgExec(admin.c, "CREATE DATABASE " + quoted(scratch), error))
        return false;
    // From here failures are carried in ok instead of returning, so that control reaches the drop
    // of the scratch database.
    bool ok = true;
    {
        std::unique_ptr<Engine> e = bench::ServerEngine(server, scratch, error);
        ok = e && bench::MakeTables(*e, QStringLiteral("bench"), QString(), error);
    }
    QByteArray layout;
    QString name;
    {
        PgLink made(server, scratch, error);
        ok = ok && made.c
             && pgText(made.c, "SELECT table_name, column_name, data_type, column_default, is_nullable FROM "
                               "information_schema.columns WHERE table_schema = 'bench' ORDER BY table_name, ordinal_position",
                       &layout, error)
             && pgText(made.c, "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = 'bench' ORDER BY indexname",
                       &layout, error)
             && pgText(made.c, "SELECT * FROM bench.\"_indekser\" ORDER BY 1, 2", &layout, error);
        name = QStringLiteral("uttak_bench_") + QString::fromLatin1(key(lines, layout));
        QStringList names;
        ok = ok && benchDatabases(admin.c, &names, error);
        if (ok && !names.contains(name)) {
            for (const QString& stale : staleEntries(names, QStringLiteral("uttak_bench_"), lines, name))
                ok = ok && dropDatabase(admin.c, stale, error);
            QElapsedTimer t;
            t.start();
            ok = ok && fillPostgres(made.c, QStringLiteral("bench"), lines, error);
            // Postgres refuses to rename a database that still has sessions.
            made.close();
            // Named as the entry only when whole; another run may have made it meanwhile.
            QString renameError;
            if (ok && !pgExec(admin.c, "ALTER DATABASE " + quoted(scratch) + " RENAME TO " + quoted(name), &renameError)) {
                QByteArray there;
                // The rename may fail because the entry now exists, which is fine. If it does not
                // exist, the rename's own error is reported.
                ok = pgText(admin.c, "SELECT 1 FROM pg_database WHERE datname = '" + name.toUtf8() + "'", &there, error)
                     && !there.isEmpty();
                if (!ok && error->isEmpty())
                    *error = renameError;
            } else if (ok) {
                out->built = true;
                // The build time is kept as the database's comment, the counterpart of the note
                // file, and is read back below with shobj_description.
                ok = pgExec(admin.c, "COMMENT ON DATABASE " + quoted(name) + " IS '"
                                         + QByteArray::number(t.elapsed() / 1000.0, 'f', 1) + "'", error);
            }
        }
    }
    // The scratch goes also after a failure, whose reason is kept.
    QString dropError;
    // Once renamed, the scratch name is gone and IF EXISTS lets this succeed. The separate error
    // string keeps an earlier reason from being overwritten.
    const bool dropped = dropDatabase(admin.c, scratch, &dropError);
    if (!ok)
        return false;
    if (!dropped) {
        *error = dropError;
        return false;
    }

    QByteArray info;
    if (!pgText(admin.c, "SELECT pg_database_size(oid), shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = '"
                             + name.toUtf8() + "'",
                &info, error))
        return false;
    // A row such as "157286400|6.1|" splits into size and seconds. An entry without a comment
    // gives an empty field, read as 0.
    const QList<QByteArray> fields = info.split('|');
    out->entry = name;
    out->bytes = fields.value(0).toLongLong();
    out->buildSeconds = fields.value(1).toDouble();
    QElapsedTimer t;
    t.start();
    // A copy of the files, not of the rows: seconds for millions of lines.
    if (!dropDatabase(admin.c, database, error)
        || !pgExec(admin.c, "CREATE DATABASE " + quoted(database) + " TEMPLATE " + quoted(name) + " STRATEGY FILE_COPY", error))
        return false;
    out->copySeconds = t.elapsed() / 1000.0;
    return true;
}

// Also succeeds when the database does not exist; connections still open to it are cut.
bool DropPostgres(const bench::PgServer& server, const QString& database, QString* error)
{
    PgLink admin(server, server.adminDatabase, error);
    return admin.c && dropDatabase(admin.c, database, error);
}

// The arg calls must follow the order of the place numbers, as each fills the lowest ones left.
// Megabytes are whole and rounded down: 157286400 bytes show as 150.
QString Describe(const char* backend, qint64 lines, const Copy& c)
{
    const QLocale en(QLocale::English);
    return QStringLiteral("data: %1, %2 lines: %3 in %4 s (%5 MB, %6), copied in %7 s")
        .arg(QLatin1String(backend), en.toString(lines), c.built ? QStringLiteral("built") : QStringLiteral("from the cache, built"))
        .arg(c.buildSeconds, 0, 'f', 1)
        .arg(en.toString(c.bytes / (1024 * 1024)), c.entry)
        .arg(c.copySeconds, 0, 'f', 1);
}

} // namespace benchdata
