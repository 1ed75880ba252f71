/*
 * Runs the program's start and exit against a data root and a working folder made for the test,
 * and checks what they leave on disk: the INI file, the folder tree and the log. A test first
 * writes the settings it needs, then calls EnvironmentStartup, which reads them, and where the
 * exit matters EnvironmentShutdown, which saves the INI and writes the closing log lines.
 * Environment, log and program state are shared by the process, so values needed after the
 * shutdown are copied before it. Further tests cover folder lookup, the clearing of folders, the
 * updater, the desktop shortcut and the message loop. The updater is never really run: a replaced
 * shell launcher records the call.
 */
#include "FrameFixture.h"
#include "FullDisk.h"
#include "ModalAnswer.h"
#include "app/core/IniDocument.h"
#include "app/IniStore.h"
#include "app/keys/FolderKeys.h"
#include "app/Program.h"
#include "app/Updater.h"
#include "app/kt_reg.h"
#include "app/platform/Shell.h"
#include "app/textfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class StartupTest : public FrameFixture {
protected:
    // The launcher set by StartUpdateTest holds a pointer to the fixture, so it is removed while
    // the fixture still exists.
    void TearDown() override
    {
        SetShellLauncher({});
        ResetProgram();
        FrameFixture::TearDown();
    }
    QString etc() const { return dataRoot() + QStringLiteral("etc/"); }
    // Must be called before EnvironmentStartup, which reads the file. The argument is the body of
    // the [STANDARD] section, with CRLF after each line.
    void presetIni(const QByteArray& standard)
    {
        writeFile(etc() + QStringLiteral("SKARVONA.INI"), "[STANDARD]\r\n" + standard);
    }
    // Loads the file anew on each call, so a check sees what has been saved and not just what the
    // program holds in memory.
    IniDocument iniOnDisk() const { return IniDocument::load(MainIniFile()); }
    QStringList logLines() const
    {
        // Unlike the helper of the log tests, this one drops every empty line and the timestamp:
        // "30.01.2011 14:05:09 BRUKER: KARI" gives "BRUKER: KARI".
        QStringList lines = QString::fromLatin1(readFile(Log().fileName)).split(QStringLiteral("\r\n"));
        lines.removeAll(QString());
        for (QString& l : lines)
            l = l.section(QLatin1Char(' '), 2); // drop date and time
        return lines;
    }
};

TEST_F(StartupTest, FreshMachineGetsEtcFolderTreeAndEveryFolderKey)
{
    EnvironmentStartup({});
    EXPECT_EQ(EtcFolder(), etc());
    EXPECT_EQ(MainIniFile(), etc() + QStringLiteral("SKARVONA.INI"));
    const IniDocument ini = iniOnDisk();
    // Each kind in the tree must be both a real folder and a key named after it, with a value that
    // ends in a slash. The bin and doc folders are checked apart, because they follow the program
    // and not the data root.
    for (const QString& kind : FolderTreeKinds()) {
        const QString folder = dataRoot() + KindToRelativePath(kind) + QLatin1Char('/');
        EXPECT_TRUE(QFileInfo(folder).isDir()) << kind.toStdString();
        EXPECT_EQ(ini.value(QStringLiteral("FOLDERS"), kind + QStringLiteral("_folder")), folder);
    }
    EXPECT_EQ(ini.value(QStringLiteral("FOLDERS"), QStringLiteral("bin_folder")), ProgramFolder());
    // cleanPath resolves the ".." but also strips a trailing slash, so the slash is added again.
    EXPECT_EQ(ini.value(QStringLiteral("FOLDERS"), QStringLiteral("doc_folder")),
              QDir::cleanPath(ProgramFolder() + QStringLiteral("../doc")) + QLatin1Char('/'));
    EnvironmentShutdown();
    // After the shutdown the etc folder is forgotten and the log refuses lines, so code that runs
    // later must not count on either.
    EXPECT_TRUE(EtcFolder().isEmpty());
    EXPECT_EQ(WriteLog(QStringLiteral("etter")), -1);
}

// An INI file in the working folder makes that folder the etc folder, and the choice is saved
// under etc_folder.
TEST_F(StartupTest, IniInTheWorkingFolderIsUsed)
{
    QDir().mkpath(dataRoot() + QStringLiteral("data")); // no tree creation to overwrite etc_folder
    writeFile(workFolder() + QStringLiteral("SKARVONA.INI"), "[STANDARD]\r\nNet_Alias=Lokal\r\n");
    EnvironmentStartup({});
    EXPECT_EQ(EtcFolder(), workFolder());
    EXPECT_EQ(NetAlias(), QStringLiteral("Lokal"));
    EXPECT_EQ(iniOnDisk().value(QStringLiteral("FOLDERS"), QStringLiteral("etc_folder")), workFolder());
}

TEST(CommandLine, OptionsAndTheirValues)
{
    const struct {
        QStringList args;
        bool log, verbose, install;
        const char* ip;
        const char* user;
    } cases[] = {
        {{"--debug"}, true, true, false, "", ""},
        {{"-install"}, true, true, true, "", ""},
        {{"--user", "--debug"}, true, true, false, "", "--debug"},
        {{"--user"}, false, false, false, "", ""},
        {{"-ip", "192.168.100.200.300"}, false, false, false, "192.168.100.200", ""},
        {{"-ip"}, false, false, false, "", ""},
        {{""}, false, false, false, "", ""},
        {{"--DEBUG", "-autologon", "x@y"}, false, false, false, "", ""},
        {{"--user", QString(70, QLatin1Char('u'))}, false, false, false, "", "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"},
    };
    for (const auto& c : cases) {
        // ParseCommandLine sets what it finds, so each case must start from the defaults or it
        // would inherit the switches of the case before.
        ResetEnvironment();
        ParseCommandLine(c.args);
        const QString label = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(Env().logEnabled, c.log) << label.toStdString();
        EXPECT_EQ(Env().verboseLog, c.verbose) << label.toStdString();
        EXPECT_EQ(Env().install, c.install) << label.toStdString();
        EXPECT_EQ(Env().ipOverride, QString::fromLatin1(c.ip)) << label.toStdString();
        EXPECT_EQ(Env().userOverride, QString::fromLatin1(c.user)) << label.toStdString();
        EXPECT_EQ(Env().arguments, c.args);
    }
}

// --debug turns on both switches, but the settings are applied over it: without LogToFile in the
// INI the log goes off again, while the verbose switch stays on.
TEST_F(StartupTest, LogToFileDecidesEvenOverDebug)
{
    EnvironmentStartup({QStringLiteral("--debug")});
    EXPECT_FALSE(Env().logEnabled);
    EXPECT_TRUE(Env().verboseLog);
    EnvironmentShutdown();
    EXPECT_FALSE(QFile::exists(dataRoot() + QStringLiteral("log/") + ProgramFileName() + QStringLiteral(".log")));
}

TEST_F(StartupTest, VerboseRunWritesStartAndExitLines)
{
    presetIni("LogToFile=1\r\nVerboseLogging=1\r\n");
    EnvironmentStartup({QStringLiteral("--user"), QStringLiteral("kari"), QStringLiteral("-ip"), QStringLiteral("10.0.0.7")});
    EXPECT_EQ(Log().fileName, dataRoot() + QStringLiteral("log/") + ProgramFileName() + QStringLiteral(".log"));
    WriteLog(QStringLiteral("ADVARSEL: en"));
    WriteLog(QStringLiteral("FEIL: to"));
    const QString logName = Log().fileName;
    EnvironmentShutdown();
    // logLines reads the file named in the shared log state, so the name is saved before the
    // shutdown and put back after it.
    Log().fileName = logName;
    const QStringList lines = logLines();
    // Four lines from the start, the two written here and two from the exit make at least 8. The
    // lines at the end are found by counting back from the last, so more lines in between do no
    // harm.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("START: ") + ProgramPath());
    EXPECT_EQ(lines[1], QStringLiteral("INIFIL: ") + etc() + QStringLiteral("SKARVONA.INI"));
    // The user name from the command line is logged in capitals.
    EXPECT_EQ(lines[2], QStringLiteral("BRUKER: KARI"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("LOGIN: "))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("  node: ")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" IP:10.0.0.7")));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Oppdaterer ") + etc() + QStringLiteral("SKARVONA.INI"));
    // The closing line reports the counters, here one FEIL and one ADVARSEL from the two calls
    // above.
    EXPECT_EQ(lines.last(), QStringLiteral("AVSLUTTER PROGRAM. 1 feilmeldinger og 1 advarsler"));
}

TEST_F(StartupTest, ClearedLogHoldsOneLineWhenLoggingIsOff)
{
    presetIni("ClearLogFileOnStartup=1\r\n");
    // Old content is needed to show that the clearing replaces it. LogToFile is not set, so the
    // start lines are not written and the line from ClearLog stands alone.
    writeFile(dataRoot() + QStringLiteral("log/") + ProgramFileName() + QStringLiteral(".log"), "gammelt\r\n");
    EnvironmentStartup({});
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("LOGGFIL TØMT (TextFile.ClearLog).")});
}

TEST_F(StartupTest, ReadOnlyMainIniIsNotWrittenAtExit)
{
    presetIni("LogToFile=1\r\nVerboseLogging=1\r\n");
    const QString ini = etc() + QStringLiteral("SKARVONA.INI");
    const QByteArray before = readFile(ini);
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadGroup);
    EnvironmentStartup({});
    // Changes a key in memory, so that there is something to save at exit; otherwise an unchanged
    // file would prove nothing.
    WriteIniString(StandardKey(QStringLiteral("Endret")), QStringLiteral("1"));
    const QString logName = Log().fileName;
    EnvironmentShutdown();
    Log().fileName = logName;
    EXPECT_EQ(readFile(ini), before);
    const QStringList lines = logLines();
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("ADVARSEL: ") + ini + QStringLiteral(" er skrivebeskyttet og vil ikke bli lagret."));
    // The notice about the write-protected file begins with "ADVARSEL: " and is itself counted,
    // which is why one warning is reported.
    EXPECT_EQ(lines.last(), QStringLiteral("AVSLUTTER PROGRAM. 0 feilmeldinger og 1 advarsler"));
}

TEST_F(StartupTest, FailedExitWriteIsLoggedAndLeavesTheOldFile)
{
    presetIni("LogToFile=1\r\n");
    EnvironmentStartup({});
    // Read after the start, because the start itself writes folder keys to the file.
    const QByteArray before = readFile(MainIniFile());
    WriteIniString(StandardKey(QStringLiteral("Stor")), QString(200000, QLatin1Char('z')));
    const QString logName = Log().fileName;

    const QString ini = MainIniFile();
    // The 200000 characters set above make the new content large, and the disk is full only while
    // the shutdown runs. The old file must come through byte for byte, and the failure must still
    // reach the log as its last line.
    OnAFullDisk([] { EnvironmentShutdown(); });

    EXPECT_EQ(readFile(ini), before);
    Log().fileName = logName;
    EXPECT_EQ(logLines().last(), QStringLiteral("INI-CRASH i KT_REG.PAS"));
}

TEST_F(StartupTest, FolderResolution)
{
    EnvironmentStartup({});

    const QString outside = tempPath(QStringLiteral("ute/tmp/"));
    // The path is given without a slash at the end and comes back with one.
    SetFolderPath(QStringLiteral("tmp"), tempPath(QStringLiteral("ute/tmp")));
    EXPECT_EQ(skarvonapath(QStringLiteral("tmp")), outside);
    EXPECT_FALSE(QFileInfo::exists(outside)) << "a folder outside the data root is never created";

    // A subfolder may be named with a backslash. Its path gets forward slashes, and inside the
    // data root it is created on lookup and saved at once, under a key that keeps the backslash.
    EXPECT_EQ(skarvonapath(QStringLiteral("data\\kunder")), dataRoot() + QStringLiteral("data/kunder/"));
    EXPECT_TRUE(QFileInfo(dataRoot() + QStringLiteral("data/kunder")).isDir());
    EXPECT_EQ(iniOnDisk().value(QStringLiteral("FOLDERS"), QStringLiteral("data\\kunder_folder")),
              dataRoot() + QStringLiteral("data/kunder/"));
    EXPECT_EQ(skarvonapath(QString()), dataRoot());

    // An empty path is a setting of its own: the key exists with an empty value, which IniHasKey
    // tells apart from a key that is not there.
    SetFolderPath(QStringLiteral("sync"), QString());
    EXPECT_EQ(ReadIniString(ini::Folder(QStringLiteral("sync"))), QString());
    EXPECT_TRUE(IniHasKey(ini::Folder(QStringLiteral("sync"))));
}

TEST_F(StartupTest, FileNamesAfterTheProgram)
{
    EnvironmentStartup({});
    // The extension is removed if there is one, so "uttak.exe" and "uttak" lead to the same names.
    Env().programPath = QStringLiteral("/opt/skarvona/uttak.exe");
    EXPECT_EQ(StdTextFileName(), EtcFolder() + QStringLiteral("uttak.TXT"));
    Env().programPath = QStringLiteral("/opt/skarvona/uttak");
    EXPECT_EQ(StdTextFileName(), EtcFolder() + QStringLiteral("uttak.TXT"));
    EXPECT_EQ(LogFileName(), dataRoot() + QStringLiteral("log/uttak.log"));
}

TEST_F(StartupTest, MissingLogFolderFallsBackToTheDefault)
{
    EnvironmentStartup({});
    // The folder set here does not exist and lies outside the data root, so the log goes to the
    // default folder instead.
    SetFolderPath(QStringLiteral("log"), tempPath(QStringLiteral("borte/log")));
    EXPECT_EQ(LogFolder(), dataRoot() + QStringLiteral("log/"));
}

// The tree holds the awkward cases: a hidden file, a nested folder, a read-only file and a link to
// a folder elsewhere. The link itself must go, but the clearing must not follow it and delete
// viktig.txt.
TEST_F(StartupTest, ClearFolderEmptiesTheTreeButKeepsTheTopAndLinkTargets)
{
    EnvironmentStartup({});
    const QString top = workFolder() + QStringLiteral("abcdef/");
    writeFile(top + QStringLiteral("a.txt"), "a");
    writeFile(top + QStringLiteral(".skjult"), "h");
    writeFile(top + QStringLiteral("under/dypere/b.txt"), "b");
    writeFile(top + QStringLiteral("laast.txt"), "r");
    QFile::setPermissions(top + QStringLiteral("laast.txt"), QFile::ReadOwner);
    const QString outside = tempPath(QStringLiteral("behold/viktig.txt"));
    writeFile(outside, "x");
    QFile::link(tempPath(QStringLiteral("behold")), top + QStringLiteral("lenke"));

    // ClearFolder is given a bare name, which counts from the current folder. "abcdef" with its
    // separator is 7 characters, just over the limit; "abcde" with its separator is 6 and is left
    // alone.
    QDir::setCurrent(workFolder());
    ClearFolder(QStringLiteral("abcdef"));
    EXPECT_TRUE(QFileInfo(top).isDir());
    // Hidden entries must be asked for, or a leftover .skjult would not show in the list.
    EXPECT_EQ(QDir(top).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList());
    EXPECT_TRUE(QFile::exists(outside));

    // Six characters or fewer after the separator is added: nothing happens.
    for (const char* name : {"ab", "abcde"}) {
        writeFile(workFolder() + QString::fromLatin1(name) + QStringLiteral("/f"), "f");
        ClearFolder(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::exists(workFolder() + QString::fromLatin1(name) + QStringLiteral("/f"))) << name;
    }
}

TEST_F(StartupTest, TemporaryFilesAreClearedOnlyInTempLookingFolders)
{
    EnvironmentStartup({});
    const QString tmp = dataRoot() + QStringLiteral("tmp/");
    writeFile(tmp + QStringLiteral("gammel.tmp"), "x");
    // Relative, so that no "tmp" of the test's own folder shows in the name.
    const QString keep = QStringLiteral("Databehold/");
    writeFile(workFolder() + keep + QStringLiteral("behold.txt"), "x");
    const QString temp = tempPath(QStringLiteral("Temp"));
    writeFile(temp + QStringLiteral("/sys.tmp"), "x");
    qputenv("TEMP", temp.toLocal8Bit());

    // With false only the program's own tmp folder is cleared; with true the folder named by TEMP
    // is cleared too.
    DeleteTempFiles(false);
    EXPECT_FALSE(QFile::exists(tmp + QStringLiteral("gammel.tmp")));
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/sys.tmp")));

    // A tmp setting that points at a folder with an ordinary name must not cost the user its
    // files, even in the call that clears the TEMP folder.
    SetFolderPath(QStringLiteral("tmp"), keep);
    DeleteTempFiles(true);
    EXPECT_TRUE(QFile::exists(workFolder() + keep + QStringLiteral("behold.txt")));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/sys.tmp")));
    // The variable belongs to the process and would otherwise still name this test's folder in the
    // tests that follow.
    qunsetenv("TEMP");
}

// The updater of a program in "mine program/", as an installation leaves it.
class StartUpdateTest : public StartupTest {
protected:
    // The start runs before the fields are changed, since it decides from the settings whether to
    // log. The launcher reads launches at the time of the call, so a test can make it fail later.
    void SetUp() override
    {
        StartupTest::SetUp();
        EnvironmentStartup({});
        Env().logEnabled = true;
        Env().programPath = programFolder() + QStringLiteral("uttak");
        SetShellLauncher([this](const QString& f, const QString& p, const QString& d) {
            calls.push_back({f, p, d});
            return launches;
        });
        install(programFolder());
    }
    QString programFolder() const { return workFolder() + QStringLiteral("mine program/"); }
    QString updater() const { return programFolder() + UpdaterFileName(); }
    // A fresh updater in folder, writable by its owner only.
    void install(const QString& folder)
    {
        const QString file = folder + UpdaterFileName();
        // Removed first, because a case may have left a link here, and writing through it would
        // change the target, or a file with another owner or mode.
        QFile::remove(file);
        writeFile(file, "#!/bin/sh\n");
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0755), 0);
        // The modes are set outright, so the result does not depend on the umask. The rest returns
        // the recorded calls, the launch result, the request to terminate and the log to a clean
        // start, which lets one test run many cases.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        calls.clear();
        launches = true;
        Program().terminateRequested = false;
        QFile::remove(Log().fileName);
    }
    struct Call {
        QString file, parameters, folder;
    };
    std::vector<Call> calls;
    bool launches = true;
};

TEST_F(StartUpdateTest, RunsTheUpdaterOfTheProgramsOwnFolderAndEndsTheProgram)
{
    // A bin folder from the settings is no place to run programs from.
    const QString other = tempPath(QStringLiteral("annenbin/"));
    install(other);
    // The folder in the settings holds an equally good updater, so only the choice of folder can
    // explain which one is run.
    SetFolderPath(QStringLiteral("bin"), other);

    EXPECT_TRUE(StartUpdate());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, updater());
    // The program path goes in quotes because it may hold spaces, as "mine program/" does here.
    EXPECT_EQ(calls[0].parameters, QLatin1Char('"') + ProgramPath() + QLatin1Char('"'));
    EXPECT_EQ(calls[0].folder, programFolder());
    EXPECT_TRUE(Program().terminateRequested);
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("Starter oppdatering av programmet..."),
                                       QStringLiteral("Avslutter ") + ProgramPath() +
                                           QStringLiteral(" for å oppdatere i fra internett.")}));
}

TEST_F(StartUpdateTest, AnUpdaterThatIsMissingOrOpenToOthersIsNotRunAndTheProgramGoesOn)
{
    const QByteArray file = QFile::encodeName(updater());
    const QByteArray folder = QFile::encodeName(programFolder());
    const QString real = tempPath(QStringLiteral("ekte-oppdater"));
    // Each case damages a fresh installation in one way and gives the words expected in the box
    // and in the log. A file or folder that others can write to is refused, and so is a link, even
    // to a proper updater. Only the last case gets as far as the launcher.
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* told; // part of the message
        const char* logged;
        bool tried = false; // the launch was tried
    } cases[] = {
        {"missing", [&] { QFile::remove(updater()); }, "er ikke installert", "ADVARSEL: fant ikke"},
        {"group may write it", [&] { ::chmod(file.constData(), 0775); }, "kan endres av andre brukere",
         "FEIL: starter ikke"},
        {"others may write the folder", [&] { ::chmod(folder.constData(), 0757); },
         "som kan endres av andre brukere", "FEIL: starter ikke"},
        {"a link",
         [&] {
             QFile::remove(real);
             QFile::rename(updater(), real);
             QFile::link(real, updater());
         },
         "er ikke en vanlig fil", "FEIL: starter ikke"},
        {"not executable", [&] { ::chmod(file.constData(), 0644); }, "kan ikke kjøres", "FEIL: starter ikke"},
        {"another owner", [&] { EXPECT_EQ(::chown(file.constData(), 65534, 65534), 0); },
         "eies av en annen bruker", "FEIL: starter ikke"},
        {"the launch fails", [&] { launches = false; }, "Kan ikke starte", "FEIL: kan ikke starte", true},
    };
    for (const auto& c : cases) {
        // Only root can give a file away.
        if (std::string_view(c.what) == "another owner" && ::geteuid() != 0)
            continue;
        // The order matters: a fresh installation, then the damage, then the prepared answer, and
        // only then the call.
        install(programFolder());
        c.spoil();
        auto seen = AnswerModal(QStringLiteral("Ok"));
        EXPECT_FALSE(StartUpdate()) << c.what;
        EXPECT_TRUE(seen->answered) << c.what;
        EXPECT_TRUE(seen->texts.join(' ').contains(QString::fromUtf8(c.told)))
            << c.what << ": " << seen->texts.join(' ').toStdString();
        EXPECT_TRUE(logLines().join('\n').contains(QString::fromUtf8(c.logged))) << c.what;
        EXPECT_FALSE(Program().terminateRequested) << c.what;
        // A refused updater must never reach the launcher; when the launch itself fails, it was
        // tried exactly once.
        EXPECT_EQ(calls.size(), c.tried ? 1u : 0u) << c.what;
    }
}

TEST_F(StartupTest, DesktopShortcutIsAnInternetShortcutFile)
{
    EnvironmentStartup({});
    qputenv("USERPROFILE", tempPath(QStringLiteral("profil")).toLocal8Bit());
    Env().programPath = QStringLiteral("/opt/skarvona/uttak");
    ASSERT_TRUE(CreateDesktopShortcut());
    // The shortcut is named after the program. URL holds the path as a file address, IconFile the
    // plain path, and an empty line ends the file.
    EXPECT_EQ(readFile(tempPath(QStringLiteral("profil/Skrivebord/uttak.URL"))),
              QByteArray("[InternetShortcut]\r\nURL=file:///opt/skarvona/uttak\r\nIconIndex=0\r\n"
                         "IconFile=/opt/skarvona/uttak\r\n\r\n"));
}

TEST_F(StartupTest, MessageLoopEndsWithTheMainWindowOrOnSignal)
{
    RunMessageLoop(nullptr); // no main window: returns at once

    // Must come before the raise further down: without a handler SIGTERM would end the whole test
    // process.
    InstallTerminationSignals();
    QWidget window;
    QTimer::singleShot(50, &window, &QWidget::close);
    RunMessageLoop(&window);
    EXPECT_FALSE(window.isVisible());

    QWidget second;
    // Raised from a timer, so that the signal arrives while the loop is running. The loop must
    // then return and leave the request to terminate set.
    QTimer::singleShot(50, [] { ::raise(SIGTERM); });
    RunMessageLoop(&second);
    EXPECT_TRUE(Program().terminateRequested);

    QWidget third;
    // The request from the signal is still set, so the loop returns without leaving the window on
    // the screen, though nothing closes it here.
    RunMessageLoop(&third); // asked to terminate already
    EXPECT_FALSE(third.isVisible());
}

} // namespace
