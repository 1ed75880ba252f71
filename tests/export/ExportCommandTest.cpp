/*
 * Starts the built program as a separate process with --export, then checks its exit code, its two
 * output streams and the files it leaves. Expected files come from calling the same kind of export
 * functions inside the test, over the same register. runUttak does the launching, and
 * ExportCommandTest::run adds the settings folder and, on a server, the user.
 * ExportWithoutSetupTest calls runUttak directly because it varies HOME and APPDATA itself, and it
 * compares folder snapshots from before and after the run.
 */
#include "ModuleFixture.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "data/tabell/Tableuni.h"
#include "export/data_csv.h"
#include "export/sHtml.h"
#include "export/xmlvare.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTcpServer>
#include <cstdio>
#include <functional>

namespace {

// The code stays -1 unless the process ended by itself, so a crash cannot pass for any of the exit
// codes the tests expect.
struct ProgramRun {
    int code = -1;
    QByteArray out, err;
};

// The program as a job starts it: its own process, without a window system.
ProgramRun runUttak(const QStringList& arguments, QProcessEnvironment env, const QString& workFolder)
{
    // Both variables would otherwise be inherited from the test run and could give the child a
    // display or a platform plugin that a scheduled job does not have.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workFolder);
    p.start(QStringLiteral(UTTAK_BINARY), arguments);
    // EXPECT is used because the function returns a value, and ASSERT works only in functions
    // returning void. The limit is 60 seconds.
    EXPECT_TRUE(p.waitForFinished(60000));
    // exitCode() means something only after a normal exit, so the exit status is asked first.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Every entry below a folder that the filter takes, by relative name, with
// a file's bytes (a folder's are empty).
std::map<QString, QByteArray> entries(const QString& folder, QDir::Filters filter)
{
    // A map is sorted by name, so two folders compare equal whatever order the file system lists
    // them in. A folder that does not exist gives an empty map.
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, filter | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // Opening a folder as a file fails, which is how folders end up with empty bytes.
        out[QDir(folder).relativeFilePath(path)] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return out;
}

// "uttak --export" as a job runs it: a process of its own over the same
// settings and database as the window, without a window system.
class ExportCommandTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the register is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The semicolon and the quotes are characters that CSV with a semicolon separator must
        // handle. The next item has a number that looks like a path to the parent folder, and a
        // text with markup characters for the HTML and XML kinds.
        addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm; kobber"), QStringLiteral("hylle \"4\""), 10, 12.5});
        addItem({QStringLiteral("../x"), QStringLiteral("Bend <90°> & mer"), {}, 0, 3});
        // The child process reads the database and not this table object, so nothing may be left
        // unposted.
        ASSERT_TRUE(PostRecord(items()));
    }

    ProgramRun run(const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child finds the test's settings through APPDATA and not those of the account that
        // runs the tests.
        env.insert(QStringLiteral("APPDATA"), appData());
        QStringList args = arguments;
        // On a server the command needs to be told which user to log in as, so every test using
        // run() gets that argument without asking for it.
        if (onServer())
            args << QStringLiteral("--user") << serverUser();
        return runUttak(args, env, workFolder());
    }

    static std::map<QString, QByteArray> files(const QString& folder) { return entries(folder, QDir::Files); }
};

// Each kind writes what its menu entry writes, and says nothing.
TEST_P(ExportCommandTest, EveryKindWritesWhatTheMenuWrites)
{
    // The folder flag says whether the kind writes a set of files into a folder or one single
    // file, which decides how paths are prepared and results compared.
    struct Kind {
        const char* name;
        std::function<bool(Table&, const QString&)> write;
        bool folder;
    };
    const Kind kinds[] = {
        {"price-csv", [](Table& t, const QString& f) { return PrislisteCsv(t, f, QStringLiteral(";")); }, false},
        {"stock-csv", [](Table& t, const QString& f) { return LagerlisteCsv(t, f, QStringLiteral(";")); }, false},
        {"price-xml", [](Table& t, const QString& f) { return XmlVarePrisliste(t, f); }, false},
        {"html-catalogue", [](Table& t, const QString& f) { return HtmlVareliste(t, f); }, true},
        {"html-index", [](Table& t, const QString& f) { return HtmlIndex(t, f); }, true},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString mine = tempPath(QStringLiteral("mine-") + QLatin1String(k.name));
        const QString theirs = tempPath(QStringLiteral("cli-") + QLatin1String(k.name));
        // Only the test's own folder is made beforehand. The command gets a path that does not
        // exist yet and has to create it.
        if (k.folder) {
            ASSERT_TRUE(QDir().mkpath(mine));
        }
        // The functions take the folder with a slash at its end, while the command line below gets
        // it without one.
        ASSERT_TRUE(k.write(items(), k.folder ? mine + QLatin1Char('/') : mine));
        const ProgramRun r = run({QStringLiteral("--export"), QLatin1String(k.name), QStringLiteral("--output"), theirs});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_EQ(r.err, QByteArray());
        if (k.folder) {
            EXPECT_EQ(files(theirs), files(mine));
            // Two empty results would also be equal, so the comparison proves something only
            // together with this check.
            EXPECT_FALSE(files(theirs).empty());
        } else {
            EXPECT_EQ(readFile(theirs), readFile(mine));
            EXPECT_FALSE(readFile(theirs).isEmpty());
        }
    }
}

// A failure is one line on standard error and a code above 0; nothing is
// written where it could not be written whole.
TEST_P(ExportCommandTest, FailuresSayWhyOnOneLine)
{
    // An ordinary file stands where the first two cases need a folder, so nothing can be created
    // below it.
    writeFile(tempPath(QStringLiteral("a-file")), "x");
    // Code 2 answers a command line that cannot be accepted: an unknown kind, no output, or a
    // register that is not a number from 0 to 24. Code 1 answers one that is well formed but
    // cannot be carried out. Register 7 is in range, but this test sets up no database for it, so
    // it gives 1.
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("a-file/varer.csv"))}, 1},
        {{QStringLiteral("--export"), QStringLiteral("html-index"), QStringLiteral("--output"), tempPath(QStringLiteral("a-file/html"))}, 1},
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("v.csv")),
          QStringLiteral("--register"), QStringLiteral("7")}, 1},
        {{QStringLiteral("--export"), QStringLiteral("pdf"), QStringLiteral("--output"), tempPath(QStringLiteral("v.pdf"))}, 2},
        {{QStringLiteral("--export"), QStringLiteral("price-csv")}, 2},
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("v.csv")),
          QStringLiteral("--register"), QStringLiteral("-1")}, 2},
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("v.csv")),
          QStringLiteral("--register"), QStringLiteral("25")}, 2},
        {{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), tempPath(QStringLiteral("v.csv")),
          QStringLiteral("--register"), QStringLiteral("x")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_TRUE(r.err.startsWith("uttak: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    // Several cases name this same file, so one check after the loop covers them all.
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("v.csv"))));
}

// The first and the last register are taken, and each writes its own list.
TEST_P(ExportCommandTest, RegistersZeroAndTwentyFourAreTaken)
{
    // Register 24 is pointed at the database the test already uses, so both registers must give
    // the same list as items().
    WriteIniString(ini::VarerDatabaseTekst(24), alias);
    // The setting has to be on disk before the child starts, since another process cannot see what
    // is held in memory here.
    ASSERT_TRUE(SaveSettings());
    const QString mine = tempPath(QStringLiteral("mine.csv"));
    ASSERT_TRUE(PrislisteCsv(items(), mine, QStringLiteral(";")));
    for (const char* n : {"0", "24"}) {
        SCOPED_TRACE(n);
        const QString theirs = tempPath(QStringLiteral("register-") + QLatin1String(n) + QStringLiteral(".csv"));
        const ProgramRun r = run({QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), theirs,
                           QStringLiteral("--register"), QLatin1String(n)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QByteArray());
        EXPECT_EQ(readFile(theirs), readFile(mine));
    }
}

// The firm's own files of the catalogue's names stay: a picture of an item
// without one stored says nothing, a page of the firm's is named on one line
// with its own code.
TEST_P(ExportCommandTest, TheCatalogueLeavesTheFirmsOwnFilesAlone)
{
    const QString folder = tempPath(QStringLiteral("katalog"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The name is the item's number with .jpg, the one a catalogue picture of A-1 would have.
    writeFile(folder + QStringLiteral("/A-1.jpg"), "the firm's photo");
    const QStringList args{QStringLiteral("--export"), QStringLiteral("html-catalogue"), QStringLiteral("--output"), folder};

    ProgramRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QByteArray());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/A-1.htm")));
    // A second run over the same folder must replace the pages of the first without complaint,
    // which shows that the program recognises its own files.
    r = run(args);
    EXPECT_EQ(r.code, 0) << "the pages it wrote are its own: " << r.err.toStdString();
    EXPECT_EQ(readFile(folder + QStringLiteral("/A-1.jpg")), "the firm's photo");

    // The program's page is replaced with foreign content under the same name. Now the run must
    // end with code 3 and leave it, so the decision cannot rest on the file name.
    writeFile(folder + QStringLiteral("/A-1.htm"), "the firm's page");
    r = run(args);
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, QByteArray());
    // The child's message is decoded with the local encoding before it is compared.
    EXPECT_EQ(QString::fromLocal8Bit(r.err),
              QStringLiteral("uttak: Disse filene er ikke laget av programmet og er ikke skrevet over: A-1.htm\n"));
    EXPECT_EQ(readFile(folder + QStringLiteral("/A-1.htm")), "the firm's page");
    EXPECT_EQ(readFile(folder + QStringLiteral("/A-1.jpg")), "the firm's photo");
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportCommandTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

// A job on a machine where the program was never set up, or whose database
// or server is not there: one line and exit code 1, and nothing made on the
// way, so no empty list gets published.
class ExportWithoutSetupTest : public FrameFixture {};

TEST_F(ExportWithoutSetupTest, FailsWithoutMakingAnything)
{
    const QString home = tempPath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    // A list from an earlier run is already in place and must survive each failure unchanged.
    const QString output = tempPath(QStringLiteral("ut/varer.csv"));
    writeFile(output, "den forrige listen\n");
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Its number is read before close(), because
    // serverPort() gives 0 once the socket no longer listens.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray nobodyListens = "x@127.0.0.1:" + QByteArray::number(probe.serverPort());
    probe.close();
    // Without the variable this is empty, and the settings of the last case then end in a bare
    // Net_Servernavn= line, which the loop uses to pass over it.
    const QByteArray server = qgetenv("UTTAK_TEST_PG");
    // The escape \xc5 is a single byte and stops before the p, which is no hex digit.
    const QByteArray autologon = "[STANDARD]\r\nautologon=1\r\nDatabase_Varer_\xc5pnes=1\r\n";
    const QByteArray onServer = autologon + "Net_Protokoll=TCP/IP\r\nNet_Servernavn=";

    const struct {
        const char* what;
        QString home;        // null: as the test runs
        bool appData;        // APPDATA set to the test's empty one, or unset
        QByteArray settings; // the test's SKARVONA.INI; empty: none
        QByteArray aliases;  // the test's ALIASER.INI; empty: none
        QStringList args;
        QString says;
    } cases[] = {
        {"HOME empty, no APPDATA", QLatin1String(""), false, {}, {}, {},
         QStringLiteral("finner ikke innstillingsfilen /.local/share/Skarvona/etc/SKARVONA.INI (verken APPDATA eller HOME er satt)")},
        {"HOME an empty folder, no APPDATA", home, false, {}, {}, {},
         QStringLiteral("finner ikke innstillingsfilen ") + home + QStringLiteral("/.local/share/Skarvona/etc/SKARVONA.INI")},
        {"APPDATA without settings", {}, true, {}, {}, {},
         QStringLiteral("finner ikke innstillingsfilen ") + dataRoot() + QStringLiteral("etc/SKARVONA.INI")},
        {"an alias folder without a database", {}, true, autologon,
         "[ALIASER]\r\nTindravik=" + dataRoot().toLocal8Bit() + "data/ff2\r\n", {},
         QStringLiteral("Databasen finnes ikke: Tindravik")},
        {"no alias", {}, true, autologon, {}, {}, QStringLiteral("Databasen finnes ikke: Tindravik")},
        {"a server nothing listens on", {}, true, onServer + nobodyListens + "\r\n", {},
         {QStringLiteral("--user"), QStringLiteral("uttak")}, QStringLiteral("kan ikke koble til databasen: Finner ikke server")},
        {"a server that refuses the login", {}, true, onServer + server + "\r\n", {},
         {QStringLiteral("--user"), QStringLiteral("ingen_slik_bruker")}, QStringLiteral("ingen_slik_bruker")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused login is the test server's.
        if (c.settings.endsWith("Net_Servernavn=\r\n")) {
            // GTEST_SKIP would end the whole test, so the case is reported by hand and the loop
            // goes on.
            std::printf("[ SKIPPED  ] %s: no test server\n", c.what);
            continue;
        }
        // Each case starts without a data root, so settings from the one before cannot help it
        // along.
        QDir(dataRoot()).removeRecursively();
        if (!c.settings.isEmpty())
            writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), c.settings);
        if (!c.aliases.isEmpty()) {
            writeFile(dataRoot() + QStringLiteral("etc/ALIASER.INI"), c.aliases);
            ASSERT_TRUE(QDir().mkpath(dataRoot() + QStringLiteral("data/ff2")));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Null and empty differ here: null leaves HOME as inherited, while the empty string of the
        // first case really sets HOME to nothing.
        if (!c.home.isNull())
            env.insert(QStringLiteral("HOME"), c.home);
        if (c.appData)
            env.insert(QStringLiteral("APPDATA"), appData());
        else
            env.remove(QStringLiteral("APPDATA"));
        // The whole test folder (data root, home, the output) and the root's own data folder.
        const auto before = entries(tempPath({}), QDir::AllEntries | QDir::Hidden);
        // With HOME empty the settings path starts at /.local, so that is where stray files would
        // land. If the folder is missing, both snapshots are empty and still compare equal.
        const auto rootBefore = entries(QStringLiteral("/.local"), QDir::AllEntries | QDir::Hidden);
        const ProgramRun r = runUttak(QStringList{QStringLiteral("--export"), QStringLiteral("price-csv"), QStringLiteral("--output"), output}
                                   + c.args,
                               env, workFolder());
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, QByteArray());
        EXPECT_TRUE(r.err.startsWith("uttak: ")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(r.err).contains(c.says)) << r.err.toStdString();
        // The snapshot was taken after the case's own files were written, so any difference comes
        // from the program.
        EXPECT_EQ(entries(tempPath({}), QDir::AllEntries | QDir::Hidden), before);
        EXPECT_EQ(entries(QStringLiteral("/.local"), QDir::AllEntries | QDir::Hidden), rootBefore);
        EXPECT_EQ(readFile(output), QByteArray("den forrige listen\n"));
    }
}

} // namespace
