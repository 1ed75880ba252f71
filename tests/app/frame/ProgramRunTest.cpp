/*
 * Starts the built program as a separate process and judges it from outside: by its exit code, its
 * INI file, its log and the folders it leaves. Each test writes the settings it needs, starts the
 * program with its data folder inside the test's own tree, and reads the files after it has ended.
 * Since the main window would stay open for good, the program is ended with SIGTERM once /proc
 * shows that it handles that signal. One test runs the program as another user when the tests run
 * as root, and one waits for an error window before ending it.
 */
#include "FrameFixture.h"
#include "app/core/IniDocument.h"
#include "app/kt_reg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

// The program process at or below pid (runuser starts it as a child).
qint64 programProcess(qint64 pid)
{
    // The kernel ends comm with a newline, hence the trim before comparing.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "uttak")
        return pid;
    // This lists the children of the process's main thread, separated by spaces; the space at the
    // end gives an empty piece, which is skipped. The search goes depth first and stops at the
    // first match.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                if (const qint64 found = programProcess(child.trimmed().toLongLong()))
                    return found;
    // Zero stands for not found, also when the process has gone and its /proc files cannot be
    // opened.
    return 0;
}

// True once the program catches SIGTERM, so asking it to end runs its shutdown.
bool catchesTerm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // SigCgt is a hexadecimal mask where signal n has bit n-1. SIGTERM is 15, so bit 14 is tested:
    // a mask of 4000 gives true.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Runs the real program binary the way a user starts it.
class ProgramRunTest : public FrameFixture {
protected:
    QString binary() const { return QStringLiteral(UTTAK_BINARY); }

    // APPDATA moves the program's data into the test's tree, and the offscreen platform lets it
    // open windows without a display. The working folder matters too, as an INI file lying there
    // is picked up.
    void prepare(QProcess& p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), appData());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workFolder());
    }

    // Gives the program's exit code, or -1 if it died from a signal. A program that ends by itself
    // before it handles SIGTERM is not signalled, and its own code is returned.
    int run(const QStringList& args, const QString& asUser = QString())
    {
        QProcess p;
        prepare(p);
        if (asUser.isEmpty()) {
            p.start(binary(), args);
        } else {
            // A copy the other user can reach, wherever the build folder lies.
            const QString copy = tempPath(QStringLiteral("bin/uttak"));
            // QFile::copy() makes no folders, so the one for the copy must exist first.
            QDir().mkpath(QFileInfo(copy).absolutePath());
            QFile::copy(binary(), copy);
            // Qt's permission flags take one hex digit each for owner, user, group and other.
            // 0x7755 therefore lets others read and enter, but not write.
            QFile::setPermissions(QFileInfo(copy).absolutePath(), QFileDevice::Permissions(0x7755));
            QFile::setPermissions(copy, QFileDevice::Permissions(0x7755));
            // The variables are given again through env, so that they reach the program whatever
            // runuser does with the environment.
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), asUser, QStringLiteral("--"),
                                                           QStringLiteral("env"), QStringLiteral("APPDATA=") + appData(),
                                                           QStringLiteral("QT_QPA_PLATFORM=offscreen"), copy}
                                                   + args);
        }
        // The main window stays until someone ends the program: as soon as it
        // listens, it is asked to end, as the system does at log-off.
        QDeadlineTimer deadline(20000);
        qint64 program = 0;
        // Being found is not enough: a SIGTERM sent before the handler is in place would kill the
        // program without its shutdown. The search is repeated each round because runuser needs a
        // moment to start its child.
        while (!deadline.hasExpired() && p.state() != QProcess::NotRunning
               && !((program = programProcess(p.processId())) && catchesTerm(program)))
            QThread::msleep(10);
        // The guard matters, since kill() with process 0 would signal the test's whole process
        // group.
        if (program)
            ::kill(pid_t(program), SIGTERM);
        EXPECT_TRUE(p.waitForFinished(30000));
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString logFile() const { return dataRoot() + QStringLiteral("log/uttak.log"); }
};

TEST_F(ProgramRunTest, FreshStartCreatesTheTreeAndRecordsEveryFolder)
{
    ASSERT_FALSE(binary().isEmpty());
    ASSERT_EQ(run({QStringLiteral("-autologon")}), 0);
    const IniDocument ini = IniDocument::load(dataRoot() + QStringLiteral("etc/SKARVONA.INI"));
    for (const QString& kind : FolderTreeKinds()) {
        EXPECT_TRUE(QFileInfo(dataRoot() + KindToRelativePath(kind)).isDir()) << kind.toStdString();
        EXPECT_FALSE(ini.value(QStringLiteral("FOLDERS"), kind + QStringLiteral("_folder")).isEmpty());
    }
    // The program's own folder is recorded as it is; unlike the folders above it does not lie
    // under the data root.
    EXPECT_EQ(ini.value(QStringLiteral("FOLDERS"), QStringLiteral("bin_folder")),
              QFileInfo(binary()).absolutePath() + QLatin1Char('/'));
    EXPECT_FALSE(QFile::exists(logFile())) << "no log unless LogToFile";
}

TEST_F(ProgramRunTest, VerboseLoggingWritesStartAndExitLines)
{
    // The settings must be in place before the start, as logging is decided while the program
    // starts up.
    writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), "[STANDARD]\r\nLogToFile=1\r\nVerboseLogging=1\r\n");
    ASSERT_EQ(run({QStringLiteral("-autologon")}), 0);
    const QString log = QString::fromLatin1(readFile(logFile()));
    EXPECT_TRUE(log.contains(QStringLiteral(" START: ") + QFileInfo(binary()).absoluteFilePath()));
    EXPECT_TRUE(log.contains(QStringLiteral(" INIFIL: ") + dataRoot() + QStringLiteral("etc/SKARVONA.INI")));
    EXPECT_TRUE(log.contains(QStringLiteral(" LOGIN: ")));
    // Checked at the very end of the file: nothing may be logged after the exit line.
    EXPECT_TRUE(log.endsWith(QStringLiteral(" AVSLUTTER PROGRAM. 0 feilmeldinger og 0 advarsler\r\n"))) << log.toStdString();
}

TEST_F(ProgramRunTest, UnwritableEtcFolderIsLoggedAndStartUpGoesOn)
{
    // The working folder holds the INI; nobody but its owner may write there.
    writeFile(workFolder() + QStringLiteral("SKARVONA.INI"), "[STANDARD]\r\nLogToFile=1\r\nVerboseLogging=1\r\n");
    QString user;
    // Root may write regardless of the permission bits, so a closed folder proves nothing unless
    // the program runs as someone else.
    if (::geteuid() == 0) {
        if (QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
            GTEST_SKIP() << "runuser is needed to drop root";
        user = QStringLiteral("nobody");
        // The test folders must be reachable for that user; only the etc folder stays closed.
        for (QString d = tempPath(QString()); d.size() > 1; d = QFileInfo(d).absolutePath())
            QFile::setPermissions(d, QFile::permissions(d) | QFile::ExeOther | QFile::ReadOther);
        // The program still has to create its data and log under this folder as the other user.
        QFile::setPermissions(appData(), QFileDevice::Permissions(0x7777));
        // The INI file itself is open for writing while its folder is not. That is the point of
        // the test: the file can be changed, but no new file can be made beside it.
        QFile::setPermissions(workFolder() + QStringLiteral("SKARVONA.INI"), QFileDevice::Permissions(0x6666));
        QFile::setPermissions(workFolder(), QFileDevice::Permissions(0x7755));
    } else {
        // Without root the program runs as the folder's owner, so the owner's write bit must go
        // too.
        QFile::setPermissions(workFolder(), QFileDevice::Permissions(0x5555));
    }
    const QString ini = workFolder() + QStringLiteral("SKARVONA.INI");
    const QByteArray before = readFile(ini);
    EXPECT_EQ(run({QStringLiteral("-autologon")}, user), 0);
    // The owner gets write access back, so that the folder can be emptied again.
    QFile::setPermissions(workFolder(), QFileDevice::Permissions(0x7700));
    // No temporary file fits beside it, so the settings are written in place.
    const QByteArray after = readFile(ini);
    // The settings that were there stay byte for byte at the top, and what start-up adds comes
    // after them.
    EXPECT_TRUE(after.startsWith(before)) << after.constData();
    EXPECT_GT(after.size(), before.size());
    const QString log = QString::fromLatin1(readFile(logFile()));
    // Counted, not just looked for: the notice must come once per run.
    EXPECT_EQ(log.count(QStringLiteral(" INI: ingen midlertidig fil kan lages ved ") + ini
                        + QStringLiteral(", filen er skrevet direkte\r\n")),
              1)
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("INI-CRASH"))) << "the last flush reached the disk";
    EXPECT_TRUE(log.contains(QStringLiteral(" AVSLUTTER PROGRAM. ")));
}

TEST_F(ProgramRunTest, AutologonConnectsToTheEmbeddedEngine)
{
    // The key holds "Å" as the single byte c5, because the INI file is in the Western code page.
    writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"),
              "[STANDARD]\r\nLogToFile=1\r\nDatabase_Varer_\xc5pnes=1\r\n");
    ASSERT_EQ(run({QStringLiteral("-autologon")}), 0);
    const QString log = QString::fromLatin1(readFile(logFile()));
    EXPECT_TRUE(log.contains(QStringLiteral(" FF: VestkorrEngine.Active=True\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" FF: Opprettet Alias:Tindravik\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral(" DB: Tindravik:VAREUTAK \xe5pnes av ")));
    EXPECT_TRUE(log.contains(QStringLiteral(" DB: Tindravik:VAREUTAK lukkes av "))) << "closed at the end";
    EXPECT_TRUE(QFileInfo::exists(dataRoot() + QStringLiteral("data/ff2/tabeller.sqlite")));
}

TEST_F(ProgramRunTest, ADeadServerEndsWithItsErrorWindowAndCode)
{
    // Port 1 on the local machine stands in for a server that does not answer.
    writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"),
              "[STANDARD]\r\nLogToFile=1\r\nVerboseLogging=1\r\nNet_Protokoll=TCP/IP\r\nNet_Servernavn=x@127.0.0.1:1\r\n");
    // run() does not fit here: it would end the program as soon as SIGTERM is handled, perhaps
    // before the connection has failed.
    QProcess p;
    prepare(p);
    p.start(binary(), {QStringLiteral("-autologon")});
    // The error window waits for the user; ending the program closes it and shutdown still runs.
    QDeadlineTimer deadline(15000);
    // The error line in the log is the sign that the failure has happened; the deadline keeps a
    // silent program from hanging the test.
    while (!QString::fromLatin1(readFile(logFile())).contains(QStringLiteral("FEIL NR.4098")) && !deadline.hasExpired())
        QThread::msleep(50);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(15000));
    // The system keeps only the low eight bits of an exit code: 4098 is 0x1002, so 2 is what
    // arrives.
    EXPECT_EQ(p.exitCode(), 4098 & 0xff);
    const QString log = QString::fromLatin1(readFile(logFile()));
    EXPECT_TRUE(log.contains(QStringLiteral(" FEIL NR.4098: FlashFiler x@127.0.0.1:1\r\n"))) << log.toStdString();
    // The server's own reason follows the texts, on the same line.
    EXPECT_TRUE(log.contains(QStringLiteral(" FEIL NR.4098: TCP/IP x@127.0.0.1:1 - "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" AVSLUTTER PROGRAM. ")));
}

} // namespace
