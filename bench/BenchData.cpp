/*
 * Fills VAREUTAK and Varer with rows computed from a running number, so a given line count gives
 * the same data each time. Both fills follow the same course: list the indexes that can be
 * dropped, drop them, insert, make them again from their saved definitions, and gather planner
 * statistics. SQLite gets its rows one by one through bound inserts, while PostgreSQL makes them
 * on the server from one string of statements. The formulas stand twice, in C++ and in SQL, so a
 * change to one fill must be made in the other too.
 */
#include "BenchData.h"

#include <QDateTime>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace benchdata {

// Pads to seven digits: 42 gives V0000042. fillPostgres builds the same text with lpad, which
// would cut a longer number where this lets it grow; with kItems at 100,000 the highest is
// V0099999 and the two agree.
QString itemNumber(int i)
{
    return QStringLiteral("V%1").arg(i, 7, 10, QLatin1Char('0'));
}

namespace {

// Lines cycle through this many dates, from 2026-01-01 to 2026-10-27.
constexpr int kDays = 300;

// The order is shared by the VALUES list of fillSqlite and the SELECT list of fillPostgres; moving
// a column here means moving its value in both.
const char* kLineColumns = "\"DATO\", \"VARENR\", \"TEKST2\", \"SUM\", \"ANTALL\", \"ENHET\", \"TOTAL\", \"PROSJEKTNR\", "
                           "\"SYSTEMNR\", \"UTSTYRNR\", \"UTSTYRDEL\", \"JOBB\", \"TILLEGG\", \"AVLEST\", \"TIMETYPE2\", \"TEKST1\"";
const char* kItemColumns = "\"Varenr\", \"Tekst\", \"Kostpris\", \"PaaLager\", \"Enhet\", \"Utpris\"";

// The text may hold several statements; SQLite stops at the first that fails. The error then names
// the whole text, not the single statement.
bool sqliteExec(sqlite3* db, const char* sql, QString* error)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db)) + QStringLiteral(" in ") + QString::fromUtf8(sql);
        // SQLite allocated the message, so its own free must release it; a null one is accepted.
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// One prepared insert, run once per record.
class SqliteInsert {
public:
    // A failed prepare leaves ok_ false, and from then on the binds do nothing and step returns
    // false. A caller therefore needs to check only step.
    SqliteInsert(sqlite3* db, const QByteArray& sql) : db_(db) { ok_ = sqlite3_prepare_v2(db, sql.constData(), -1, &s_, nullptr) == SQLITE_OK; }
    ~SqliteInsert() { sqlite3_finalize(s_); }
    SqliteInsert(const SqliteInsert&) = delete;
    SqliteInsert& operator=(const SqliteInsert&) = delete;

    // SQLITE_STATIC means SQLite keeps the pointer and takes no copy: the bytes must stay alive
    // and unchanged until the step is done.
    void text(int n, const QByteArray& v) { ok_ = ok_ && sqlite3_bind_text(s_, n, v.constData(), int(v.size()), SQLITE_STATIC) == SQLITE_OK; }
    void real(int n, double v) { ok_ = ok_ && sqlite3_bind_double(s_, n, v) == SQLITE_OK; }
    void whole(int n, int v) { ok_ = ok_ && sqlite3_bind_int(s_, n, v) == SQLITE_OK; }
    bool step()
    {
        ok_ = ok_ && sqlite3_step(s_) == SQLITE_DONE;
        // Makes the statement ready for the next record. The bindings stay, so a caller must bind
        // afresh each value that changes.
        sqlite3_reset(s_);
        return ok_;
    }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

private:
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
    bool ok_ = false;
};

// An index of the data's tables as the engine made it: its quoted name and
// the statement that makes it again.
struct Index {
    QByteArray name, create;
};

// Indexes without SQL text are those SQLite makes itself for UNIQUE and PRIMARY KEY; they cannot
// be dropped and are left out. The list is read to its end and the statement finalized before the
// caller drops anything, as SQLite refuses a drop while the connection is still reading.
bool sqliteIndexes(sqlite3* db, std::vector<Index>* out, QString* error)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT '\"' || name || '\"', sql FROM sqlite_master WHERE type = 'index' "
                               "AND sql IS NOT NULL AND tbl_name IN ('VAREUTAK', 'Varer')", -1, &s, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        out->push_back({reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(s, 1))});
    // The loop also ends on an error, so only SQLITE_DONE means that the list is complete.
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

// Those that no constraint needs (the primary keys stay).
bool pgIndexes(PGconn* conn, const QByteArray& schema, std::vector<Index>* out, QString* error)
{
    // The bare schema name, compared as a value with nspname; the quoted form that fillPostgres
    // builds would find nothing.
    const char* values[] = {schema.constData()};
    PGresult* r = PQexecParams(conn,
                               "SELECT quote_ident(n.nspname) || '.' || quote_ident(i.relname), pg_get_indexdef(i.oid) "
                               "FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class t ON t.oid = x.indrelid "
                               "JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = $1 "
                               "AND t.relname IN ('VAREUTAK', 'Varer') "
                               "AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conindid = i.oid)",
                               1, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok)
        *error = QString::fromUtf8(PQresultErrorMessage(r));
    // The strings belong to the result, so they are copied into the list before PQclear.
    for (int row = 0; ok && row < PQntuples(r); ++row)
        out->push_back({PQgetvalue(r, row, 0), PQgetvalue(r, row, 1)});
    PQclear(r);
    return ok;
}

} // namespace

bool fillSqlite(sqlite3* db, qint64 lines, QString* error)
{
    // Nothing here needs to survive a crash: a broken build is thrown away.
    if (!sqliteExec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; BEGIN", error))
        return false;
    // Rows go in faster without the indexes, which are made again after them.
    std::vector<Index> indexes;
    if (!sqliteIndexes(db, &indexes, error))
        return false;
    for (const Index& i : indexes)
        if (!sqliteExec(db, ("DROP INDEX " + i.name).constData(), error))
            return false;
    // The texts that repeat, made once.
    std::vector<QByteArray> dates, numbers;
    for (int d = 0; d < kDays; ++d)
        dates.push_back(QDateTime(QDate(2026, 1, 1).addDays(d), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8());
    for (int i = 0; i < kItems; ++i)
        numbers.push_back(itemNumber(i).toUtf8());
    {
        // The inner block finalizes both inserts before the indexes are made and the transaction
        // is committed.
        SqliteInsert line(db, QByteArray("INSERT INTO \"VAREUTAK\" (") + kLineColumns
                                  + ") VALUES (?, ?, 'merknad', ?, ?, 'stk', ?, ?, 0, 0, 0, 0, 0, ?, 0, 'Vare tekst')");
        for (qint64 i = 0; i < lines; ++i) {
            const double price = 10.0 + double(i % 90);
            const double qty = 1.0 + double(i % 7);
            line.text(1, dates[size_t(i % kDays)]);
            line.text(2, numbers[size_t(i % kItems)]);
            line.real(3, price);
            line.real(4, qty);
            line.real(5, price * qty);
            line.real(6, 1000.0 + double(i % kProjects));
            line.whole(7, i % 3 == 0 ? 1 : 0);
            if (!line.step()) {
                *error = line.error();
                return false;
            }
        }
        SqliteInsert item(db, QByteArray("INSERT INTO \"Varer\" (") + kItemColumns + ") VALUES (?, 'Vare', ?, 100, 'stk', ?)");
        for (int i = 0; i < kItems; ++i) {
            item.text(1, numbers[size_t(i)]);
            // The selling price is always 10 above the cost price. The cost price follows the same
            // formula as the price of a line.
            item.real(2, 10.0 + i % 90);
            item.real(3, 20.0 + i % 90);
            if (!item.step()) {
                *error = item.error();
                return false;
            }
        }
    }
    // The indexes come before ANALYZE, so that its statistics cover them, and COMMIT comes before
    // the switch to WAL, which SQLite refuses inside a transaction.
    for (const Index& i : indexes)
        if (!sqliteExec(db, i.create.constData(), error))
            return false;
    // The file goes back to the engine's own journal.
    return sqliteExec(db, "COMMIT", error) && sqliteExec(db, "ANALYZE", error)
           && sqliteExec(db, "PRAGMA journal_mode=WAL", error);
}

bool fillPostgres(PGconn* conn, const QString& schema, qint64 lines, QString* error)
{
    const QByteArray s = "\"" + schema.toUtf8() + "\"";
    // Rows go in faster without the indexes, which are made again after them.
    std::vector<Index> indexes;
    if (!pgIndexes(conn, schema.toUtf8(), &indexes, error))
        return false;
    // Both stay empty when there is nothing to drop, and the combined statement is still valid.
    QByteArray drop, create;
    for (const Index& i : indexes) {
        drop += "DROP INDEX " + i.name + ";";
        create += i.create + ";";
    }
    // One statement each: the server makes the rows itself, in one transaction.
    const QByteArray sql =
        "BEGIN; SET LOCAL maintenance_work_mem = '1GB';" + drop + "INSERT INTO " + s + ".\"VAREUTAK\" (" + kLineColumns + ") SELECT TIMESTAMP '2026-01-01' + (g % "
        + QByteArray::number(kDays) + ") * INTERVAL '1 day', "
        "'V' || lpad((g % " + QByteArray::number(kItems) + ")::text, 7, '0'), 'merknad', 10 + g % 90, 1 + g % 7, 'stk', "
        "(10 + g % 90) * (1 + g % 7), 1000 + g % " + QByteArray::number(kProjects) + ", 0, 0, 0, 0, false, g % 3 = 0, 0, "
        "'Vare tekst' FROM generate_series(0::bigint, " + QByteArray::number(lines - 1) + ") g;"
        "INSERT INTO " + s + ".\"Varer\" (" + kItemColumns + ") SELECT 'V' || lpad(g::text, 7, '0'), 'Vare', 10 + g % 90, "
        "100, 'stk', 20 + g % 90 FROM generate_series(0, " + QByteArray::number(kItems - 1) + ") g;" + create + "COMMIT;";
    // The steps run in order and the first failure ends them, so tables that were not filled are
    // not vacuumed.
    bool ok = true;
    // VACUUM runs outside a transaction; it leaves the visibility map and the
    // hint bits set, so the first reader of a copy writes nothing back.
    for (const QByteArray& step : {sql, "VACUUM (ANALYZE) " + s + ".\"VAREUTAK\"", "VACUUM (ANALYZE) " + s + ".\"Varer\""}) {
        // For a string of several statements PQexec returns only the last result. The server stops
        // at the first error, so that result is then the error, and COMMIT is not reached.
        PGresult* r = PQexec(conn, step.constData());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            *error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok)
            break;
    }
    return ok;
}

} // namespace benchdata
