/*
 * Starts the uttak binary as a child process with --create-alias and checks its exit code, its two
 * output streams and what it leaves in the database. CreateAliasRun does the starting and
 * capturing. CreateAliasTest adds a database and a login role of its own on a server named by the
 * environment, and the TLS fixture shares one private server among its tests. The long test goes
 * from the command line to the database, then through a booking made in this process as the staff
 * role, and back to a second run of the command, so its steps build on each other and cannot be
 * reordered.
 */
#include "FrameFixture.h"
#include "PrivatePostgres.h"

#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/tabell/Tableuni.h"

#include <QFile>
#include <QProcess>
#include <QUuid>

namespace {

// "uttak --create-alias" as an administrator runs it: a process of its own
// with a user folder of its own, no display and no password in the environment.
class CreateAliasRun : public FrameFixture {
protected:
    // A process that crashed gives code -1, which can't be mistaken for the 0, 1 or 2 the tests
    // expect.
    struct Run {
        int code = -1;
        QString out, err;
    };
    // An empty password leaves PGPASSWORD unset. A password is passed through the environment and
    // not as an argument.
    Run run(const QStringList& arguments, const QString& password = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), appData());
        // The child inherits the rest of the tester's environment, so these must go: libpq reads
        // the PG variables by itself, and an inherited PGSSLMODE or PGSSLROOTCERT could change the
        // outcome of the TLS runs. The removal has to come before the password is inserted below,
        // or it would take that away too.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PGPASSWORD", "PGSSLMODE", "PGSSLROOTCERT"})
            env.remove(QString::fromLatin1(name));
        if (!password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), password);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workFolder());
        p.start(QStringLiteral(UTTAK_BINARY), arguments);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    // The text goes below the section header as it stands, so each line in it needs its own line
    // end. It is bytes and not a QString because key names can hold letters outside ASCII in a
    // one-byte encoding.
    void settings(const QByteArray& extra)
    {
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), "[STANDARD]\r\n" + extra);
    }
};

// "uttak --create-alias" on a database of the test server made for the test,
// and the start of a staff member with only the grants the README gives.
class CreateAliasTest : public CreateAliasRun {
protected:
    // GoogleTest calls TearDown also after a skip or a fatal failure here. The names are therefore
    // set before anything is created, and an empty database_ tells TearDown that there is nothing
    // to drop.
    void SetUp() override
    {
        CreateAliasRun::SetUp();
        const QString address = qEnvironmentVariable("UTTAK_TEST_PG");
        if (address.isEmpty())
            GTEST_SKIP() << "no test server";
        const qsizetype at = address.indexOf(QLatin1Char('@')), colon = address.lastIndexOf(QLatin1Char(':'));
        host_ = address.mid(at + 1, colon - at - 1);
        port_ = address.mid(colon + 1);
        // Id128 gives hexadecimal digits without braces or hyphens, so the names made from it need
        // no quotes in SQL, and parallel or aborted runs on the same server don't collide.
        const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(10);
        database_ = QStringLiteral("uttak_oppsett_") + unique;
        staff_ = QStringLiteral("lager_") + unique;
        // This goes through the postgres database, since the new one can't be connected to before
        // it exists.
        ASSERT_TRUE(admin(QStringLiteral("CREATE DATABASE ") + database_, QStringLiteral("postgres")));
        // The role can log in but is granted nothing here. The test hands out the rights itself,
        // once there are tables to grant them on.
        ASSERT_TRUE(admin(QStringLiteral("CREATE ROLE ") + staff_ + QStringLiteral(" LOGIN"), QStringLiteral("postgres")));
        server_ = database_ + QLatin1Char('@') + host_ + QLatin1Char(':') + port_;
    }
    void TearDown() override
    {
        // The database goes first: PostgreSQL refuses to drop a role that still has grants on
        // existing objects, and the grants disappear with the database. FORCE ends sessions that
        // are still connected and would otherwise block the drop.
        if (!database_.isEmpty()) {
            EXPECT_TRUE(admin(QStringLiteral("DROP DATABASE IF EXISTS ") + database_ + QStringLiteral(" WITH (FORCE)"),
                              QStringLiteral("postgres")));
            EXPECT_TRUE(admin(QStringLiteral("DROP ROLE IF EXISTS ") + staff_, QStringLiteral("postgres")));
        }
        CreateAliasRun::TearDown();
    }
    // SQL as the test server's superuser.
    bool admin(const QString& sql, const QString& database = {})
    {
        QProcess p;
        // An empty database argument means the test's own database. With ON_ERROR_STOP an SQL
        // error gives a non-zero exit code, and a RAISE without a level is an error. That is how
        // the DO blocks of the tests report: they raise when a condition is broken, and admin
        // returns false.
        p.start(QStringLiteral("psql"), {QStringLiteral("-h"), host_, QStringLiteral("-p"), port_, QStringLiteral("-U"),
                                         qEnvironmentVariable("UTTAK_TEST_PG_USER", QStringLiteral("postgres")),
                                         QStringLiteral("-d"), database.isEmpty() ? database_ : database,
                                         QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-qc"), sql});
        // The wait comes first because the exit status and code mean something only after the
        // process has ended.
        const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        // This records the failure together with the SQL and the message of psql. It doesn't stop
        // the test, so a caller that can't go on without the result wraps the call in ASSERT_TRUE.
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << p.readAllStandardError().toStdString();
        return ok;
    }
    // server_ puts the other parts together as database@host:port, the form that both
    // Net_Servernavn and the command line take.
    QString host_, port_, database_, staff_, server_;
};

// The first run makes the schema and its tables, the staff role gets its grants, a booking is made
// with that role, and the second run must find everything in place. The grants can't be given
// earlier, since ON ALL TABLES covers just the tables that exist at that moment.
TEST_F(CreateAliasTest, AFreshDatabaseIsSetUpAndAStaffMemberBooksAtOnce)
{
    // The byte \xc5 is Å in Latin-1. The p after it is no hexadecimal digit, so the escape ends
    // there.
    settings("Net_Protokoll=TCP/IP\r\nNet_Servernavn=" + server_.toLatin1()
             + "\r\nNet_Alias=Lager\r\nDatabase_Varer_\xc5pnes=1\r\n");
    const QString administrator = qEnvironmentVariable("UTTAK_TEST_PG_USER", QStringLiteral("postgres"));
    // No server is given on the command line, so this run has to take it from Net_Servernavn. The
    // second run names it as an argument, and both ways are covered.
    const Run made = run({QStringLiteral("--create-alias"), QStringLiteral("Lager"), QStringLiteral("--user"), administrator});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // The alias keeps its capital letter while the schema is in lower case, which is why the SQL
    // below says lager.
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("Laget aliaset Lager (skjemaet lager) på ") + server_ + QLatin1Char('\n')))
        << made.out.toStdString();
    // The line breaks on both sides make the whole line match, so a longer table name that merely
    // begins with Lever doesn't count.
    for (const char* table : {"VAREUTAK", "Varer", "Lagerbevegelser", "Lever", "fv99"})
        EXPECT_TRUE(made.out.contains(QStringLiteral("\nLaget tabellen ") + QLatin1String(table) + QLatin1Char('\n'))) << table;
    // The number of tables made is left out of the comparison, so a table added to the program
    // doesn't break the test. The 0 shows that the database was empty.
    EXPECT_TRUE(made.out.contains(QStringLiteral(" tabeller laget, 0 fantes fra før.\n")));
    // The staff may not index a table: the item-number searches have theirs
    // already, the items the one of their order.
    EXPECT_TRUE(admin(QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM pg_indexes WHERE schemaname = 'lager'"
                                     " AND indexname IN ('Varer$_orden', 'VAREUTAK$VARENR')) <> 2"
                                     " OR (SELECT count(*) FROM pg_indexes WHERE schemaname = 'lager'"
                                     " AND tablename = 'Varer') <> 2"
                                     " THEN RAISE 'uten indeks'; END IF; END $$")));
    // A second index on the item number, as older versions made, is the
    // owner's to drop: the staff start with it.
    ASSERT_TRUE(admin(QStringLiteral("CREATE INDEX \"Varer$VARENR\" ON lager.\"Varer\" (\"Varenr\")")));

    // The grants of the README's set-up, and nothing more, but its REVOKE:
    // the second run below takes those rights back.
    ASSERT_TRUE(admin(QStringLiteral("GRANT CONNECT ON DATABASE ") + database_ + QStringLiteral(" TO ") + staff_
                      + QStringLiteral("; GRANT USAGE ON SCHEMA lager TO ") + staff_
                      + QStringLiteral("; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA lager TO ") + staff_
                      + QStringLiteral("; GRANT USAGE ON ALL SEQUENCES IN SCHEMA lager TO ") + staff_));

    EnvironmentStartup({QStringLiteral("-autologon"), QStringLiteral("--user"), staff_});
    {
        // The block destroys the module and then the engine before EnvironmentShutdown is called.
        Engine engine;
        TDataFiler module(engine);
        module.DataFilerCreate();
        Table& items = *module.table(QStringLiteral("VareRegister"));
        Table& lines = *module.table(QStringLiteral("VareTable"));
        ASSERT_TRUE(items.isOpen()) << LastTableError().toStdString();
        ASSERT_TRUE(lines.isOpen());
        ASSERT_TRUE(InsertRecord(items));
        items.fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("K-10"));
        items.fieldByName(QStringLiteral("PaaLager"))->setAsFloat(10);
        ASSERT_TRUE(PostRecord(items)) << items.lastError().toStdString();
        // The booking works on the item found here. With 10 in stock and 3 taken out, 7 are left,
        // one line is added, and the history row checked below has -3 as its change. These are
        // whole numbers that a floating-point value holds exactly, so EXPECT_EQ is enough.
        ASSERT_TRUE(module.FinnVareNr(QStringLiteral("K-10")));
        ASSERT_TRUE(module.BokfoerUttak(3)) << LastTableError().toStdString();
        EXPECT_EQ(lines.recordCount(), 1);
        EXPECT_EQ(items.fieldByName(QStringLiteral("PaaLager"))->asFloat(), 7);
    }
    EnvironmentShutdown();
    // The booking's history row names the program's user and the login.
    EXPECT_TRUE(admin(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM lager.\"Lagerbevegelser\" WHERE \"Aarsak\" = 'uttak'"
                                     " AND \"Endring\" = -3 AND \"Bruker\" = '")
                      + staff_.toUpper() + QStringLiteral("' AND \"Rolle\" = '") + staff_
                      + QStringLiteral("') THEN RAISE 'uten rolle'; END IF; END $$")));
    // The staff may not add the booking key's column: the alias has it, and the line its key.
    EXPECT_TRUE(admin(QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM lager.\"VAREUTAK\" WHERE \"UTTAKSID\" IS NOT NULL) <> 1"
                                     " OR NOT EXISTS (SELECT 1 FROM pg_indexes WHERE schemaname = 'lager'"
                                     " AND indexname = 'VAREUTAK$_uttaksid') THEN RAISE 'uten uttaksnøkkel'; END IF; END $$")));
    // The staff's start left the older index where it was.
    EXPECT_TRUE(admin(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_indexes WHERE schemaname = 'lager'"
                                     " AND indexname = 'Varer$VARENR') THEN RAISE 'borte'; END IF; END $$")));

    // Once more: everything is there, nothing is made and nothing changes but
    // the staff's right to write the history.
    const Run again = run({QStringLiteral("--create-alias"), QStringLiteral("Lager"), server_, QStringLiteral("--user"), administrator});
    // Running the command on an alias that exists is not an error: the code is still 0 and just
    // the wording differs.
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("Aliaset Lager (skjemaet lager) fantes fra før på ") + server_));
    EXPECT_FALSE(again.out.contains(QStringLiteral("Laget tabellen")));
    // The line break in front pins the count to 0, where a bare search would also find the end of
    // 10.
    EXPECT_TRUE(again.out.contains(QStringLiteral("\n0 tabeller laget, ")));
    // The staff got INSERT on the history table through ON ALL TABLES above. The run takes that
    // back and names the role it took it from.
    EXPECT_TRUE(again.out.contains(QStringLiteral("\nTok skriveretten til Lagerbevegelser fra: ") + staff_ + QLatin1Char('\n')))
        << again.out.toStdString();
    EXPECT_FALSE(again.out.contains(QStringLiteral("Sikret")));
    // The staff still read the history; they may no longer write it.
    EXPECT_TRUE(admin(QStringLiteral("DO $$ BEGIN IF (SELECT \"PaaLager\" FROM lager.\"Varer\") <> 7"
                                     " OR (SELECT count(*) FROM lager.\"VAREUTAK\") <> 1"
                                     " OR has_table_privilege('")
                      + staff_ + QStringLiteral("', 'lager.\"Lagerbevegelser\"', 'INSERT')"
                                               " OR NOT has_table_privilege('")
                      + staff_ + QStringLiteral("', 'lager.\"Lagerbevegelser\"', 'SELECT')"
                                     " THEN RAISE 'endret'; END IF; END $$")));
}

// "--create-alias ... --ca FILE" on an administrator's machine without
// settings, against a server of its own with a certificate for 127.0.0.1.
class CreateAliasTlsTest : public CreateAliasRun {
protected:
    // One server serves the whole suite. startWithTls gives an empty text on success and otherwise
    // the reason to skip, which SetUp reads before each test.
    static void SetUpTestSuite()
    {
        certs_ = std::make_unique<QTemporaryDir>();
        server_ = std::make_unique<PrivatePostgres>();
        // The extra access rule covers ::1, because localhost may resolve to the IPv6 address and
        // the connection by that name must still reach the server. CREATE on the database is the
        // right eier needs to make a schema in it.
        skipReason_ = server_->startWithTls(certs_->path(), "hostssl all all ::1/128 scram-sha-256\n",
                                            {QStringLiteral("CREATE ROLE eier LOGIN PASSWORD '") + kPassword + QLatin1Char('\''),
                                             QStringLiteral("GRANT CREATE ON DATABASE uttak TO eier")});
    }
    static void TearDownTestSuite()
    {
        // The server goes before the folder, which holds the certificates it was started with.
        server_.reset();
        certs_.reset();
    }
    void SetUp() override
    {
        CreateAliasRun::SetUp();
        if (!skipReason_.empty())
            GTEST_SKIP() << skipReason_;
    }
    // The ca argument is a file name inside the certificate folder. The password travels in
    // PGPASSWORD, which run() sets for the child alone.
    Run create(const QString& server, const char* ca)
    {
        return run({QStringLiteral("--create-alias"), QStringLiteral("Lager"), server, QStringLiteral("--user"),
                    QStringLiteral("eier"), QStringLiteral("--ca"), certs_->filePath(QLatin1String(ca))},
                   kPassword);
    }

    static inline const QString kPassword = QStringLiteral("Reol-4-bolt!");
    static inline std::unique_ptr<QTemporaryDir> certs_;
    static inline std::unique_ptr<PrivatePostgres> server_;
    static inline std::string skipReason_;
};

// The two refused runs come first on purpose. The last one must report the alias as newly made,
// which it couldn't if one of the refused runs had created it.
TEST_F(CreateAliasTlsTest, TheCaFileOfTheCommandLineIsCheckedWithTheHostName)
{
    const QString server = server_->address();
    const Run other = create(server, "annen.crt");
    EXPECT_EQ(other.code, 1);
    EXPECT_TRUE(other.err.startsWith(QStringLiteral("uttak: ") + server
                                     + QStringLiteral(": Den krypterte forbindelsen til databaseserveren ble avvist: ")))
        << other.err.toStdString();
    EXPECT_TRUE(other.err.contains(QStringLiteral("certificate verify failed"))) << other.err.toStdString();

    // The certificate names 127.0.0.1: another name of the same server is
    // refused, which "require" would let through.
    QString byName = server;
    // The @ and the colon keep the replacement to the host part. If the address had another host,
    // nothing would be replaced, the run would succeed and the check for code 1 would fail.
    byName.replace(QStringLiteral("@127.0.0.1:"), QStringLiteral("@localhost:"));
    // The CA file is the one that succeeds below, so the host name alone can be the cause of this
    // refusal.
    const Run wrongHost = create(byName, "ca.crt");
    EXPECT_EQ(wrongHost.code, 1);
    EXPECT_TRUE(wrongHost.err.contains(QStringLiteral("ble avvist: "))) << wrongHost.err.toStdString();
    EXPECT_TRUE(wrongHost.err.contains(QStringLiteral("does not match host name"))) << wrongHost.err.toStdString();
    // Joining the two outputs checks in one step that neither refused run printed anything on
    // standard output.
    EXPECT_EQ(other.out + wrongHost.out, QString());

    const Run made = create(server, "ca.crt");
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("Laget aliaset Lager (skjemaet lager) på ") + server)) << made.out.toStdString();
}

TEST_F(CreateAliasRun, WrongUseAndAMissingServerAreSaidInOneLine)
{
    // err is just the start of the expected message, since the system's own wording may follow it.
    struct Case {
        QByteArray ini;
        QStringList arguments;
        int code;
        QString err;
    };
    // Code 2 stands for a command line that is wrong in itself, code 1 for a correct one that
    // can't be carried out. In the second case --user must not be taken for the alias name. The
    // name with a line break is refused without being repeated, which would split the message over
    // two lines.
    const Case cases[] = {
        {{}, {QStringLiteral("--create-alias")}, 2, QStringLiteral("uttak: --create-alias mangler aliasnavn\n")},
        {{}, {QStringLiteral("--create-alias"), QStringLiteral("--user"), QStringLiteral("x")}, 2,
         QStringLiteral("uttak: --create-alias mangler aliasnavn\n")},
        {{}, {QStringLiteral("--create-alias"), QStringLiteral("La\nger")}, 2,
         QStringLiteral("uttak: --create-alias: aliasnavnet har linjeskift eller andre styretegn\n")},
        {{}, {QStringLiteral("--create-alias"), QStringLiteral("Lager"), QStringLiteral("--ca")}, 2,
         QStringLiteral("uttak: --ca mangler filnavnet til CA-sertifikatet\n")},
        {{}, {QStringLiteral("--create-alias"), QStringLiteral("Lager")}, 1,
         QStringLiteral("uttak: ingen databaseserver er oppgitt: sett Net_Servernavn i SKARVONA.INI eller gi NAVN@TJENER\n")},
        {"Net_Servernavn=uttak@127.0.0.1:1\r\n", {QStringLiteral("--create-alias"), QStringLiteral("Lager")}, 1,
         QStringLiteral("uttak: uttak@127.0.0.1:1: Kan ikke koble til databaseserveren: Databaseserveren tar ikke imot "
                        "tilkoblinger på denne adressen. (")},
    };
    for (const Case& c : cases) {
        // The settings are written anew for each case, also when they are empty, so no case
        // depends on the server name of another.
        settings(c.ini);
        const Run r = run(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.err)) << r.err.toStdString();
        // With startsWith the end of the message is open, and this count makes sure that whatever
        // follows stays on the same line.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

} // namespace
