/*
 * Runs the login window's fetch of configuration files against a local FTP server and checks what
 * is left on disk, in the log and in the window. Two tests store an account and settings, save
 * them, install the login hook and close a TBrukerform; the close starts the fetch, and the
 * settings store must be open on the main file again afterwards. The saved values matter because
 * the outcome is compared with them. The remaining test needs no server and checks the list of
 * target paths by itself.
 */
#include "FtpFixture.h"

#include "app/core/IniDocument.h"
#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "data/bruker.h"
#include "tools/ftpunit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

class FtpLoginTest : public FtpFixture {};

TEST_F(FtpLoginTest, ConfigServerBoxFetchesTheFourFilesAndShowsTheFetchedSettings)
{
    const int port = startServer().port();
    // A fetched settings file cannot send the hosts files elsewhere.
    const QString elsewhere = tempPath(QStringLiteral("andre/"));
    // Each key here meets a different rule: Net_Servernavn must keep its local value,
    // UseConfigServer is taken as fetched, and the hosts folder is dropped. The doubled backslash
    // is a single one in the file.
    const QByteArray fetchedMain = "[STANDARD]\r\nNet_Servernavn=fra-server\r\nUseConfigServer=0\r\n"
                                   "[FOLDERS]\r\netc\\hosts_folder=" + elsewhere.toLocal8Bit() + "\r\n";
    writeFile(serverRoot() + QStringLiteral("SKARVONA.INI"), fetchedMain);
    writeFile(serverRoot() + QStringLiteral("KARI.INI"), "[STANDARD]\r\nNet_Protokoll=TCP/IP\r\n");
    writeFile(serverRoot() + QStringLiteral("hosts"), "10.0.0.5\tff_server\n");
    writeFile(serverRoot() + QStringLiteral("lmhosts"), "10.0.0.5 FF\n");
    const QString hosts = dataRoot() + QStringLiteral("etc/hosts/");
    // Old contents to recognise later: the user's file is replaced and this text moves to
    // KARI.old, while hosts must still hold it after the fetch. No local lmhosts is written, so
    // that one must stay absent.
    writeFile(etc() + QStringLiteral("KARI.INI"), "gammel");
    writeFile(hosts + QStringLiteral("hosts"), "gammel");

    storeAccount(port);
    WriteIniBool(ini::UseConfigServer, true);
    WriteIniString(ini::ConfigServer, QStringLiteral("konfig.skarvona.example"));
    WriteIniString(ini::NetServernavn, QStringLiteral("lokal"));
    ASSERT_TRUE(SaveSettings());
    InstallFtpLoginHook();

    TBrukerform form;
    ASSERT_TRUE(form.UseConfigServer->isChecked());
    EXPECT_TRUE(form.ConfigServer->isEnabled());
    EXPECT_EQ(form.ConfigServer->text(), QStringLiteral("konfig.skarvona.example"));
    form.ePassord->setText(QStringLiteral("dbpassord"));
    form.FormClose();

    // The stored account was used, not the window's values.
    const QStringList lines = ftpLines();
    // Four files with one session each: SKARVONA.INI, KARI.INI, hosts and lmhosts. The hosts files
    // are downloaded too and turned down afterwards.
    EXPECT_EQ(lines.filter(QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari")).size(), 4);
    EXPECT_EQ(lines.filter(QStringLiteral("FTP: Starter ny sesjon for nedlasting av ")).size(), 4);
    // Over plain FTP the fetched files say nothing about where the program connects.
    const IniDocument main = IniDocument::load(mainFile());
    EXPECT_EQ(main.value(QStringLiteral("STANDARD"), QStringLiteral("Net_Servernavn")), QStringLiteral("lokal"));
    EXPECT_EQ(main.value(QStringLiteral("STANDARD"), QStringLiteral("UseConfigServer")), QStringLiteral("0"));
    // Nor where the program keeps its files.
    EXPECT_FALSE(main.contains(QStringLiteral("FOLDERS"), QStringLiteral("etc\\hosts_folder")));
    EXPECT_TRUE(readFile(workFolder() + QStringLiteral("SKARVONA.old")).contains("konfig.skarvona.example"));
    // Keeping the local value means having no key at all here, because the old KARI.INI held no
    // Net_Protokoll.
    EXPECT_FALSE(IniDocument::load(etc() + QStringLiteral("KARI.INI")).contains(QStringLiteral("STANDARD"), QStringLiteral("Net_Protokoll")));
    EXPECT_TRUE(logText().contains(QStringLiteral("ADVARSEL: SKARVONA.INI er hentet uten verifisert TLS og beholder sine lokale verdier for STANDARD/Net_Servernavn")));
    EXPECT_TRUE(logText().contains(QStringLiteral("ADVARSEL: KARI.INI er hentet uten verifisert TLS og beholder sine lokale verdier for STANDARD/Net_Protokoll")));
    EXPECT_EQ(readFile(etc() + QStringLiteral("KARI.old")), QByteArray("gammel"));
    // Nor may its hosts files name the server for the IP button.
    EXPECT_EQ(readFile(hosts + QStringLiteral("hosts")), QByteArray("gammel"));
    EXPECT_FALSE(QFileInfo::exists(hosts + QStringLiteral("lmhosts")));
    EXPECT_TRUE(logText().contains(QStringLiteral("ADVARSEL: hosts er hentet uten verifisert TLS og er ikke tatt i bruk")));

    // The store is open again on the fetched file, and the window shows it.
    EXPECT_EQ(Settings().mainPath(), mainFile());
    EXPECT_EQ(ReadIniString(ini::NetServernavn), QStringLiteral("lokal"));
    EXPECT_EQ(form.eServer->text(), QStringLiteral("lokal"));
    // The fetched UseConfigServer=0 has replaced the true saved above, which also disables the
    // address field.
    EXPECT_FALSE(form.UseConfigServer->isChecked());
    EXPECT_FALSE(form.ConfigServer->isEnabled());
    EXPECT_FALSE(logText().contains(QStringLiteral("hemmelig")));

    // The IP button reads the machine's own hosts file, which names no server.
    form.eProtocol->setCurrentText(QStringLiteral("TCP/IP"));
    form.ipknappClick();
    EXPECT_EQ(form.eServer->text(), QStringLiteral("lokal"));

    // The next fetch goes to the same files, and leaves no copy behind.
    writeFile(serverRoot() + QStringLiteral("hosts"), "10.0.0.9\tff_server\n");
    // The store now runs on the fetched file, which came without an FTP account section, so the
    // account is stored again before the second fetch.
    storeAccount(port);
    FetchConfigFiles(QString(), QString(), QString());
    EXPECT_EQ(readFile(hosts + QStringLiteral("hosts")), QByteArray("gammel"));
    EXPECT_FALSE(QFile::exists(hosts + QStringLiteral("hosts.tmp")));
    EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("hosts.tmp")));
    EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("hosts")));
    EXPECT_FALSE(logText().contains(QStringLiteral("dbpassord")));
}

TEST_F(FtpLoginTest, EveryFetchedFileStaysInTheProgramsFoldersWhateverTheUserIsCalled)
{
    qputenv("USERNAME", "../../kari"); // the fixture puts the name back
    // With both flags on there are four paths in a fixed order: main file, user's file, hosts,
    // lmhosts. The path parts of ../../kari must be gone, leaving KARI.INI directly in etc().
    const QStringList files = ConfigFiles(true, true);
    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[0], mainFile());
    EXPECT_EQ(QFileInfo(files[1]).absolutePath() + QLatin1Char('/'), etc()) << files[1].toStdString();
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("KARI.INI")));
    EXPECT_EQ(files.mid(2), (QStringList{dataRoot() + QStringLiteral("etc/hosts/hosts"),
                                         dataRoot() + QStringLiteral("etc/hosts/lmhosts")}));
}

TEST_F(FtpLoginTest, AnUnreachableConfigServerLeavesTheFilesAndReopensTheStore)
{
    storeAccount(FtpTestServer::FreePort());
    WriteIniBool(ini::UseConfigServer, true);
    WriteIniString(ini::NetServernavn, QStringLiteral("lokal"));
    ASSERT_TRUE(SaveSettings());
    InstallFtpLoginHook();

    TBrukerform form;
    form.FormClose();
    // One error for each of the four files: a failed download does not stop the ones after it.
    EXPECT_EQ(ftpLines().filter(QStringLiteral("FTP: Feil nr. 501")).size(), 4);
    EXPECT_TRUE(readFile(mainFile()).contains("Net_Servernavn=lokal"));
    // The .old copy comes with a replacement, so its absence shows that the main file was not
    // swapped out.
    EXPECT_FALSE(QFile::exists(workFolder() + QStringLiteral("SKARVONA.old")));
    EXPECT_EQ(Settings().mainPath(), mainFile());
    EXPECT_EQ(form.eServer->text(), QStringLiteral("lokal"));
}

} // namespace
