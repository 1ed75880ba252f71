/*
 * Checks where LaunchShell sends what it is asked to open: an executable file is started directly
 * with its arguments, while documents, folders and web addresses go to the desktop's URL service.
 * The fixture registers its recorder as handler for the file and https schemes, so nothing is
 * opened for real. For started programs a small script writes down the arguments it received, and
 * the test waits for that file. A launcher set by a test replaces both ways until it is cleared.
 */
#include "FrameFixture.h"
#include "QtPrinters.h"
#include "app/platform/Shell.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop: records what would have been opened.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must be a slot, since the desktop service finds the handler by its name, open, through Qt's
    // meta-object system.
    void open(const QUrl& url) { urls.append(url); }
};

// Writes its working folder's args.txt: the count, then each argument in brackets.
const char* const kProbe = "#!/bin/sh\n"
                           "out=\"$PWD/args.txt\"\n"
                           "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } "
                           "> \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";

class ShellTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetShell();
        for (const char* scheme : {"file", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    }
    void TearDown() override
    {
        // The service keeps a pointer to the recorder, so the handlers are removed while the
        // fixture object still exists.
        for (const char* scheme : {"file", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        ResetShell();
        FrameFixture::TearDown();
    }
    QString writeProbe(const QString& name, bool executable)
    {
        // The blank in the folder name shows that a program path is not split the way the
        // parameters are.
        const QString path = tempPath(QStringLiteral("bin dir/") + name);
        writeFile(path, kProbe);
        // This bit alone separates a script that is run from one that is opened as a document.
        if (executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static QByteArray waitForFile(const QString& path)
    {
        QDeadlineTimer deadline(10000);
        // The script runs on its own, so the file turns up some time after LaunchShell returns. It
        // is written under another name and then renamed, so it is complete as soon as it exists.
        while (!QFile::exists(path) && !deadline.hasExpired())
            QTest::qWait(20);
        return readFile(path);
    }
    UrlRecorder desktop;
};

TEST_F(ShellTest, ProgramGetsItsArgumentsWithoutAnyShell)
{
    const QString probe = writeProbe(QStringLiteral("probe.sh"), true);
    const QString work = tempPath(QStringLiteral("arbeid/"));
    writeFile(work + QStringLiteral("decoy.txt"), "x"); // a shell would expand * to this

    // Eight arguments: the quotes hold the first together and are removed, and the rest is split
    // at blanks. The signs a shell would act on must arrive as plain characters.
    const QString parameters =
        QStringLiteral("\"to ord; touch pwned1\" $(touch pwned2) `touch pwned3` |x&>pwned4 * $HOME");
    ASSERT_TRUE(LaunchShell(probe, parameters, work));

    const QByteArray args = waitForFile(work + QStringLiteral("args.txt"));
    EXPECT_EQ(args, QByteArray("8\n[to ord; touch pwned1]\n[$(touch]\n[pwned2)]\n[`touch]\n[pwned3`]\n"
                               "[|x&>pwned4]\n[*]\n[$HOME]\n"));
    // Each touch or redirection carried out by a shell would leave a pwned file in one of these
    // folders.
    for (const QString& folder : {work, tempPath(QStringLiteral("bin dir")), workFolder()})
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("pwned*")}), QStringList()) << folder.toStdString();
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(ShellTest, DocumentsFoldersAndUrlsGoToTheDesktop)
{
    // The same script, but not executable: it is a document and is only opened.
    const QString document = writeProbe(QStringLiteral("notat.sh"), false);
    EXPECT_TRUE(LaunchShell(document, QStringLiteral("ignored"), workFolder()));
    EXPECT_TRUE(LaunchShell(workFolder(), QString(), QString()));
    EXPECT_TRUE(LaunchShell(QStringLiteral("https://example.org/side?x=1"), QString(), QString()));

    ASSERT_EQ(desktop.urls.size(), 3);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(document));
    // Cleaned on both sides, so that a slash at the end makes no difference.
    EXPECT_EQ(QDir::cleanPath(desktop.urls[1].toLocalFile()), QDir::cleanPath(workFolder()));
    EXPECT_EQ(desktop.urls[2], QUrl(QStringLiteral("https://example.org/side?x=1")));
    // Gives a script started by mistake time to write its file before the check that there is
    // none.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(workFolder() + QStringLiteral("args.txt")));
    EXPECT_FALSE(LaunchShell(QString(), QString(), QString()));
}

TEST_F(ShellTest, RecorderReplacesTheLauncherUntilCleared)
{
    QStringList calls;
    // Holds a reference to calls, so it must be cleared before that list goes out of scope.
    SetShellLauncher([&](const QString& f, const QString& p, const QString& d) {
        calls.append(f + QLatin1Char('|') + p + QLatin1Char('|') + d);
        return true;
    });
    EXPECT_TRUE(LaunchShell(workFolder(), QStringLiteral("a b"), QStringLiteral("/tmp")));
    EXPECT_EQ(calls, QStringList{workFolder() + QStringLiteral("|a b|/tmp")});
    EXPECT_TRUE(desktop.urls.isEmpty());

    // An empty function brings the ordinary way back: the folder now reaches the desktop, and
    // calls stays at one.
    SetShellLauncher({});
    EXPECT_TRUE(LaunchShell(workFolder(), QString(), QString()));
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(desktop.urls.size(), 1);
}

} // namespace

#include "ShellTest.moc"
