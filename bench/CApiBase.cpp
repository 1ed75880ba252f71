/*
 * Runs SQL through sqlite3 and libpq behind the one Base interface. In both classes run and rows
 * go through each, which prepares a statement on first use, keeps it under its SQL text, binds the
 * parameters and hands over the rows one at a time. A successful open must come first. Failures
 * are printed to stderr and returned as false.
 */
#include "CApiBase.h"

#include <QString>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace bench {

SqliteBase::~SqliteBase()
{
    // The statements go first: sqlite3_close refuses to close a connection that still has some.
    for (auto& [k, s] : cache)
        sqlite3_finalize(s);
    sqlite3_close(db);
}

bool SqliteBase::open(const QString& file)
{
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK)
        return failed("open");
    char* msg = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", msg);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

bool SqliteBase::failed(const QByteArray& sql) const
{
    std::fprintf(stderr, "sqlite: %s\n  in %s\n", sqlite3_errmsg(db), sql.constData());
    return false;
}

// The take callback must not run the same SQL again, as it would rebind the cached statement that
// is being stepped.
bool SqliteBase::each(const QByteArray& sql, const std::vector<QByteArray>& params,
                      const std::function<void(sqlite3_stmt*)>& take)
{
    // The whole text is the key, so values belong in params; written into the SQL, each new value
    // would prepare and keep another statement.
    auto it = cache.find(sql);
    if (it == cache.end()) {
        sqlite3_stmt* made = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &made, nullptr) != SQLITE_OK)
            return failed(sql);
        it = cache.emplace(sql, made).first;
    }
    sqlite3_stmt* s = it->second;
    // SQLite counts parameters from 1. The bindings point into params, which outlives the
    // stepping, and a reset does not clear them, so a call must pass all parameters of its
    // statement.
    for (size_t i = 0; i < params.size(); ++i)
        if ((params[i].isNull() ? sqlite3_bind_null(s, int(i) + 1)
                                : sqlite3_bind_text(s, int(i) + 1, params[i].constData(), int(params[i].size()), SQLITE_STATIC))
            != SQLITE_OK)
            return failed(sql);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        take(s);
    // Ends the read, so that the cached statement holds no lock until its next use.
    sqlite3_reset(s);
    return rc == SQLITE_DONE || failed(sql);
}

bool SqliteBase::run(const QByteArray& sql, const std::vector<QByteArray>& params)
{
    // Text is decoded to a QString, so the cost of that conversion is part of the run.
    return each(sql, params, [](sqlite3_stmt* s) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                sink = sink + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))).size();
            else
                sink = sink + sqlite3_column_double(s, c);
        }
    });
}

bool SqliteBase::rows(const QByteArray& sql, const std::vector<QByteArray>& params,
                      const std::function<void(const Row&)>& take)
{
    // One row serves the whole result: take must copy whatever it wants to keep, as the next row
    // overwrites it.
    Row row;
    return each(sql, params, [&](sqlite3_stmt* s) {
        row.resize(size_t(sqlite3_column_count(s)));
        for (int c = 0; c < int(row.size()); ++c)
            row[size_t(c)] = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
        take(row);
    });
}

PgBase::~PgBase()
{
    PQfinish(conn);
}

bool PgBase::open(const QByteArray& conninfo)
{
    conn = PQconnectdb(conninfo.constData());
    return PQstatus(conn) == CONNECTION_OK || failed("connect");
}

bool PgBase::failed(const QByteArray& sql) const
{
    std::fprintf(stderr, "pg: %s  in %s\n", PQerrorMessage(conn), sql.constData());
    return false;
}

bool PgBase::each(const QByteArray& sql, const std::vector<QByteArray>& params,
                  const std::function<void(PGresult*, int)>& take)
{
    auto it = prepared.find(sql);
    if (it == prepared.end()) {
        // The map only grows, so its size gives an unused name: b1, then b2. A failed prepare adds
        // nothing, and its name is used again.
        const QByteArray name = "b" + QByteArray::number(int(prepared.size()) + 1);
        PGresult* r = PQprepare(conn, name.constData(), sql.constData(), int(params.size()), nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            return failed(sql);
        it = prepared.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    // A null array becomes a null pointer, which libpq sends as SQL NULL; an empty but non-null
    // one is sent as empty text.
    for (const QByteArray& p : params)
        values.push_back(p.isNull() ? nullptr : p.constData());
    if (!PQsendQueryPrepared(conn, it->second.constData(), int(values.size()), values.data(), nullptr, nullptr, 0))
        return failed(sql);
    // Must come right after the send and before the first PQgetResult. Rows then arrive one by one
    // instead of as a whole result held in memory.
    PQsetSingleRowMode(conn);
    bool ok = true;
    // Read until null, even after an error: libpq takes no new command before that. For the same
    // reason take must not use this connection.
    while (PGresult* r = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(r);
        // In single-row mode the rows are followed by a PGRES_TUPLES_OK result without rows, for
        // which the inner loop does nothing.
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            for (int row = 0; row < PQntuples(r); ++row)
                take(r, row);
        } else if (status != PGRES_COMMAND_OK) {
            ok = failed(sql);
        }
        PQclear(r);
    }
    return ok;
}

bool PgBase::run(const QByteArray& sql, const std::vector<QByteArray>& params)
{
    return each(sql, params, [](PGresult* r, int row) {
        for (int c = 0; c < PQnfields(r); ++c)
            sink = sink + QString::fromUtf8(PQgetvalue(r, row, c)).size();
    });
}

bool PgBase::rows(const QByteArray& sql, const std::vector<QByteArray>& params,
                  const std::function<void(const Row&)>& take)
{
    Row out;
    return each(sql, params, [&](PGresult* r, int row) {
        out.resize(size_t(PQnfields(r)));
        for (int c = 0; c < int(out.size()); ++c)
            out[size_t(c)] = QByteArray(PQgetvalue(r, row, c), PQgetlength(r, row, c));
        take(out);
    });
}

} // namespace bench
