/*
 * Drives TDataFiler through whole starts against a settings file written for the test, and checks
 * what is left behind: log messages, progress steps, open tables, exit code and files on disk.
 * start() writes the settings, runs EnvironmentStartup() and builds the engine and the module, but
 * leaves DataFilerCreate() to the test, which can first prepare aliases or answers to modal
 * windows. The log is read back through logged() and the status steps through progress(). The
 * tests that need a real server take its name from the environment variable UTTAK_TEST_PG and are
 * skipped without it.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/core/IniDocument.h"
#include "app/dialogs/Prosess.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/textfil.h"
#include "data/bruker.h"
#include "data/datafile.h"
#include "data/engine/backends/SqliteBackend.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <limits>

namespace {

// The data module's start: login decision, connection, alias and groups.
class DataFilerTest : public FrameFixture {
protected:
    // The settings land under the [STANDARD] header, so a caller passes plain key=value lines,
    // each ended with \r\n. Arguments given here replace the default, so -autologon has to be
    // repeated where the login window should stay away.
    void start(const QByteArray& settings, const QStringList& args = {QStringLiteral("-autologon")})
    {
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), "[STANDARD]\r\nLogToFile=1\r\n" + settings);
        EnvironmentStartup(args);
        engine = std::make_unique<Engine>();
        module = std::make_unique<TDataFiler>(*engine);
        // Set before the caller runs DataFilerCreate(), so the steps of the start itself are
        // collected too.
        StatusWindows().trace = [this](const QString& step) { status << step; };
    }
    void TearDown() override
    {
        // The module was built on a reference to the engine, so it goes first, and both go before
        // the base class takes the frame down.
        module.reset();
        engine.reset();
        FrameFixture::TearDown();
    }
    // Log messages without their time stamps, those beginning with prefix.
    QStringList logged(const QString& prefix) const
    {
        // section() from field 2 drops the first two space-separated parts of a line, so "date
        // time FF: Serv=x" becomes "FF: Serv=x". A line with fewer than three parts gives an empty
        // text and matches no real prefix.
        QStringList out;
        for (const QString& line : cp1252Lines())
            if (const QString m = line.section(QLatin1Char(' '), 2); m.startsWith(prefix))
                out << m;
        return out;
    }
    // A log that cannot be opened gives an empty list, so logged() then finds nothing instead of
    // failing by itself.
    QStringList cp1252Lines() const
    {
        QFile f(Log().fileName);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Latin-1 and code page 1252 differ only in the bytes 0x80 to 0x9F, so the Norwegian
        // letters come out right.
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        // Text that ends in \r\n splits into one empty entry too many, which goes here together
        // with blank lines.
        lines.removeAll(QString());
        return lines;
    }
    // The prefix "progress:" is nine characters long, so mid(9) turns "progress:30" into "30".
    // Other steps are passed over and the order is kept.
    QStringList progress() const
    {
        QStringList out;
        for (const QString& s : status)
            if (s.startsWith(QStringLiteral("progress:")))
                out << s.mid(9);
        return out;
    }
    // Declared before module because members are destroyed in reverse order: the engine outlives
    // the module even where TearDown() has not reset them.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TDataFiler> module;
    // Grows through the whole test and is not cleared by start(), so a test that looks at a later
    // phase clears it first.
    QStringList status;
};

// Only the value 1 enables a group here: Prosjekt is set to 2 and stays closed, just like the
// groups with no setting.
TEST_F(DataFilerTest, AutologonConnectsCreatesTheAliasAndOpensTheEnabledGroups)
{
    // The escape \xc5 is the single byte of the letter Å. It ends before the p because p is no
    // hexadecimal digit; a letter from a to f in that place would be taken into the escape.
    start("Database_Varer_\xc5pnes=1\r\nDatabase_Firma_\xc5pnes=1\r\nDatabase_Personal_\xc5pnes=1\r\n"
          "Database_Prosjekt_\xc5pnes=2\r\n");
    module->DataFilerCreate();
    const QString user = CurrentUser();
    // The whole list is compared, so an extra, missing or swapped message fails. The engine is
    // made inactive before server name, protocol and user are set, made active after them, and the
    // alias is created only once the session is up.
    EXPECT_EQ(logged(QStringLiteral("FF:")),
              (QStringList{"FF: Klargjør tilkobling til databaseserver", "FF: Serv=ff_server",
                           "FF: VestkorrEngine.Active=False", "FF: VestkorrEngine.ServerName=ff_server",
                           "FF: VestkorrEngine.Protocol=", "FF: VestkorrEngine.UserName=" + user,
                           "FF: VestkorrEngine.Active=True", "FF: ServerSession.Active=True",
                           "FF: Opprettet Alias:Tindravik"}));
    EXPECT_TRUE(QFileInfo::exists(dataRoot() + QStringLiteral("data/ff2/tabeller.sqlite")));
    // The bar runs twice: from 10 to 100, then from 4 to 100 in uneven steps, with the last value
    // repeated and a 0 at the end.
    EXPECT_EQ(progress(), (QStringList{"10", "30", "50", "70", "100", "4", "8", "24", "28", "32", "36", "40", "48",
                                       "52", "60", "72", "80", "100", "100", "0"}));
    for (const char* open : {"VareTable", "VareRegister", "VareTable2", "ButikkTable", "InnkjopTable",
                             "KalkulerVaretable", "FirmaTable", "KontaktTable", "PersonTable"})
        EXPECT_TRUE(module->table(QLatin1String(open))->isOpen()) << open;
    for (const char* closed : {"ProsjektTable", "SystemTable", "TidTable", "Utstyrtable", "KabelTable", "OrdreTable"})
        EXPECT_FALSE(module->table(QLatin1String(closed))->isOpen()) << closed;
    EXPECT_TRUE(module->table(QStringLiteral("PersonTable"))->readOnly) << "Ansatt is always read-only";
    EXPECT_EQ(module->table(QStringLiteral("VareTable"))->databaseName, QStringLiteral("Tindravik"));
    // The prefix ends after "av ", so the rest of the message is left out of the comparison. A
    // count of one also rules out that the opening is logged twice.
    EXPECT_TRUE(logged(QStringLiteral("DB: Tindravik:VAREUTAK åpnes av ")).size() == 1);

    module->CloseAllFiles();
    EXPECT_FALSE(module->table(QStringLiteral("VareTable"))->isOpen());
    EXPECT_EQ(logged(QStringLiteral("DB: Tindravik:VAREUTAK lukkes av ")).size(), 1);
}

// Every table opened asks the embedded engine for its alias's folder: the
// alias list is read from its file once a start, and again only once another
// program changed it.
TEST_F(DataFilerTest, AStartReadsTheAliasListOnce)
{
    // Ten groups are enabled so that many tables ask for the folder. If each opening read the list
    // again, the count below would rise well above 1.
    QByteArray all;
    for (const char* group : {"Personal", "Utstyr", "Timer", "Dokument", "Varer", "Firma", "Regnskap", "Reise",
                              "Prosjekt", "Salg"})
        all += QByteArray("Database_") + group + "_\xc5pnes=1\r\n";
    start(all);
    module->DataFilerCreate();
    // Without an open table a count of 1 would say little about reuse, so the test stops here if
    // the groups did not open.
    ASSERT_TRUE(module->table(QStringLiteral("TilbudVareTable"))->isOpen());
    // static_cast checks nothing: it relies on these settings naming no server protocol, which
    // leaves the engine on its SQLite backend.
    auto* backend = static_cast<SqliteBackend*>(engine->backend());
    EXPECT_EQ(backend->aliasListReads(), 1);

    // The list is loaded, extended and saved past the engine, as another program would do it.
    // Loading it first keeps the entries already there.
    IniDocument list = IniDocument::load(DataRoot() + QStringLiteral("etc/ALIASER.INI"));
    list.setValue(QStringLiteral("ALIASER"), QStringLiteral("Annen"), dataRoot() + QStringLiteral("annen"));
    ASSERT_EQ(list.save(DataRoot() + QStringLiteral("etc/ALIASER.INI")), IniDocument::SaveResult::Written);
    // This question makes the backend notice the changed file. The answer shows that the new
    // content is used, and the count shows that it took just one more read.
    EXPECT_TRUE(module->Serversession.isAlias(QStringLiteral("Annen")));
    EXPECT_EQ(backend->aliasListReads(), 2);
}

// A fresh install lists the alias of its register, so the selector and the
// register list dialog are not empty; a list ever saved is left alone.
TEST_F(DataFilerTest, TheFirstStartListsTheRegistersAliasAsRegisterZero)
{
    // zero and three are the values expected in Varer_databaseTekst_0 and _3 after the start. What
    // matters is whether the list has a key, not whether the key has a value:
    // "Varer_databaseTekst_0=" stays empty, while settings without such a key get Tindravik. A
    // register folder naming an alias that does not exist is not listed either.
    const struct {
        const char* what;
        QByteArray settings;
        QString zero, three;
    } cases[] = {
        // A fresh install opens the register only when its window opens.
        {"fresh", "", QStringLiteral("Tindravik"), QString()},
        {"fresh, the register opened at start", "Database_Varer_\xc5pnes=1\r\n", QStringLiteral("Tindravik"), QString()},
        {"a register on an alias that is not there", "Database_Vareregister_Mappe=Borte\r\n", QString(), QString()},
        {"a list with entries", "Varer_databaseTekst_3=Andre\r\n", QString(), QStringLiteral("Andre")},
        {"a list emptied on purpose", "Varer_databaseTekst_0=\r\n", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a start of its own: the module goes before its engine, and both before the
        // frame is reset and new settings are written.
        module.reset();
        engine.reset();
        ResetFrame();
        start(c.settings);
        module->DataFilerCreate();
        EXPECT_EQ(ReadIniString(ini::VarerDatabaseTekst(0)), c.zero);
        EXPECT_EQ(ReadIniString(ini::VarerDatabaseTekst(3)), c.three);
        // On disk at once, not only at the end of the run.
        const QByteArray ini = readFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"));
        // The text looked for is fixed, which works because Tindravik is the only name a case
        // expects in slot 0. A case with another name there needs this check changed too.
        EXPECT_EQ(ini.contains("Varer_databaseTekst_0=Tindravik"), !c.zero.isEmpty());
    }
}

// No alias is called Borte, so both tables of the Firma group fail. Each logs its own message with
// the reason in brackets, and the Varer group opens all the same.
TEST_F(DataFilerTest, AGroupOnAMissingAliasIsLoggedAndTheRestOpens)
{
    start("Database_Varer_\xc5pnes=1\r\nDatabase_Firma_\xc5pnes=1\r\nDatabase_Firma_Mappe=Borte\r\n");
    module->DataFilerCreate();
    EXPECT_EQ(logged(QStringLiteral("FEIL UNDER")),
              (QStringList{"FEIL UNDER ÅPNING AV TABELL! DB: Borte:Lever (Databasen finnes ikke: Borte)",
                           "FEIL UNDER ÅPNING AV TABELL! DB: Borte:Kontakt (Databasen finnes ikke: Borte)"}));
    EXPECT_TRUE(module->table(QStringLiteral("VareTable"))->isOpen());
    EXPECT_FALSE(module->table(QStringLiteral("FirmaTable"))->isOpen());
    EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << "no error window while opening all";
}

// Covers two rules of the connection: a server given as an argument wins over the settings, and an
// alias already there is not made again, even if it is written in other letter case.
TEST_F(DataFilerTest, ExistingAliasAndServerArguments)
{
    // Arguments are counted from 1, so the two with an @ are numbers 2 and 4. The server goes from
    // hoved to the one in argument 2 and then to the one in argument 4, and the last is used.
    start("Net_Servernavn=hoved\r\n",
          {QStringLiteral("-autologon"), QStringLiteral("a@10.0.0.1"), QStringLiteral("x"), QStringLiteral("b@10.0.0.2")});
    // A second engine on the same alias file plants the alias before the module connects.
    // TINDRAVIK has to be found as Tindravik, so the lookup must not depend on case.
    Engine probe;
    probe.aliasFile = DataRoot() + QStringLiteral("etc/ALIASER.INI");
    QString err;
    ASSERT_TRUE(probe.setActive(true, &err));
    ASSERT_TRUE(probe.backend()->addAlias(QStringLiteral("TINDRAVIK"), tempPath(QStringLiteral("annen")), &err));
    module->DataFilerCreate();
    const QStringList ff = logged(QStringLiteral("FF:"));
    EXPECT_TRUE(ff.contains(QStringLiteral("FF: Serv=hoved")));
    EXPECT_TRUE(ff.contains(QStringLiteral("FF: ParamStr(2) Serv=a@10.0.0.1")));
    EXPECT_TRUE(ff.contains(QStringLiteral("FF: ParamStr(4) Serv=b@10.0.0.2")));
    EXPECT_TRUE(ff.contains(QStringLiteral("FF: VestkorrEngine.ServerName=b@10.0.0.2")));
    EXPECT_TRUE(ff.contains(QStringLiteral("FF: Tindravik eksisterer på server")));
    EXPECT_FALSE(ff.contains(QStringLiteral("FF: Opprettet Alias:Tindravik")));
}

// A protocol text that matches none of the known ones is no error: the engine falls back to single
// user and still connects.
TEST_F(DataFilerTest, ProtocolsAreTakenByExactText)
{
    start("Net_Protokoll=tcp/ip\r\n");
    module->DataFilerCreate();
    EXPECT_EQ(engine->protocol, Engine::singleUser()) << "lower case does not match";
    EXPECT_TRUE(engine->active());
}

TEST_F(DataFilerTest, AServerThatCannotBeReachedEndsWith4098)
{
    start("Net_Protokoll=TCP/IP\r\nNet_Servernavn=uttak@127.0.0.1:1\r\n");
    // The answer has to be prepared before DataFilerCreate(), which does not return until the
    // window is closed. The object returned tells afterwards whether the window came and which
    // texts it showed.
    auto window = AnswerModal(QStringLiteral("Ok"));
    QElapsedTimer clock;
    clock.start();
    module->DataFilerCreate();
    EXPECT_LT(clock.elapsed(), 8000) << "never hangs";
    EXPECT_TRUE(window->answered);
    EXPECT_TRUE(window->texts.contains(QStringLiteral("Finner ikke server")));
    EXPECT_EQ(Program().exitCode, 4098);
    EXPECT_TRUE(Program().halted);
    EXPECT_TRUE(Program().terminateRequested);
    EXPECT_TRUE(logged(QStringLiteral("FEIL NR.4098: FlashFiler")).size() == 1);
    EXPECT_FALSE(module->table(QStringLiteral("VareTable"))->isOpen());

    // Without this the exit code of the first start could satisfy the last check. IPX/SPX ends the
    // same way as the unreachable server and does not fall back to single user.
    ResetProgram();
    start("Net_Protokoll=IPX/SPX\r\n");
    auto again = AnswerModal(QStringLiteral("Ok"));
    module->DataFilerCreate();
    EXPECT_EQ(Program().exitCode, 4098);
}

TEST_F(DataFilerTest, StopOpeningAndTheIdleTimer)
{
    start("Database_Varer_\xc5pnes=1\r\nDataBase_AutoLukk=1\r\nDataBase_AutoTimerSekund=0\r\n");
    module->DataFilerCreate();
    EXPECT_FALSE(module->FileTimer.isActive()) << "0 seconds keeps the timer stopped";
    // SjekkAutoTimer() reads the setting anew, so 2 seconds become an interval of 2000 ms without
    // a new start.
    WriteIniInteger(ini::DatabaseAutoTimerSekund, 2);
    module->SjekkAutoTimer();
    EXPECT_TRUE(module->FileTimer.isActive());
    EXPECT_EQ(module->FileTimer.interval(), 2000);
    // More seconds than a timer can count in milliseconds: the longest wait it can, never a negative one.
    WriteIniInteger(ini::DatabaseAutoTimerSekund, 2147484);
    module->SjekkAutoTimer();
    EXPECT_TRUE(module->FileTimer.isActive());
    // 2147484 seconds are 2147484000 ms, 353 more than an int can hold. 2147483 seconds is the
    // largest value that still fits.
    EXPECT_EQ(module->FileTimer.interval(), std::numeric_limits<int>::max());

    Table& lines = *module->table(QStringLiteral("VareTable"));
    ASSERT_TRUE(lines.append());
    lines.fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("under arbeid"));
    // Called directly, so the test need not wait for the timer. VareTable keeps its unposted
    // record, while VareRegister, where nothing is being edited, is closed.
    module->FileTimerTimer();
    EXPECT_TRUE(lines.isOpen()) << "an edit in progress keeps its table";
    EXPECT_EQ(lines.state(), Table::State::Insert);
    EXPECT_FALSE(module->table(QStringLiteral("VareRegister"))->isOpen());

    // status still holds the steps of the start and is cleared, so that an empty list proves
    // OpenAllFiles() showed nothing. VareRegister was closed by the timer above and must stay
    // closed.
    module->StopOpening = true;
    status.clear();
    module->OpenAllFiles();
    EXPECT_EQ(status, QStringList()) << "no status window";
    EXPECT_FALSE(module->table(QStringLiteral("VareRegister"))->isOpen());
}

TEST_F(DataFilerTest, ServerEngineConnectsWithTheLogin)
{
    if (qEnvironmentVariableIsEmpty("UTTAK_TEST_PG"))
        GTEST_SKIP() << "no test server";
    const QByteArray server = qgetenv("UTTAK_TEST_PG");
    // The process id in the alias keeps test runs apart that use the same server at the same time.
    start("Net_Protokoll=TCP/IP\r\nNet_Servernavn=" + server + "\r\nDatabase_Firma_\xc5pnes=1\r\nNet_Alias=Firma_"
              + QByteArray::number(QCoreApplication::applicationPid()) + "\r\n",
          {QStringLiteral("-autologon"), QStringLiteral("--user"), QStringLiteral("postgres")});
    // The module makes no alias on a server, so a separate connection adds it first. NetAlias()
    // depends on the settings, so this comes after start().
    Engine admin;
    admin.protocol = Engine::tcpIp();
    admin.serverName = QString::fromLatin1(server);
    admin.userName = QStringLiteral("postgres");
    QString err;
    ASSERT_TRUE(admin.setActive(true, &err)) << err.toStdString();
    ASSERT_TRUE(admin.backend()->addAlias(NetAlias(), QString(), &err));
    module->DataFilerCreate();
    EXPECT_FALSE(logged(QStringLiteral("FF:")).contains(QStringLiteral("FF: Opprettet Alias:Tindravik")))
        << "no alias is made on a server";
    EXPECT_TRUE(module->table(QStringLiteral("FirmaTable"))->isOpen());
    // Closed first, so that the module has no table open in the schema that is dropped below.
    module->CloseAllFiles();
    SqlConnection* c = admin.backend()->connection(NetAlias(), &err);
    ASSERT_NE(c, nullptr);
    // On the server an alias is a schema with its name in lower case. A quoted name is matched
    // exactly by PostgreSQL, hence toLower(), and CASCADE takes the tables along.
    c->exec(QStringLiteral("DROP SCHEMA \"") + NetAlias().toLower() + QStringLiteral("\" CASCADE"), {}, &err);
}

// An administrator fills the main file in; a user who logs in for the first
// time has no file of his own yet, and "&Logg på" must not empty the server.
TEST_F(DataFilerTest, FirstLoginOfANewUserKeepsTheMainFilesServer)
{
    if (qEnvironmentVariableIsEmpty("UTTAK_TEST_PG"))
        GTEST_SKIP() << "no test server";
    const QByteArray server = qgetenv("UTTAK_TEST_PG");
    // There is no -autologon here, so DataFilerCreate() opens the login window for the user named
    // in the argument.
    start("Net_Protokoll=TCP/IP\r\nNet_Servernavn=" + server + "\r\nNet_Alias=Felles\r\n",
          {QStringLiteral("-bruker:postgres")});
    const QString userFile = dataRoot() + QStringLiteral("etc/POSTGRES.INI");
    // The test is about a first login, so it means nothing if the user's file is already there.
    ASSERT_FALSE(QFileInfo::exists(userFile));
    QString shownServer, shownProtocol, shownAlias;
    // The fields are copied out while the window exists, because the form is out of reach once
    // DataFilerCreate() returns. The captured strings must therefore be declared outside the
    // callback.
    AnswerModal(QStringLiteral("&Logg på"), [&](QWidget* w) {
        auto* form = static_cast<TBrukerform*>(w);
        shownServer = form->eServer->text();
        shownProtocol = form->eProtocol->currentText();
        shownAlias = form->eAlias->text();
    });
    module->DataFilerCreate();
    EXPECT_EQ(shownServer, QString::fromLatin1(server));
    EXPECT_EQ(shownProtocol, QStringLiteral("TCP/IP"));
    EXPECT_EQ(shownAlias, QStringLiteral("Felles"));
    // The login has to leave the same three values in both files: filled in for the user, and not
    // emptied in the main file.
    for (const QString& file : {dataRoot() + QStringLiteral("etc/SKARVONA.INI"), userFile}) {
        const IniDocument doc = IniDocument::load(file);
        EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), QStringLiteral("Net_Servernavn")), QString::fromLatin1(server)) << file.toStdString();
        EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), QStringLiteral("Net_Protokoll")), QStringLiteral("TCP/IP"));
        EXPECT_EQ(doc.value(QStringLiteral("STANDARD"), QStringLiteral("Net_Alias")), QStringLiteral("Felles"));
    }
    ASSERT_TRUE(engine->active());
    EXPECT_EQ(engine->protocol, Engine::tcpIp());
    EXPECT_EQ(engine->serverName, QString::fromLatin1(server));
    // No SQLite file means that the start did not quietly use the embedded database instead of the
    // server.
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + QStringLiteral("data/ff2/tabeller.sqlite")));

    // The user's own later choice still wins over the main file.
    WriteIniString(InFile(ini::NetServernavn, SettingsFile::User), QStringLiteral("egen@127.0.0.1"));
    // A new form shows the mix of both choices: the server just written to the user's file, and
    // the alias Felles, which was not changed.
    TBrukerform again;
    again.show();
    EXPECT_EQ(again.eServer->text(), QStringLiteral("egen@127.0.0.1"));
    EXPECT_EQ(again.eAlias->text(), QStringLiteral("Felles"));
}

} // namespace
