/*
 * Runs plain SQL as an ordinary database login and checks what the stock history records of it and
 * what the server refuses. SetUp makes a role for each test and opens a libpq session for it,
 * beside the fixture's own connection, which owns the tables. The tests send statements through
 * asStaff(), which gives back the server's error text or nothing, and then read the history as the
 * owner. The later tests also call the history's upkeep functions, as owner and as staff. TearDown
 * has to end the session before the role can be dropped.
 */
#include "HistoryFixture.h"

#include "data/engine/backends/PostgresBackend.h"
#include "data/schema/LagerbevegelseTabell.h"

#include <QUuid>
#include <libpq-fe.h>

namespace {

// A staff member's plain SQL against the server's history: a login of its
// own with the README's grants and, on top, every right on every table of
// the schema, as an administrator might give them.
class StaffHistoryTest : public HistoryFixture {
protected:
    void SetUp() override
    {
        HistoryFixture::SetUp();
        // A skip or a fatal failure in the base class returns only from the base's own SetUp, so
        // it has to be asked about here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!onServer())
            GTEST_SKIP() << "the embedded file has no logins";
        // Every later stock change in these tests is made to this one item, starting from 10.
        addItem({.nr = QStringLiteral("R-1"), .tekst = QStringLiteral("rør"), .stock = 10});
        // Roles belong to the whole server and not to one database, so tests running side by side
        // need different names. The name is all lower-case letters, digits and an underscore, and
        // can stand in SQL without quotes.
        staff_ = QStringLiteral("lager_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        // Kept with its quotes, ready to be pasted into statements.
        schema_ = QLatin1Char('"') + alias.toLower() + QLatin1Char('"');
        PostgresConnection::Address a;
        ASSERT_TRUE(PostgresBackend::parseServerName(serverAddress(), &a));
        admin(QStringLiteral("CREATE ROLE ") + staff_ + QStringLiteral(" LOGIN"));
        // Set at once, so that TearDown removes the role even if a later step here fails.
        roleMade_ = true;
        // No GRANT CONNECT: every role may connect to the test database, and
        // tests running side by side would update its access list at once
        // ("tuple concurrently updated").
        admin(QStringLiteral("GRANT USAGE ON SCHEMA ") + schema_ + QStringLiteral(" TO ") + staff_);
        // These rights reach only the tables that exist at this moment, so the grant must come
        // after the base class has made them. With them in place, a refusal to write the history
        // comes from its guard and not from a missing grant. The right to make triggers is not
        // included; the test that needs it grants it.
        admin(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA ") + schema_
              + QStringLiteral(" TO ") + staff_);
        admin(QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA ") + schema_ + QStringLiteral(" TO ") + staff_);
        const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                    .arg(a.host).arg(a.port).arg(a.database, staff_).toUtf8();
        // libpq returns a connection object even when connecting fails, and it must still be
        // closed. It is stored before the check, so TearDown finds it either way.
        staffConn_ = PQconnectdb(info.constData());
        ASSERT_EQ(PQstatus(staffConn_), CONNECTION_OK) << PQerrorMessage(staffConn_);
    }
    void TearDown() override
    {
        if (staffConn_) {
            // Its temporary objects go before the role does.
            PQclear(PQexec(staffConn_, "DISCARD TEMP"));
            PQfinish(staffConn_);
        }
        // The role goes with what it holds, also when the test failed.
        if (roleMade_) {
            // PostgreSQL will not drop a role that still holds rights on something, so those go
            // first.
            admin(QStringLiteral("DROP OWNED BY ") + staff_);
            admin(QStringLiteral("DROP ROLE ") + staff_);
        }
        // Comes last, because the statements above still need the fixture's connection and schema.
        HistoryFixture::TearDown();
    }

    // A failure is noted without stopping the caller, so TearDown gets through all its steps.
    void admin(const QString& sql)
    {
        QString err;
        EXPECT_TRUE(connection().exec(sql, {}, &err)) << sql.toStdString() << ": " << err.toStdString();
    }
    // The staff's SQL: empty when the server did it, else its error.
    QString asStaff(const QString& sql)
    {
        // One call may hold several statements. The server runs them as one transaction unless the
        // text has its own BEGIN and COMMIT, and it stops at the first error. The result is that
        // of the last statement run, so an error anywhere in the text comes back.
        PGresult* r = PQexec(staffConn_, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(r);
        // The message belongs to the result, so it is copied before the result is cleared.
        const QString error = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK
                                  ? QString()
                                  : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        // A refused statement inside a transaction leaves the session usable.
        PQclear(PQexec(staffConn_, "ROLLBACK"));
        return error;
    }
    QString table(const char* name) const { return schema_ + QStringLiteral(".\"") + QLatin1String(name) + QLatin1Char('"'); }
    // The update is what sets off the item table's trigger, which in turn writes the history row.
    QString setStock(double stock) const
    {
        return QStringLiteral("UPDATE ") + table("Varer") + QStringLiteral(" SET \"PaaLager\" = ") + QString::number(stock)
               + QStringLiteral(" WHERE \"Varenr\" = 'R-1'");
    }
    struct Written {
        QString bruker, rolle;
        double beholdning = 0;
    };
    // The item's newest history row as the owner reads it.
    Written newest()
    {
        Written w;
        QString err;
        // The row with the lowest key is taken as the newest, which holds only as long as the
        // history's keys count downwards. With no rows at all, the empty strings and the 0 of a
        // fresh Written are returned.
        EXPECT_TRUE(connection().query(QStringLiteral("SELECT \"Bruker\", \"Rolle\", \"Beholdning\" FROM ") + table("Lagerbevegelser")
                                           + QStringLiteral(" WHERE \"Varenr\" = 'R-1' ORDER BY \"_rowkey\" LIMIT 1"),
                                       {}, [&](const RowReader& r) {
                                           // A missing login is read as an empty string, so a
                                           // comparison with staff_ fails on it.
                                           w = {r.text(0), r.isNull(1) ? QString() : r.text(1), r.real(2)};
                                           return false;
                                       },
                                       &err))
            << err.toStdString();
        return w;
    }
    size_t rowsOfR1() { return history(QStringLiteral("R-1")).size(); }

    QString staff_, schema_;
    bool roleMade_ = false;
    PGconn* staffConn_ = nullptr;
};

TEST_P(StaffHistoryTest, WhatAStaffMemberWritesReachesTheRealHistoryWithTheTrueLogin)
{
    struct Case {
        const char* what;
        QString sql;
        QString bruker; // what the row says of the program's user
    };
    // In the first case no program user is set, so Bruker falls back to the login. In the second
    // the setting lasts for the transaction only, hence the BEGIN and COMMIT around it; Bruker
    // then follows the setting, while Rolle still has to show the login. The first case's
    // temporary objects and search path stay in the session through the second.
    const Case cases[] = {
        {"a temporary history and functions of its own before the schema's",
         QStringLiteral("CREATE TEMP TABLE \"Lagerbevegelser\" (LIKE ") + table("Lagerbevegelser")
             + QStringLiteral("); CREATE FUNCTION pg_temp.\"lagerbevegelse\"() RETURNS trigger LANGUAGE plpgsql"
                              " AS $$BEGIN RETURN NULL; END$$;"
                              " CREATE FUNCTION pg_temp.current_setting(text, boolean) RETURNS text LANGUAGE sql"
                              " AS $$SELECT 'SJEFEN'::text$$; SET search_path = pg_temp, ")
             + schema_ + QStringLiteral("; ") + setStock(9),
         staff_},
        {"another user named through the program's context",
         QStringLiteral("BEGIN; SELECT set_config('uttak.lager_bruker', 'SJEFEN', true); ") + setStock(8)
             + QStringLiteral("; COMMIT"),
         QStringLiteral("SJEFEN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counted anew for each case, since each adds exactly one row.
        const size_t before = rowsOfR1();
        EXPECT_EQ(asStaff(c.sql), QString());
        EXPECT_EQ(rowsOfR1(), before + 1);
        const Written w = newest();
        EXPECT_EQ(w.bruker, c.bruker);
        EXPECT_EQ(w.rolle, staff_);
    }
    // The same session still has its temporary table, and only that session can look into it. A
    // row there would mean the trigger had followed the search path; the block then raises an
    // error, which asStaff returns as text.
    EXPECT_EQ(asStaff(QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM pg_temp.\"Lagerbevegelser\") > 0"
                                     " THEN RAISE 'i den midlertidige'; END IF; END $$")),
              QString());
}

TEST_P(StaffHistoryTest, EveryWayAroundTheTriggerIsRefused)
{
    const QString history = table("Lagerbevegelser"), items = table("Varer"), function = schema_ + QStringLiteral(".\"lagerbevegelse\"()");
    struct Case {
        const char* what;
        QString sql;
        const char* refusal; // the start of the server's message
    };
    // The refusals come from three places: the history's own guard for changes to its rows,
    // ownership for switching triggers off, and missing rights for the setting and the function.
    // The last two kinds are the server's own wording, so the test needs a server that answers in
    // English.
    const Case cases[] = {
        {"a row by hand",
         QStringLiteral("INSERT INTO ") + history
             + QStringLiteral(" (\"Tid\", \"Varenr\", \"Aarsak\", \"Endring\", \"Beholdning\", \"Bruker\", \"Rolle\")"
                              " VALUES (localtimestamp, 'R-1', 'uttak', -100, 0, 'SJEFEN', 'postgres')"),
         "ERROR:  lagerbevegelsene skrives bare"},
        {"a row changed", QStringLiteral("UPDATE ") + history + QStringLiteral(" SET \"Bruker\" = 'SJEFEN'"),
         "ERROR:  lagerbevegelsene skrives bare"},
        {"a row deleted", QStringLiteral("DELETE FROM ") + history, "ERROR:  lagerbevegelsene skrives bare"},
        {"the history emptied", QStringLiteral("TRUNCATE ") + history, "ERROR:  lagerbevegelsene skrives bare"},
        {"the items' trigger off", QStringLiteral("ALTER TABLE ") + items + QStringLiteral(" DISABLE TRIGGER ALL"),
         "ERROR:  must be owner"},
        {"the guard off", QStringLiteral("ALTER TABLE ") + history + QStringLiteral(" DISABLE TRIGGER ALL"), "ERROR:  must be owner"},
        {"triggers off for the session", QStringLiteral("SET session_replication_role = replica"), "ERROR:  permission denied"},
        {"the function replaced",
         QStringLiteral("CREATE OR REPLACE FUNCTION ") + function
             + QStringLiteral(" RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NULL; END$$"),
         "ERROR:  permission denied"},
        {"the function on a table of one's own",
         QStringLiteral("CREATE TEMP TABLE v (\"Varenr\" text, \"PaaLager\" float8); CREATE TRIGGER v AFTER INSERT ON v"
                        " FOR EACH ROW EXECUTE FUNCTION ")
             + function,
         "ERROR:  permission denied"},
    };
    // Taken once for all the cases, as none of them may add or remove a row.
    const size_t before = rowsOfR1();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString refused = asStaff(c.sql);
        // Only the start is compared, because the rest can name particular objects. A statement
        // that went through gives an empty text, and fails here too.
        EXPECT_TRUE(refused.startsWith(QLatin1String(c.refusal))) << refused.toStdString();
    }
    EXPECT_EQ(rowsOfR1(), before);
    // Still on: the next change is recorded.
    EXPECT_EQ(asStaff(setStock(7)), QString());
    EXPECT_EQ(newest().rolle, staff_);
}

TEST_P(StaffHistoryTest, ATriggerHungOnTheHistoryStopsItsWritesAndRunningCreateAliasAgainTakesTheRightBack)
{
    // A grant of every right gives the right to hang triggers on the history
    // too; one there would run as its owner.
    admin(QStringLiteral("GRANT TRIGGER ON ") + table("Lagerbevegelser") + QStringLiteral(" TO ") + staff_);
    // All three statements share one transaction. The stock change fails because the trigger
    // function finds a trigger it does not know on the history, and that error also takes back the
    // function and the trigger just made. The name f is therefore free again below, and the stock
    // is not set to 5.
    const QString stopped = asStaff(QStringLiteral("CREATE FUNCTION pg_temp.f() RETURNS trigger LANGUAGE plpgsql"
                                                   " AS $$BEGIN RETURN NEW; END$$; CREATE TRIGGER f BEFORE INSERT ON ")
                                    + table("Lagerbevegelser") + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION pg_temp.f(); ")
                                    + setStock(5));
    EXPECT_TRUE(stopped.startsWith(QStringLiteral("ERROR:  lagerbevegelsene har en fremmed utløser"))) << stopped.toStdString();

    QStringList revoked;
    QString err;
    ASSERT_TRUE(lagerbevegelse::FratarSkriverett(connection(), *engine->backend(), alias, &revoked, &err)) << err.toStdString();
    // Exactly one role is reported, which also shows that the owner is not counted among those
    // losing rights.
    EXPECT_EQ(revoked, QStringList{staff_});
    // The same trigger as before, but now it is stopped when it is created and no longer when the
    // stock changes.
    EXPECT_TRUE(asStaff(QStringLiteral("CREATE FUNCTION pg_temp.f() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$;"
                                       " CREATE TRIGGER f BEFORE INSERT ON ")
                        + table("Lagerbevegelser") + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION pg_temp.f()"))
                    .startsWith(QStringLiteral("ERROR:  permission denied")));
    // The missing right now answers before the guard is reached; with the grants in place the same
    // kind of insert met the guard's own message.
    EXPECT_TRUE(asStaff(QStringLiteral("INSERT INTO ") + table("Lagerbevegelser") + QStringLiteral(" (\"Varenr\") VALUES ('R-1')"))
                    .startsWith(QStringLiteral("ERROR:  permission denied")));
    // Reading stays, and so does booking.
    EXPECT_EQ(asStaff(QStringLiteral("SELECT * FROM ") + table("Lagerbevegelser")), QString());
    // The staff no longer has any right to write the history, yet the change is recorded, because
    // the trigger function writes with its owner's rights.
    EXPECT_EQ(asStaff(setStock(4)), QString());
    EXPECT_EQ(newest().beholdning, 4);
    // Emptied first, so that the list can only hold what the second run reports. By then there is
    // nothing left to take back.
    revoked.clear();
    ASSERT_TRUE(lagerbevegelse::FratarSkriverett(connection(), *engine->backend(), alias, &revoked, &err)) << err.toStdString();
    EXPECT_EQ(revoked, QStringList());
}

TEST_P(StaffHistoryTest, AnOlderHistoryIsBroughtUpToDateByItsOwnerAndLeftAsItIsByOthers)
{
    // The form before: no guard, no login recorded, the function run as whoever changes the stock.
    admin(QStringLiteral("DROP TRIGGER \"Lagerbevegelser$vakt\" ON ") + table("Lagerbevegelser"));
    admin(QStringLiteral("DROP TRIGGER \"Lagerbevegelser$vakt_tom\" ON ") + table("Lagerbevegelser"));
    admin(QStringLiteral("ALTER TABLE ") + table("Lagerbevegelser") + QStringLiteral(" DROP COLUMN \"Rolle\""));
    admin(QStringLiteral("ALTER FUNCTION ") + schema_ + QStringLiteral(".\"lagerbevegelse\"() SECURITY INVOKER"));
    QString err;
    // The answer can be yes, no or nothing, the last for a question that failed. Comparing with a
    // filled optional keeps a failure from passing as no.
    EXPECT_EQ(lagerbevegelse::HarRolle(items(), &err), std::optional<bool>(false)) << err.toStdString();

    // A whole engine logged in as the staff role, so the upkeep runs as the program would for a
    // user who does not own the tables.
    Engine staff;
    staff.protocol = Engine::tcpIp();
    staff.serverName = serverAddress();
    staff.userName = staff_;
    ASSERT_TRUE(staff.setActive(true, &err)) << err.toStdString();
    SqlConnection* c = staff.backend()->connection(alias, &err);
    ASSERT_NE(c, nullptr) << err.toStdString();
    // Starts as true, so the false expected below must have been set by the call.
    bool changed = true;
    // Not being the owner is no error: the call succeeds and leaves the older form in place, so
    // the program can still start for such a user.
    EXPECT_TRUE(lagerbevegelse::Opprett(*c, *staff.backend(), true, alias, staff_, &err, &changed)) << err.toStdString();
    EXPECT_FALSE(changed);
    EXPECT_EQ(lagerbevegelse::HarRolle(items(), &err), std::optional<bool>(false));

    // The same call as before, but over the owner's connection and with the owner's name, and this
    // time the missing parts are added.
    EXPECT_TRUE(lagerbevegelse::Opprett(connection(), *engine->backend(), true, alias, serverUser(), &err, &changed))
        << err.toStdString();
    EXPECT_TRUE(changed);
    EXPECT_EQ(lagerbevegelse::HarRolle(items(), &err), std::optional<bool>(true));
    // The staff still has the right to delete, so this message can only come from the guard that
    // was just put back.
    EXPECT_TRUE(asStaff(QStringLiteral("DELETE FROM ") + table("Lagerbevegelser")).startsWith(QStringLiteral("ERROR:  lagerbevegelsene skrives bare")));
    EXPECT_EQ(asStaff(setStock(3)), QString());
    // Shows that the column is filled again as well as present, and that the function copes with a
    // change made by someone other than the owner.
    EXPECT_EQ(newest().rolle, staff_);
    // Once up to date, nothing more is done.
    EXPECT_TRUE(lagerbevegelse::Opprett(connection(), *engine->backend(), true, alias, serverUser(), &err, &changed));
    // The variable was true after the call before, so false is this call's own answer.
    EXPECT_FALSE(changed);
}

// The single-user run is included although SetUp skips it, so the report shows these tests as
// skipped there and not as absent.
INSTANTIATE_TEST_SUITE_P(Backends, StaffHistoryTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
