/*
 * Gives the history tests two ways into one database: the program's own connection, for reading
 * the history and removing triggers, and a short-lived native connection through sqlite3 or libpq
 * for plain SQL. onServer() picks the branch. Failures are reported inside the helpers, and a
 * fatal one returns only from the helper, so callers that must stop wrap the call in
 * ASSERT_NO_FATAL_FAILURE.
 */
#include "HistoryFixture.h"

#include "data/engine/Backend.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/engine/backends/SqliteBackend.h"

#include <libpq-fe.h>
#include <sqlite3.h>

// An item without movements gives an empty vector. A failed query is reported as a test failure,
// but the rows read so far are still returned.
std::vector<HistoryFixture::Row> HistoryFixture::history(const QString& nr)
{
    std::vector<Row> rows;
    QString err;
    EXPECT_TRUE(connection().query(
        QStringLiteral("SELECT \"Aarsak\", \"Bruker\", \"Register\", \"Endring\", \"Beholdning\", \"Linje\" FROM ")
            + sqlName(QStringLiteral("Lagerbevegelser")) + QStringLiteral(" WHERE \"Varenr\" = ? ORDER BY \"_rowkey\""),
        {Value::text(nr)},
        [&](const RowReader& r) {
            // The indexes follow the column order of the SELECT. A null Linje becomes 0, so the
            // tests compare with 0 where a change has no line.
            rows.push_back({r.text(0), r.text(1), r.text(2), r.real(3), r.real(4), r.isNull(5) ? 0 : r.integer(5)});
            return true;
        },
        &err))
        << err.toStdString();
    return rows;
}

// Asked for anew on each call, so it still fits after a test has shut the engine down and started
// it again.
SqlConnection& HistoryFixture::connection()
{
    QString err;
    SqlConnection* c = engine->backend()->connection(alias, &err);
    EXPECT_NE(c, nullptr) << err.toStdString();
    return *c;
}

void HistoryFixture::plainSql(const QByteArray& sql)
{
    if (!onServer()) {
        sqlite3* db = nullptr;
        const QByteArray file = (dataRoot() + QStringLiteral("data/ff2/") + SqliteBackend::databaseFileName()).toUtf8();
        // Without the create flag a wrong path fails here instead of making a new, empty database.
        ASSERT_EQ(sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // The program has the same file open, so wait up to five seconds for a lock instead of
        // failing at once.
        sqlite3_busy_timeout(db, 5000);
        char* msg = nullptr;
        const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &msg);
        EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "");
        sqlite3_free(msg);
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        return;
    }
    PostgresConnection::Address a;
    ASSERT_TRUE(PostgresBackend::parseServerName(serverAddress(), &a));
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                .arg(a.host).arg(a.port).arg(a.database, serverUser()).toUtf8();
    PGconn* pg = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
    PGresult* r = PQexec(pg, sql.constData());
    // PGRES_COMMAND_OK means a command that returns no rows, so a SELECT would count as a failure
    // here.
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(pg);
    PQclear(r);
    PQfinish(pg);
}

void HistoryFixture::withoutTrigger(const std::function<void()>& change)
{
    QString err;
    const QString items = sqlName(QStringLiteral("Varer"));
    if (onServer()) {
        // The switch belongs to the table and not to the session, so it also holds for a change
        // made through plainSql on another connection.
        ASSERT_TRUE(connection().exec(QStringLiteral("ALTER TABLE ") + items + QStringLiteral(" DISABLE TRIGGER ALL"), {}, &err))
            << err.toStdString();
        change();
        ASSERT_TRUE(connection().exec(QStringLiteral("ALTER TABLE ") + items + QStringLiteral(" ENABLE TRIGGER ALL"), {}, &err))
            << err.toStdString();
        return;
    }
    // SQLite has no switch: the triggers go and come back as they were.
    std::vector<std::pair<QString, QString>> triggers;
    // The definitions are read out before the first drop, because dropping a trigger also removes
    // its row from sqlite_master.
    ASSERT_TRUE(connection().query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Varer'"),
                                   {}, [&](const RowReader& r) { triggers.emplace_back(r.text(0), r.text(1)); return true; }, &err));
    ASSERT_EQ(triggers.size(), 3u);
    for (const auto& [name, sql] : triggers)
        ASSERT_TRUE(connection().exec(QStringLiteral("DROP TRIGGER \"") + name + QLatin1Char('"'), {}, &err)) << err.toStdString();
    // A failed ASSERT inside the change returns only from the change, so the triggers are still
    // put back.
    change();
    for (const auto& [name, sql] : triggers)
        ASSERT_TRUE(connection().exec(sql, {}, &err)) << err.toStdString();
}

void HistoryFixture::dropHistory()
{
    QString err;
    QStringList drops{QStringLiteral("DROP TABLE ") + sqlName(QStringLiteral("Lagerbevegelser"))};
    // The triggers sit on Varer and do not go with the history table. PostgreSQL has one, and its
    // DROP must name the table; SQLite has one per kind of change, and a context table besides.
    if (onServer())
        drops << QStringLiteral("DROP TRIGGER \"Varer$lagerbevegelse\" ON ") + sqlName(QStringLiteral("Varer"));
    else
        drops << QStringLiteral("DROP TRIGGER \"Varer$lagerbevegelse_ny\"") << QStringLiteral("DROP TRIGGER \"Varer$lagerbevegelse_endret\"")
              << QStringLiteral("DROP TRIGGER \"Varer$lagerbevegelse_slettet\"") << QStringLiteral("DROP TABLE \"_lagerkontekst\"");
    for (const QString& sql : drops)
        ASSERT_TRUE(connection().exec(sql, {}, &err)) << sql.toStdString() << ": " << err.toStdString();
}
