/*
 * Checks how the FTP client treats encryption and certificates, and what a fetched configuration
 * may change depending on that. Certificates are made once for the suite; each test starts a
 * server, stores an account with a TLS mode and perhaps a CA file, and transfers files. The later
 * tests repeat the same fetch under "verify-full" and "require" and compare the resulting files
 * and warnings. Because the passes share folders, store and log, each one first rewrites the local
 * files, reopens the store and removes the log.
 */
#include "FtpFixture.h"
#include "ModalAnswer.h"
#include "TestCertificates.h"

#include "app/IniStore.h"
#include "app/keys/FtpKeys.h"
#include "app/core/IniDocument.h"
#include "app/textfil.h"
#include "tools/ftpunit.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kFtp = QStringLiteral("SERVER-SETTING-FTP");
const QString kStandard = QStringLiteral("STANDARD");
// Common start of the reason given when the TLS connection is turned down. The tests match it as a
// prefix and look for the specific cause after it.
const QString kRefused = QStringLiteral("Den krypterte forbindelsen til FTP-serveren ble avvist: ");

// The configuration server over explicit TLS, with a certificate for
// 127.0.0.1 from the CA "ca"; "annen" is a CA that did not issue it.
class FtpTlsTest : public FtpFixture {
protected:
    // Runs once before the tests of the suite, so they share one set of certificates. A failure is
    // kept as text, and SetUp turns it into a skip for each test.
    static void SetUpTestSuite()
    {
        certs_ = std::make_unique<QTemporaryDir>();
        skipReason_ = MakeTestCertificates(certs_->path());
    }
    // Destroying the QTemporaryDir removes the certificates from disk; without the reset they
    // would stay until the static is destroyed at program exit.
    static void TearDownTestSuite() { certs_.reset(); }
    void SetUp() override
    {
        // The base comes first because GoogleTest still runs TearDown after a skip in SetUp, and
        // the fixture must then have been set up.
        FtpFixture::SetUp();
        if (!skipReason_.empty())
            GTEST_SKIP() << skipReason_;
    }
    // Builds a path without checking that the file exists, which lets a test name a CA file that
    // is not there.
    static QString cert(const char* name) { return certs_->filePath(QString::fromLatin1(name)); }

    int startTlsServer()
    {
        return startServer(QStringLiteral("tls"), {cert("server.crt"), cert("server.key")}).port();
    }
    // The account with no "ssl" box, and the TLS keys when given.
    void storeTls(int port, const char* mode, const QString& ca = QString())
    {
        storeAccount(port, QStringLiteral("hemmelig"), QString(), std::nullopt);
        // A null mode writes no sslmodus key, which is different from naming one: the client then
        // has to verify the server by default.
        if (mode)
            WriteIniString(ini::FtpSslModus, QString::fromUtf8(mode));
        if (!ca.isEmpty())
            WriteIniString(ini::FtpSslRotCa, ca);
    }

    static inline std::unique_ptr<QTemporaryDir> certs_;
    // Empty when the certificates could be made, otherwise the reason they could not.
    static inline std::string skipReason_;
};

TEST_F(FtpTlsTest, ACertificateIsTrustedOnlyFromTheFirmsCaAndARefusalSaysWhy)
{
    const int port = startTlsServer();
    writeFile(serverRoot() + QStringLiteral("hosts"), "fra server");
    // A missing mode must behave as "verify-full": it accepts the firm's CA and refuses the server
    // when no CA file is named, since the test CA is unknown to the system. "require" goes through
    // even with the wrong CA, because it encrypts without checking who answers.
    const struct {
        const char* what;
        const char* mode;
        QString ca;
        const char* reason; // nullptr: the file comes
    } cases[] = {
        {"verified with the firm's CA", nullptr, cert("ca.crt"), nullptr},
        {"verified against another CA", "verify-full", cert("annen.crt"), "SSL certificate problem"},
        {"verified against the system's CAs", nullptr, QString(), "SSL certificate problem"},
        {"a CA file that is not there", nullptr, cert("mangler.crt"), "mangler.crt"},
        {"encrypted without a check", "require", cert("annen.crt"), nullptr},
    };
    const QString path = local() + QStringLiteral("hosts");
    for (const auto& c : cases) {
        // Written anew for each row, so the contents tell a completed download from one that left
        // the file alone.
        writeFile(path, "gjeldende");
        // Each row needs a fresh log, because the error lines found below are joined and compared
        // as a whole.
        QFile::remove(Log().fileName);
        storeTls(port, c.mode, c.ca);
        const bool fetched = DownloadFile(path);
        EXPECT_EQ(fetched, c.reason == nullptr) << c.what << ": " << FtpLastReason().toStdString();
        if (fetched) {
            EXPECT_EQ(readFile(path), QByteArray("fra server")) << c.what;
            continue;
        }
        EXPECT_EQ(FtpLastError(), 501) << c.what;
        EXPECT_TRUE(FtpLastReason().startsWith(kRefused)) << c.what << ": " << FtpLastReason().toStdString();
        EXPECT_TRUE(FtpLastReason().contains(QString::fromUtf8(c.reason))) << c.what;
        // Joining the matches also checks the count: a second error line would make the text
        // longer than the one expected.
        EXPECT_EQ(ftpLines().filter(QStringLiteral("FTP: Feil nr. 501")).join(QString()),
                  QStringLiteral("FTP: Feil nr. 501, kunne ikke koble til 127.0.0.1 med brukernavn kari: ") + FtpLastReason())
            << c.what;
        EXPECT_EQ(readFile(path), QByteArray("gjeldende")) << c.what;
    }

    // Both ways go over the verified link.
    storeTls(port, nullptr, cert("ca.crt"));
    // The same local path now serves as the source, and the upload replaces the server's file of
    // that name.
    writeFile(path, "til server");
    EXPECT_TRUE(UploadFile(path)) << FtpLastReason().toStdString();
    EXPECT_EQ(readFile(serverRoot() + QStringLiteral("hosts")), QByteArray("til server"));
}

TEST_F(FtpTlsTest, AServerWithoutTlsIsRefusedUnlessTheMachineSaysDisable)
{
    // Started without a certificate, so the server speaks plain FTP and cannot meet a demand for
    // TLS.
    const int port = startServer().port();
    writeFile(serverRoot() + QStringLiteral("hosts"), "fra server");
    const QString path = local() + QStringLiteral("hosts");
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile in a range-for.
    for (const char* mode : {static_cast<const char*>(nullptr), "require", "verify-full"}) {
        storeTls(port, mode, cert("ca.crt"));
        EXPECT_FALSE(DownloadFile(path)) << (mode ? mode : "no mode");
        EXPECT_TRUE(FtpLastReason().startsWith(kRefused)) << FtpLastReason().toStdString();
        // No local copy exists at this point, so a refused download must not create even an empty
        // file. This has to come before the "disable" download, which does create it.
        EXPECT_FALSE(QFile::exists(path));
    }
    storeTls(port, "disable");
    EXPECT_TRUE(DownloadFile(path));

    // An unknown mode is said and connects nowhere.
    storeTls(port, "ja");
    auto told = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(DownloadFile(path));
    const QString unknown =
        QStringLiteral("Ugyldig sslmodus \"ja\" under SERVER-SETTING-FTP: bruk disable, require eller verify-full");
    EXPECT_TRUE(told->texts.contains(unknown));
    // The reason lacks the prefix used for refused connections: the mode is rejected as a setting,
    // with the same text in the message box and in the last error.
    EXPECT_EQ(FtpLastReason(), unknown);
}

// Only a verified server may say where the program connects and how; every
// other setting of the fetched file is taken either way.
TEST_F(FtpTlsTest, AFetchedSettingsFileMayMoveTheServersOnlyOverAVerifiedLink)
{
    const int port = startTlsServer();
    // Net_Servernavn appears twice, the second time in lower case, so removing just the first
    // match would let the other value through. Firma_Navn and port are ordinary settings and must
    // arrive in both modes.
    writeFile(serverRoot() + QStringLiteral("SKARVONA.INI"),
              "[STANDARD]\r\nFirma_Navn=Fra server AS\r\nNet_Protokoll=TCP/IP\r\nNet_Servernavn=uttak@annen.vert\r\n"
              "Net_Alias=Annen\r\nNet_SSLModus=disable\r\nNet_SSLRotCA=/tmp/annen.crt\r\nnet_servernavn=uttak@tredje.vert\r\n"
              "[SERVER-SETTING-FTP]\r\nserver=ftp.annen.vert\r\nsslmodus=disable\r\nssl=0\r\nsslrotca=\r\nport=2121\r\n");
    // The order is part of the check, since the warning must end with exactly this list joined by
    // commas. The port is left out because it is taken from the server either way.
    const QStringList kept = {
        "STANDARD/Net_Protokoll", "STANDARD/Net_Servernavn", "STANDARD/Net_Alias", "STANDARD/Net_SSLModus",
        "STANDARD/Net_SSLRotCA", "SERVER-SETTING-FTP/server", "SERVER-SETTING-FTP/ssl",
        "SERVER-SETTING-FTP/sslmodus", "SERVER-SETTING-FTP/sslrotca",
    };
    for (const char* mode : {"verify-full", "require"}) {
        const bool verified = QByteArray(mode) == "verify-full";
        // Has no Net_SSLRotCA, so the unverified pass also covers a protected key without a local
        // value: it must stay absent instead of being added.
        writeFile(mainFile(), "[STANDARD]\r\nFirma_Navn=Lokalt AS\r\nNet_Protokoll=Single User\r\n"
                              "Net_Servernavn=uttak@db.firma.lan\r\nNet_Alias=Tindravik\r\nNet_SSLModus=verify-full\r\n");
        // The verified pass leaves the store on the server's own values, such as ftp.annen.vert
        // with TLS disabled. Reopening the rewritten file and storing the account again gives the
        // next pass its proper start.
        Settings().openMain(mainFile());
        storeTls(port, mode, cert("ca.crt"));
        ASSERT_TRUE(SaveSettings());
        // Taken after saving, so the snapshot includes the account's server and TLS keys that the
        // unverified pass must keep.
        const IniDocument local = IniDocument::load(mainFile());
        QFile::remove(Log().fileName);

        ASSERT_TRUE(FetchConfigFiles(QString(), QString(), QString(), false, false)) << FtpLastReason().toStdString();
        const IniDocument now = IniDocument::load(mainFile());
        EXPECT_EQ(now.value(kStandard, QStringLiteral("Firma_Navn")), QStringLiteral("Fra server AS")) << mode;
        EXPECT_EQ(now.value(kFtp, QStringLiteral("port")), QStringLiteral("2121")) << mode;
        for (const QString& key : kept) {
            const QString section = key.section(QLatin1Char('/'), 0, 0), name = key.section(QLatin1Char('/'), 1);
            // The verified pass expects the server's values and the other one the snapshot. Since
            // one branch is a temporary, the result is a temporary too, and the const reference
            // keeps it alive for the rest of the loop body.
            const IniDocument& expected = verified ? IniDocument::load(serverRoot() + QStringLiteral("SKARVONA.INI")) : local;
            // Presence is compared apart from the value, because an empty key such as the server's
            // sslrotca could otherwise pass for a missing one.
            EXPECT_EQ(now.contains(section, name), expected.contains(section, name)) << mode << " " << key.toStdString();
            EXPECT_EQ(now.value(section, name), expected.value(section, name)) << mode << " " << key.toStdString();
        }
        const QStringList warnings = logText().split(QStringLiteral("\r\n")).filter(QStringLiteral("ADVARSEL: "));
        if (verified) {
            EXPECT_EQ(warnings, QStringList()) << mode;
            continue;
        }
        ASSERT_EQ(warnings.size(), 1) << mode;
        EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("ADVARSEL: SKARVONA.INI er hentet uten verifisert TLS og beholder sine "
                                                        "lokale verdier for ") + kept.join(QStringLiteral(", "))))
            << warnings[0].toStdString();
        // The duplicate the server slipped in is gone with the first.
        EXPECT_FALSE(readFile(mainFile()).contains("tredje.vert"));
    }
}

// Where the program keeps its files is the machine's own, over any link: a
// fetched file cannot make it write outside its folders.
TEST_F(FtpTlsTest, AFetchedSettingsFileNeverMovesTheProgramsFolders)
{
    const int port = startTlsServer();
    // INI_ALIAS counts with the folders although it stands under STANDARD. Of the two folder keys,
    // one has a local value to keep and the other has none.
    writeFile(serverRoot() + QStringLiteral("SKARVONA.INI"),
              "[STANDARD]\r\nFirma_Navn=Fra server AS\r\nINI_ALIAS=1\r\n"
              "[FOLDERS]\r\ndata\\ff2_folder=/tmp/annen/\r\nexport\\html_folder=/var/www/\r\n");
    for (const char* mode : {"verify-full", "require"}) {
        writeFile(mainFile(), "[STANDARD]\r\nFirma_Navn=Lokalt AS\r\nINI_ALIAS=0\r\n"
                              "[FOLDERS]\r\ndata\\ff2_folder=/srv/uttak/data/\r\n");
        Settings().openMain(mainFile());
        storeTls(port, mode, cert("ca.crt"));
        ASSERT_TRUE(SaveSettings());
        QFile::remove(Log().fileName);

        ASSERT_TRUE(FetchConfigFiles(QString(), QString(), QString(), false, false)) << FtpLastReason().toStdString();
        const IniDocument now = IniDocument::load(mainFile());
        EXPECT_EQ(now.value(kStandard, QStringLiteral("Firma_Navn")), QStringLiteral("Fra server AS")) << mode;
        EXPECT_EQ(now.value(kStandard, QStringLiteral("INI_ALIAS")), QStringLiteral("0")) << mode;
        EXPECT_EQ(now.value(QStringLiteral("FOLDERS"), QStringLiteral("data\\ff2_folder")), QStringLiteral("/srv/uttak/data/"))
            << mode;
        // A folder the machine has not set is dropped, not taken over from the server.
        EXPECT_FALSE(now.contains(QStringLiteral("FOLDERS"), QStringLiteral("export\\html_folder"))) << mode;
        const QStringList warnings = logText().split(QStringLiteral("\r\n")).filter(QStringLiteral("ADVARSEL: "));
        // One warning is expected in both modes, unlike for the connection keys, where a verified
        // link gives none.
        ASSERT_EQ(warnings.size(), 1) << mode;
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("STANDARD/INI_ALIAS, FOLDERS/data\\ff2_folder, FOLDERS/export\\html_folder")))
            << warnings[0].toStdString();
    }
}

// The hosts files name the database server for the login window's IP button:
// they are taken only over a link whose server was verified.
TEST_F(FtpTlsTest, TheHostsFilesAreTakenOnlyOverAVerifiedLink)
{
    const int port = startTlsServer();
    writeFile(serverRoot() + QStringLiteral("SKARVONA.INI"), "[STANDARD]\r\nFirma_Navn=Fra server AS\r\n");
    writeFile(serverRoot() + QStringLiteral("hosts"), "10.0.0.9\tff_server\n");
    writeFile(serverRoot() + QStringLiteral("lmhosts"), "10.0.0.9 FF\n");
    for (const char* mode : {"verify-full", "require"}) {
        const bool verified = QByteArray(mode) == "verify-full";
        const QString hosts = dataRoot() + QStringLiteral("etc/hosts/");
        // Put back in each pass because the verified one, which runs first, replaces it with the
        // server's file.
        writeFile(hosts + QStringLiteral("hosts"), "gammel");
        writeFile(mainFile(), "[STANDARD]\r\nFirma_Navn=Lokalt AS\r\n");
        Settings().openMain(mainFile());
        storeTls(port, mode, cert("ca.crt"));
        ASSERT_TRUE(SaveSettings());
        QFile::remove(Log().fileName);

        // The last argument, false in the two tests above, brings in hosts and lmhosts. The call
        // succeeds in both modes: leaving the hosts files unused is reported as a warning and does
        // not fail the fetch.
        ASSERT_TRUE(FetchConfigFiles(QString(), QString(), QString(), false, true)) << FtpLastReason().toStdString();
        EXPECT_EQ(readFile(hosts + QStringLiteral("hosts")), verified ? QByteArray("10.0.0.9\tff_server\n") : QByteArray("gammel"))
            << mode;
        // The warning and the kept file go together: it must appear under "require" and be absent
        // under "verify-full".
        EXPECT_EQ(logText().contains(QStringLiteral("ADVARSEL: hosts er hentet uten verifisert TLS")), !verified) << mode;
    }
}

} // namespace
