/*
 * Runs uploads and downloads against an FTP server on the loopback address and checks the files on
 * both sides, the number left in FtpLastError() and the logged lines. A test usually starts the
 * server first, because storeAccount needs its port, then writes the files and calls UploadFile or
 * DownloadFile; two tests drive a TFTPform directly so they can follow its progress signal. In
 * these tests 501 stands for a download that got no session, 502 for an upload that got none, and
 * 500 for trouble with the file itself. Where the log is compared case by case, it is deleted
 * before each transfer.
 */
#include "FtpFixture.h"
#include "ModalAnswer.h"

#include "app/core/IniDocument.h"
#include "app/IniStore.h"
#include "app/keys/FtpKeys.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"
#include "tools/ftpclient.h"
#include "tools/ftpoppsett.h"
#include "tools/ftpunit.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QProgressBar>
#include <QTcpServer>

namespace {

class FtpTransferTest : public FtpFixture {
protected:
    // Joins without a separator, so it relies on serverRoot() ending in a slash. The name may
    // contain folders, as in pub/oppsett/KARI.INI.
    QString remote(const QString& name) const { return serverRoot() + name; }
};

// The local path goes through a data folder, but only its last part may reach the server.
TEST_F(FtpTransferTest, UploadSendsTheFileUnderItsOwnNameReplacingTheRemoteOne)
{
    const int port = startServer().port();
    storeAccount(port);
    const QString path = local() + QStringLiteral("data/SKARVONA.INI");
    // Older content is put in place first: an upload that appended would leave both texts and fail
    // the comparison below.
    writeFile(remote(QStringLiteral("SKARVONA.INI")), "gammel");
    writeFile(path, "[STANDARD]\r\nA=1\r\n");

    EXPECT_TRUE(UploadFile(path));
    EXPECT_EQ(FtpLastError(), 0);
    // Compared byte for byte with CR LF included, so a transfer that translated line ends would
    // show here.
    EXPECT_EQ(readFile(remote(QStringLiteral("SKARVONA.INI"))), QByteArray("[STANDARD]\r\nA=1\r\n"));
    EXPECT_FALSE(QDir(serverRoot()).exists(QStringLiteral("data")));
    // The list is the complete log of a successful upload. The start line carries the full local
    // path, while a download logs file name and folder separately.
    EXPECT_EQ(ftpLines(), (QStringList{
                              QStringLiteral("FTP: Starter ny sesjon for opplasting av ") + path,
                              QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari"),
                              QStringLiteral("FTP: Kobler fra."),
                          }));
    // This is the password the server accepts; it must not turn up anywhere in the log text.
    EXPECT_FALSE(logText().contains(QStringLiteral("hemmelig")));
}

TEST_F(FtpTransferTest, TheConfiguredFolderIsUsedBothWays)
{
    const int port = startServer().port();
    QDir().mkpath(remote(QStringLiteral("pub/oppsett")));
    // Both spellings must lead to the same remote folder, whether or not slashes surround it.
    for (const char* folder : {"pub/oppsett", "/pub/oppsett/"}) {
        storeAccount(port, QStringLiteral("hemmelig"), QString::fromUtf8(folder));
        const QString path = local() + QStringLiteral("KARI.INI");
        // The content is the folder spelling itself, so the second round cannot pass on the file
        // left by the first.
        writeFile(path, folder);
        ASSERT_TRUE(UploadFile(path)) << folder;
        EXPECT_EQ(readFile(remote(QStringLiteral("pub/oppsett/KARI.INI"))), QByteArray(folder));
        // With the local copy gone, the bytes read back can only come from the download.
        QFile::remove(path);
        ASSERT_TRUE(DownloadFile(path)) << folder;
        EXPECT_EQ(readFile(path), QByteArray(folder));
    }
    // An upload that ignored the folder setting would have left the file here.
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("KARI.INI"))));
}

TEST_F(FtpTransferTest, WithoutAFolderBothWaysUseTheLoginFolder)
{
    // A server that logs in to a folder of its own tells "name" from "/name".
    QDir().mkpath(remote(QStringLiteral("hjem")));
    const int port = startServer(QStringLiteral("home")).port();
    const struct {
        const char* folder;
        // Where the file must land, seen from the server root. With no folder set it is the login
        // folder hjem; with a single slash it is the root itself.
        const char* where;
    } cases[] = {
        {"", "hjem/KARI.INI"},
        {"/", "KARI.INI"},
    };
    const QString path = local() + QStringLiteral("KARI.INI");
    for (const auto& c : cases) {
        // Each case gets its own content, "mappe " or "mappe /", so a file from the other case is
        // not mistaken for the right one.
        const QByteArray content = QByteArray("mappe ") + c.folder;
        storeAccount(port, QStringLiteral("hemmelig"), QString::fromUtf8(c.folder));
        writeFile(path, content);
        ASSERT_TRUE(UploadFile(path)) << c.folder;
        EXPECT_EQ(readFile(remote(QString::fromUtf8(c.where))), content) << c.folder;
        // The removal has to succeed, or the check after the download could be reading the file
        // that was uploaded.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(DownloadFile(path)) << c.folder;
        EXPECT_EQ(readFile(path), content) << c.folder;
        // The setting must come through as written: turning the slash into nothing would make the
        // two cases the same.
        EXPECT_EQ(FtpGlobals().folder, QString::fromUtf8(c.folder));
    }
}

TEST_F(FtpTransferTest, AFileAboveTheSizeLimitIsRefusedBeforeItIsFetched)
{
    const int port = startServer().port();
    const struct {
        const char* what;
        int maxsize; // 0: no key
        qint64 size;
        // The limit is inclusive: with 4000 set, 4000 bytes are fetched and 4001 are refused.
        bool fetched;
    } cases[] = {
        {"default limit", 0, kFtpDefaultMaxSize + 1, false},
        {"own limit", 4000, 4001, false},
        {"at the limit", 4000, 4000, true},
    };
    const QString path = local() + QStringLiteral("SKARVONA.INI");
    for (const auto& c : cases) {
        storeAccount(port);
        // The case without a key comes first, before the loop has written any limit, so that it
        // meets the default.
        if (c.maxsize) {
            WriteIniInteger(ini::FtpMaxSize, c.maxsize);
        }
        writeFile(remote(QStringLiteral("SKARVONA.INI")), QByteArray(c.size, 'n'));
        writeFile(path, "gjeldende");
        // The log starts afresh for each case, because the check below counts lines from the start
        // of the session.
        QFile::remove(Log().fileName);
        // The message box is expected only for a refusal, and the answer must be arranged before
        // the download that opens the box. For the fetched case this pointer is null, which is why
        // that case leaves the loop before told is used.
        const auto told = c.fetched ? nullptr : AnswerModal(QStringLiteral("Ok"));

        EXPECT_EQ(DownloadFile(path), c.fetched) << c.what;
        if (c.fetched) {
            EXPECT_EQ(readFile(path).size(), c.size) << c.what;
            continue;
        }
        const QString limit = QString::number(c.maxsize ? c.maxsize : kFtpDefaultMaxSize);
        EXPECT_EQ(FtpLastError(), 500) << c.what;
        EXPECT_EQ(readFile(path), QByteArray("gjeldende")) << c.what;
        // The refusal comes before any data, so there must be no temporary file either.
        EXPECT_FALSE(QFile::exists(local() + QStringLiteral("SKARVONA.tmp"))) << c.what;
        EXPECT_TRUE(told->answered) << c.what;
        EXPECT_TRUE(told->texts.join(' ').contains(limit + QStringLiteral(" byte"))) << c.what;
        // Skips the start and connect lines. The refusal follows the size line directly, with no
        // "henter filen" line between them, which shows that no transfer was begun. For the second
        // case the size is 4001 and the limit 4000.
        EXPECT_EQ(ftpLines().mid(2), (QStringList{
                                         QStringLiteral("FTP: filstørrelse ") + QString::number(c.size),
                                         QStringLiteral("FTP: Feil nr. 500, filen SKARVONA.INI er større enn ") +
                                             limit + QStringLiteral(" byte og blir ikke hentet."),
                                         QStringLiteral("FTP: Kobler fra."),
                                     }))
            << c.what;
    }
}

TEST_F(FtpTransferTest, ADownloadThatGrowsPastTheLimitIsStopped)
{
    const int port = startServer(QStringLiteral("grows")).port();
    storeAccount(port);
    WriteIniInteger(ini::FtpMaxSize, 4000);
    // Far more than the limit of 4000, so a client that kept reading would report counts well
    // above it.
    writeFile(remote(QStringLiteral("SKARVONA.INI")), QByteArray(300000, 'n'));
    const QString path = local() + QStringLiteral("SKARVONA.INI");
    writeFile(path, "gjeldende");

    // The form is used directly instead of DownloadFile, since its FtpClient must be reachable
    // before the transfer starts.
    TFTPform form;
    qint64 most = 0;
    // The signal can come many times during a transfer; only the highest count is kept.
    QObject::connect(form.IdFTP1, &FtpClient::OnWork, &form, [&](qint64 count) { most = std::max(most, count); });
    const auto told = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(form.HentFil(path));
    EXPECT_EQ(FtpLastError(), 500);
    // The stop must come before a count above the limit is reported, not after the whole file has
    // been read.
    EXPECT_LE(most, 4000);
    EXPECT_TRUE(told->answered);
    EXPECT_EQ(readFile(path), QByteArray("gjeldende"));
    EXPECT_FALSE(QFile::exists(local() + QStringLiteral("SKARVONA.tmp")));
    // A local file exists, so a swap would have left it under this name. Its absence shows the
    // swap never began.
    EXPECT_FALSE(QFile::exists(local() + QStringLiteral("SKARVONA.old")));
    EXPECT_TRUE(ftpLines().contains(
        QStringLiteral("FTP: Feil nr. 500, filen SKARVONA.INI er større enn 4000 byte og blir ikke hentet.")));
}

TEST_F(FtpTransferTest, DownloadArrivesUnderTheTemporaryNameAndIsSwappedInThroughOld)
{
    const int port = startServer().port();
    storeAccount(port);
    const struct {
        const char* name;
        // The extension is replaced by tmp, or tmp is added when there is none: SKARVONA.INI gives
        // SKARVONA.tmp, hosts gives hosts.tmp. A name that already ends in .tmp gets a second one.
        const char* tmp;
        const char* old;
        // Whether a file is there to be replaced; only then is there anything to move to the old
        // name.
        bool localThere;
        // Whether an earlier backup occupies the old name and has to be deleted first.
        bool oldThere;
    } cases[] = {
        {"SKARVONA.INI", "SKARVONA.tmp", "SKARVONA.old", true, true},
        {"hosts", "hosts.tmp", "hosts.old", true, false},
        {"lmhosts", "lmhosts.tmp", "lmhosts.old", false, false},
        // The temporary copy is never the file itself.
        {"liste.tmp", "liste.tmp.tmp", "liste.old", true, false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QString path = local() + name;
        const QString tmp = local() + QString::fromUtf8(c.tmp);
        const QString old = local() + QString::fromUtf8(c.old);
        // The whole log is compared below, so lines from the previous case must be gone.
        QFile::remove(Log().fileName);
        writeFile(remote(name), "ny versjon");
        if (c.localThere)
            writeFile(path, "gjeldende");
        if (c.oldThere)
            writeFile(old, "eldst");

        EXPECT_TRUE(DownloadFile(path)) << c.name;
        EXPECT_EQ(FtpLastError(), 0);
        EXPECT_EQ(readFile(path), QByteArray("ny versjon")) << c.name;
        EXPECT_FALSE(QFile::exists(tmp)) << c.name;
        // A backup exists exactly when there was a local file to move aside; lmhosts had none.
        EXPECT_EQ(QFile::exists(old), c.localThere) << c.name;
        if (c.localThere) {
            // Only one generation is kept: the "eldst" backup of the first case must have given
            // way to "gjeldende".
            EXPECT_EQ(readFile(old), QByteArray("gjeldende")) << c.name;
        }

        // The size 10 is the length of "ny versjon". The connection is closed before any local
        // file is renamed.
        QStringList expected{
            QStringLiteral("FTP: Starter ny sesjon for nedlasting av ") + name + QStringLiteral(" til ") + local(),
            QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari"),
            QStringLiteral("FTP: filstørrelse 10"),
            QStringLiteral("FTP: Tilkoblet, henter filen ") + name,
            QStringLiteral("FTP: Kobler fra."),
        };
        // The swap is logged in the order it must happen: delete the old backup, move the local
        // file to that name, then move the temporary file into place. Each step frees the name
        // that the next one needs.
        if (c.oldThere)
            expected << QStringLiteral("FTP: slettet midlertidig fil: ") + old;
        if (c.localThere)
            expected << QStringLiteral("FTP: endret navn på ") + path + QStringLiteral(" til ") + old;
        expected << QStringLiteral("FTP: endret navn på ") + tmp + QStringLiteral(" til ") + path;
        EXPECT_EQ(ftpLines(), expected) << c.name;
    }
}

TEST_F(FtpTransferTest, FailedDownloadsLeaveTheLocalFileAsItWas)
{
    const int port = startServer().port();
    writeFile(remote(QStringLiteral("tom.ini")), "");
    // The beginning shared by a refused login and a port where nobody listens; what follows the
    // colon differs.
    const QString connectFailed =
        QStringLiteral("FTP: Feil nr. 501, kunne ikke koble til 127.0.0.1 med brukernavn kari");
    const struct {
        const char* what;
        const char* name;
        int port; // 0: the server's
        const char* password;
        // 501 when no session came about, 500 when the login worked but the file could not be had.
        int lastError;
        QStringList tail; // the lines after "Kobler til"; the last one begins so
    } cases[] = {
        {"missing remote file", "mangler.ini", 0, "hemmelig", 500,
         {QStringLiteral("FTP: finner ikke filen mangler.ini, avbryter forbindelse"),
          QStringLiteral("FTP: 127.0.0.1 frakoblet")}},
        {"zero bytes", "tom.ini", 0, "hemmelig", 500,
         {QStringLiteral("FTP: filstørrelse 0"), QStringLiteral("FTP: Tilkoblet, henter filen tom.ini"),
          QStringLiteral("FTP: Kobler fra.")}},
        {"login refused", "tom.ini", 0, "feil", 501, {connectFailed + QStringLiteral(": ")}},
        {"nobody listening", "tom.ini", FtpTestServer::FreePort(), "hemmelig", 501,
         {connectFailed + QStringLiteral(": Failed to connect to 127.0.0.1 port")}},
    };
    for (const auto& c : cases) {
        // A port of 0 in the table is replaced by the running server's port; only the last case
        // brings its own.
        storeAccount(c.port ? c.port : port, QString::fromUtf8(c.password));
        const QString name = QString::fromUtf8(c.name);
        const QString path = local() + name;
        // Every case starts with a local file, so that a failed download has something it could
        // damage.
        writeFile(path, "gjeldende");
        QFile::remove(Log().fileName);

        EXPECT_FALSE(DownloadFile(path)) << c.what;
        EXPECT_EQ(FtpLastError(), c.lastError) << c.what;
        EXPECT_EQ(readFile(path), QByteArray("gjeldende")) << c.what;
        // No backup means the swap was not started. For the case of zero bytes this matters most:
        // an empty file would otherwise take the place of a good one.
        EXPECT_FALSE(QFile::exists(local() + QStringLiteral("tom.old"))) << c.what;
        QStringList expected{
            QStringLiteral("FTP: Starter ny sesjon for nedlasting av ") + name + QStringLiteral(" til ") + local(),
            QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari"),
        };
        expected << c.tail;
        const QStringList lines = ftpLines();
        // Stops the test on a wrong count, since the checks below take the last line and would
        // have nothing to take from an empty list.
        ASSERT_EQ(lines.size(), expected.size()) << c.what << ": " << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines.mid(0, lines.size() - 1), expected.mid(0, expected.size() - 1)) << c.what;
        // The library's reason ends the line, with timings of its own.
        EXPECT_TRUE(lines.last().startsWith(expected.last())) << c.what << ": " << lines.last().toStdString();
    }
}

// A positive reply does not settle the matter. Data that falls short must end as error 500, or a
// truncated file would replace a complete local one.
TEST_F(FtpTransferTest, DownloadCutOffHalfWayIsAFailureEvenWhenTheServerSaysComplete)
{
    const int port = startServer(QStringLiteral("half")).port();
    storeAccount(port);
    writeFile(remote(QStringLiteral("SKARVONA.INI")), QByteArray(4000, 'n'));
    const QString path = local() + QStringLiteral("SKARVONA.INI");
    writeFile(path, "gjeldende");

    EXPECT_FALSE(DownloadFile(path));
    EXPECT_EQ(FtpLastError(), 500);
    EXPECT_EQ(readFile(path), QByteArray("gjeldende"));
    EXPECT_FALSE(QFile::exists(local() + QStringLiteral("SKARVONA.old")));
    // Skips the lines for start, connect, size and fetching, which are the same as in a successful
    // download. The message here holds the full path, while the one about the size limit has only
    // the file name.
    EXPECT_EQ(ftpLines().mid(4), (QStringList{
                                     QStringLiteral("FTP: Feil nr. 500, kan ikke laste ned filen ") + path +
                                         QStringLiteral(". Sjekk at filen ikke er i bruk."),
                                     QStringLiteral("FTP: Kobler fra."),
                                 }));
}

TEST_F(FtpTransferTest, FailedUploadsAreReported)
{
    const int port = startServer().port();
    const QString path = local() + QStringLiteral("SKARVONA.INI");
    writeFile(path, "innhold");

    // The server refuses this password, so the upload fails at login with 502, where a download
    // would give 501.
    storeAccount(port, QStringLiteral("feil"));
    EXPECT_FALSE(UploadFile(path));
    EXPECT_EQ(FtpLastError(), 502);
    // The server holds a refused login back; the library's reason follows the number.
    const QStringList lines = ftpLines().mid(1);
    // Both lines are indexed below, so a different count has to end the test here.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("FTP: Feil nr. 502, kunne ikke koble til: "))) << lines[1].toStdString();
    // Longer than the fixed text, so a reason must really follow the colon.
    EXPECT_GT(lines[1].size(), QStringLiteral("FTP: Feil nr. 502, kunne ikke koble til: ").size());

    QFile::remove(Log().fileName);
    // The refused password is still stored. Getting 500 instead of 502, and no connect line in the
    // log, shows that the missing local file is noticed before any login is tried.
    EXPECT_FALSE(UploadFile(local() + QStringLiteral("finnes-ikke.ini")));
    EXPECT_EQ(FtpLastError(), 500);
    EXPECT_EQ(ftpLines().mid(1), QStringList{QStringLiteral("FTP: Kan ikke finne filstørrelse, avbryter.")});

    // The server refuses the file itself: the library's message is shown.
    storeAccount(port, QStringLiteral("hemmelig"), QStringLiteral("finnes/ikke"));
    // The login succeeds now, but the folder finnes/ikke has not been made on the server, so the
    // refusal concerns the file and comes in a message box.
    auto seen = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(UploadFile(path));
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.join(' ').contains(QStringLiteral("Kan ikke laste opp filen ") + path));
    EXPECT_EQ(FtpLastError(), 500);
    // When the folder cannot be used, the file must not end up in the login folder instead.
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("SKARVONA.INI"))));
}

TEST_F(FtpTransferTest, AServerThatNeverAnswersFailsInBoundedTime)
{
    QTcpServer silent; // accepts the connection, never greets
    // Port 0 lets the system choose a free port, which serverPort() then gives.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    storeAccount(silent.serverPort());
    // The system completes the connection for a listening socket, so the limit has to cover the
    // wait for the greeting too, not only the connecting.
    FtpGlobals().connectTimeout = 2;
    const QString path = local() + QStringLiteral("hosts");
    writeFile(path, "gjeldende");

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(DownloadFile(path));
    EXPECT_EQ(FtpLastError(), 501);
    EXPECT_FALSE(UploadFile(path));
    EXPECT_EQ(FtpLastError(), 502);
    // One clock covers both calls: the download and the upload together must give up within 12
    // seconds.
    EXPECT_LT(clock.elapsed(), 12000);
    EXPECT_EQ(readFile(path), QByteArray("gjeldende"));
}

TEST_F(FtpTransferTest, SslRequiresTls)
{
    const int port = startServer().port();
    // File, password and port are all in order, which leaves TLS as the only reason for the
    // failure below.
    writeFile(remote(QStringLiteral("hosts")), "ny");
    // The last argument turns SSL on. The test server has no TLS, so the client must give up
    // instead of going on unencrypted.
    storeAccount(port, QStringLiteral("hemmelig"), QString(), true);
    const QString path = local() + QStringLiteral("hosts");
    EXPECT_FALSE(DownloadFile(path));
    EXPECT_EQ(FtpLastError(), 501);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FtpTransferTest, TheWindowShowsFileProgressAndState)
{
    const int port = startServer().port();
    storeAccount(port);
    writeFile(remote(QStringLiteral("SKARVONA.INI")), QByteArray(70000, 'x'));
    const QString path = local() + QStringLiteral("SKARVONA.INI");

    // A new form shows its resting state before any transfer: panel 0 holds the byte count, panel
    // 1 the state text.
    TFTPform form;
    EXPECT_EQ(form.Panel(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Panel(1)->text(), QStringLiteral("Klar"));
    EXPECT_TRUE(form.Panel(0)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);

    QStringList states;
    // Notes the state text at each progress signal and skips repeats. A list with a single entry
    // therefore means the text was already right at the first signal and stayed so to the last.
    QObject::connect(form.IdFTP1, &FtpClient::OnWork, &form, [&](qint64) {
        if (states.isEmpty() || states.last() != form.Panel(1)->text())
            states << form.Panel(1)->text();
    });
    ASSERT_TRUE(form.HentFil(path));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form.ftpfil->text(), QStringLiteral("SKARVONA.INI"));
    EXPECT_EQ(form.ProgressBar1->maximum(), 70000);
    EXPECT_EQ(form.ProgressBar1->value(), 70000);
    EXPECT_EQ(form.Panel(0)->text(), QStringLiteral("70000"));
    EXPECT_EQ(form.Panel(1)->text(), QStringLiteral("Frakoblet"));
    EXPECT_EQ(states, QStringList{QStringLiteral("Laster ned data")});
    // The form was never shown by the test, and the transfer must not leave it open.
    EXPECT_FALSE(form.isVisible());

    // The connection above stays in force for the upload, so the download's entry has to be
    // cleared first.
    states.clear();
    // Sends back the file just fetched, hence 70000 again in the count.
    ASSERT_TRUE(form.SendFil(path));
    EXPECT_EQ(states, QStringList{QStringLiteral("Laster opp data")});
    EXPECT_EQ(form.Panel(0)->text(), QStringLiteral("70000"));
}

TEST_F(FtpTransferTest, FirstUseWritesTheDefaultsAndAsksBeforeConnecting)
{
    const int port = startServer().port();
    writeFile(remote(QStringLiteral("hosts")), "fra server");
    const QString path = local() + QStringLiteral("hosts");

    // No account is stored in this test, so the download has to ask first. The function runs while
    // the window is open: it checks the defaults offered and then fills in the test server before
    // OK is pressed.
    auto seen = AnswerModal(QStringLiteral("OK"), [port](QWidget* w) {
        auto* f = static_cast<TServerOppsettForm*>(w);
        EXPECT_EQ(f->eNavn->text(), QStringLiteral("Skarvona FTP-server"));
        EXPECT_EQ(f->eServer->text(), DefaultFtpServer());
        EXPECT_EQ(f->eMappe->text(), QString());
        EXPECT_EQ(f->eBrukernavn->text(), QStringLiteral("anonymous"));
        EXPECT_EQ(f->ePassord->text(), QStringLiteral("anonymous"));
        EXPECT_EQ(f->ePort->value(), 21);
        EXPECT_TRUE(f->SSL->isChecked()) << "TLS unless the user says otherwise";
        f->SSL->setChecked(false); // the test server has none
        f->eServer->setText(QStringLiteral("127.0.0.1"));
        f->ePort->setValue(port);
        f->eBrukernavn->setText(QStringLiteral("kari"));
        f->ePassord->setText(QStringLiteral("hemmelig"));
    });
    // One call does it all: it asks, takes over what was entered, connects and fetches.
    EXPECT_TRUE(DownloadFile(path));
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(seen->title, QStringLiteral("Oppsett FTP-server"));
    EXPECT_EQ(readFile(path), QByteArray("fra server"));

    // The settings have to be written out before the file can be loaded and checked.
    ASSERT_TRUE(SaveSettings());
    const IniDocument doc = IniDocument::load(mainFile());
    const QString section = QStringLiteral("SERVER-SETTING-FTP");
    EXPECT_EQ(doc.value(section, QStringLiteral("name")), QStringLiteral("Skarvona FTP-server"));
    EXPECT_EQ(doc.value(section, QStringLiteral("server")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(doc.value(section, QStringLiteral("folder")), QString());
    EXPECT_EQ(doc.value(section, QStringLiteral("username")), QStringLiteral("kari"));
    EXPECT_EQ(doc.value(section, QStringLiteral("port")), QString::number(port));
    // An unchecked SSL box is stored as "disable".
    EXPECT_EQ(doc.value(section, QStringLiteral("sslmodus")), QStringLiteral("disable"));
    // The password is stored in protected form only; the next check makes sure the plain text is
    // nowhere in the file.
    EXPECT_TRUE(IsProtectedSecret(doc.value(section, QStringLiteral("password"))));
    EXPECT_FALSE(readFile(mainFile()).contains("hemmelig"));

    // Once stored, the settings are not asked for again.
    EXPECT_TRUE(DownloadFile(path));
}

TEST_F(FtpTransferTest, CancelledFirstUseKeepsTheDefaultsAndAnEmptyServerIsReported)
{
    CloseModal();
    // Cancelling is not a failure: loading succeeds, and the defaults are in force.
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_EQ(FtpGlobals().server, DefaultFtpServer());
    EXPECT_EQ(FtpGlobals().user, QStringLiteral("anonymous"));
    EXPECT_EQ(FtpGlobals().password, QStringLiteral("anonymous"));
    EXPECT_EQ(FtpGlobals().port, 21);
    EXPECT_TRUE(IsProtectedSecret(ReadIniString(ini::ServerPassword(ini::FtpKind))));
    // No TLS key is written when the window is cancelled, and a missing key counts as the
    // strictest mode, verify-full.
    EXPECT_FALSE(IniHasKey(ini::FtpSslModus));
    EXPECT_EQ(FtpGlobals().tlsMode, QStringLiteral("verify-full"));

    // A window closed without a server: the defaults come again, once.
    WriteIniString(ini::ServerHost(ini::FtpKind), QString());
    // Lagre() stores the cleared server field before the window closes, so the download goes on
    // with no server name.
    CloseModal([](QWidget* w) {
        auto* f = static_cast<TServerOppsettForm*>(w);
        f->eServer->clear();
        f->Lagre();
    });
    // The single download below opens two windows in turn: the settings, then the message about
    // the missing server.
    auto told = AnswerModal(QStringLiteral("Ok"));
    const QString path = local() + QStringLiteral("hosts");
    writeFile(path, "gjeldende");
    EXPECT_FALSE(DownloadFile(path));
    EXPECT_TRUE(told->texts.contains(QStringLiteral("Ingen FTP-server er angitt.")));
    EXPECT_EQ(FtpLastError(), 501);
    EXPECT_EQ(readFile(path), QByteArray("gjeldende"));
}

TEST_F(FtpTransferTest, StoredPasswordThatCannotBeOpenedIsAnonymous)
{
    WriteIniString(ini::ServerHost(ini::FtpKind), QStringLiteral("127.0.0.1"));
    WriteIniString(ini::ServerUsername(ini::FtpKind), QString());
    // This text is not in protected form, so it cannot be opened and must not be used as the
    // password either.
    WriteIniString(ini::ServerPassword(ini::FtpKind), QStringLiteral("klartekst"));
    // Above 65535, the highest port number, so loading falls back to 21.
    WriteIniString(ini::ServerPort(ini::FtpKind), QStringLiteral("99999"));
    // Puts other values in place first, so the ones checked below must come from LoadFtpSettings
    // and cannot be left over.
    SetFtpAccount(QStringLiteral("andre"), QStringLiteral("per"), QStringLiteral("hans"));
    ASSERT_TRUE(LoadFtpSettings());
    EXPECT_EQ(FtpGlobals().server, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(FtpGlobals().user, QStringLiteral("anonymous"));
    EXPECT_EQ(FtpGlobals().password, QStringLiteral("anonymous"));
    EXPECT_EQ(FtpGlobals().port, 21);
}

} // namespace
