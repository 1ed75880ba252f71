#include "BenchData.h"

#include <QDateTime>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace benchdata {

QString itemNumber(int i)
{
    return QStringLiteral("V%1").arg(i, 7, 10, QLatin1Char('0'));
}

namespace {

const char* kLineColumns = "\"DATO\", \"VARENR\", \"TEKST2\", \"SUM\", \"ANTALL\", \"ENHET\", \"TOTAL\", \"PROSJEKTNR\", "
                           "\"SYSTEMNR\", \"UTSTYRNR\", \"UTSTYRDEL\", \"JOBB\", \"TILLEGG\", \"AVLEST\", \"TIMETYPE2\", \"TEKST1\"";
const char* kItemColumns = "\"Varenr\", \"Tekst\", \"Kostpris\", \"PaaLager\", \"Enhet\", \"Utpris\"";

bool sqliteExec(sqlite3* db, const char* sql, QString* error)
{
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        *error = QString::fromUtf8(msg);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

} // namespace

bool fillSqlite(sqlite3* db, QString* error)
{
    if (!sqliteExec(db, "BEGIN", error))
        return false;
    sqlite3_stmt* line = nullptr;
    const QByteArray lineSql = QByteArray("INSERT INTO \"VAREUTAK\" (") + kLineColumns
                               + ") VALUES (?, ?, 'merknad', ?, ?, 'stk', ?, ?, 0, 0, 0, 0, 0, ?, 0, 'Vare tekst')";
    sqlite3_prepare_v2(db, lineSql.constData(), -1, &line, nullptr);
    for (int i = 0; i < kLines; ++i) {
        const QByteArray date = QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(0, 0))
                                    .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
        const QByteArray nr = itemNumber(i % kItems).toUtf8();
        const double price = 10.0 + i % 90;
        const double qty = 1 + i % 7;
        sqlite3_bind_text(line, 1, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(line, 2, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(line, 3, price);
        sqlite3_bind_double(line, 4, qty);
        sqlite3_bind_double(line, 5, price * qty);
        sqlite3_bind_double(line, 6, 1000 + i % kProjects);
        sqlite3_bind_int(line, 7, i % 3 == 0 ? 1 : 0);
        if (sqlite3_step(line) != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        sqlite3_reset(line);
    }
    sqlite3_finalize(line);
    sqlite3_stmt* item = nullptr;
    const QByteArray itemSql = QByteArray("INSERT INTO \"Varer\" (") + kItemColumns + ") VALUES (?, 'Vare', ?, 100, 'stk', ?)";
    sqlite3_prepare_v2(db, itemSql.constData(), -1, &item, nullptr);
    for (int i = 0; i < kItems; ++i) {
        const QByteArray nr = itemNumber(i).toUtf8();
        sqlite3_bind_text(item, 1, nr.constData(), int(nr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(item, 2, 10.0 + i % 90);
        sqlite3_bind_double(item, 3, 20.0 + i % 90);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    return sqliteExec(db, "COMMIT", error) && sqliteExec(db, "ANALYZE", error);
}

bool fillPostgres(PGconn* conn, const QString& schema, QString* error)
{
    const QByteArray s = "\"" + schema.toUtf8() + "\"";
    const QByteArray sql =
        "INSERT INTO " + s + ".\"VAREUTAK\" (" + kLineColumns + ") SELECT TIMESTAMP '2026-01-01' + (g % 300) * INTERVAL '1 day', "
        "'V' || lpad((g % " + QByteArray::number(kItems) + ")::text, 7, '0'), 'merknad', 10 + g % 90, 1 + g % 7, 'stk', "
        "(10 + g % 90) * (1 + g % 7), 1000 + g % " + QByteArray::number(kProjects) + ", 0, 0, 0, 0, false, g % 3 = 0, 0, "
        "'Vare tekst' FROM generate_series(0, " + QByteArray::number(kLines - 1) + ") g;"
        "INSERT INTO " + s + ".\"Varer\" (" + kItemColumns + ") SELECT 'V' || lpad(g::text, 7, '0'), 'Vare', 10 + g % 90, "
        "100, 'stk', 20 + g % 90 FROM generate_series(0, " + QByteArray::number(kItems - 1) + ") g;"
        "ANALYZE " + s + ".\"VAREUTAK\"; ANALYZE " + s + ".\"Varer\";";
    PGresult* r = PQexec(conn, sql.constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *error = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

} // namespace benchdata
