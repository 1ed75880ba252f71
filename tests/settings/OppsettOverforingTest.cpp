/*
 * Sends the settings, user and hosts files to a test FTP server from the dialog and fetches them
 * back, and checks which files move, with which account, and what a failure leaves behind. A test
 * starts the server, writes the settings, stores the account and then clicks in the dialog that
 * ready() prepares. The account lies in the settings file itself, so storeAccount() must follow
 * useSettings(), and must be called again after a fetch has replaced the file.
 */
#include "ModalAnswer.h"
#include "OppsettFixture.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/textfil.h"
#include "tools/ftpunit.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class OppsettOverforingTest : public OppsettFixture {
protected:
    QString hosts() const { return dataRoot() + QStringLiteral("etc/hosts/"); }
    // The server keeps the files side by side in its root; the local hosts folder has no
    // counterpart there.
    QString remote(const QString& name) const { return serverRoot() + name; }

    // The dialog with the three fields of the group filled in with another
    // server and account than the stored one, and the two boxes as given.
    TOppsettDialog& ready(bool userFile, bool hostsFiles)
    {
        // Loading fills the same fields, so it has to come before the other server and account are
        // put in. They are not saved: a transfer that succeeds must have used the stored ones.
        loaded();
        dialog->eConfigServer->setText(QStringLiteral("annen.example"));
        dialog->eConfigID->setText(QStringLiteral("ola"));
        dialog->eConfigPassord->setText(QStringLiteral("feil"));
        dialog->eConfigBruker->setChecked(userFile);
        dialog->eConfigHosts->setChecked(hostsFiles);
        return *dialog;
    }
};

TEST_F(OppsettOverforingTest, SendTilServerUploadsTheFilesTheBoxesAskForWithTheStoredAccount)
{
    const int port = startServer().port();
    useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\nFirma_Navn=Hansen AS\r\n"));
    storeAccount(port);
    writeFile(etc() + QStringLiteral("KARI.INI"), "[VINDU-VAREUTTAK]\r\nLeft=5\r\n");
    writeFile(hosts() + QStringLiteral("hosts"), "10.0.0.5\tff_server\n");
    writeFile(hosts() + QStringLiteral("lmhosts"), "10.0.0.5 FF\n");

    ready(false, false).SendKnapp->click();
    // What went is what the program held, its account included.
    EXPECT_EQ(readFile(remote(QStringLiteral("SKARVONA.INI"))), readFile(mainFile()));
    EXPECT_TRUE(readFile(mainFile()).contains("SERVER-SETTING-FTP"));
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("KARI.INI"))));
    EXPECT_FALSE(QFile::exists(remote(QStringLiteral("hosts"))));

    ready(true, true).SendKnapp->click();
    EXPECT_EQ(readFile(remote(QStringLiteral("KARI.INI"))), QByteArray("[VINDU-VAREUTTAK]\r\nLeft=5\r\n"));
    EXPECT_EQ(readFile(remote(QStringLiteral("hosts"))), QByteArray("10.0.0.5\tff_server\n"));
    EXPECT_EQ(readFile(remote(QStringLiteral("lmhosts"))), QByteArray("10.0.0.5 FF\n"));
    // One connection per file: one for the first send, which had no boxes ticked, and four for the
    // second, with settings, user file, hosts and lmhosts.
    EXPECT_EQ(ftpLines().filter(QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari")).size(), 5);
    // The unsaved server name in the log would show that the dialog's field was used for the
    // connection.
    EXPECT_FALSE(logText().contains(QStringLiteral("annen.example")));
    EXPECT_FALSE(logText().contains(QStringLiteral("hemmelig")));
}

TEST_F(OppsettOverforingTest, SendTilServerStopsAtTheFirstFileThatDoesNotGoAndSaysWhy)
{
    const int port = startServer().port();
    useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n"));
    // The hosts file is ready to go, so its absence on the server shows that the sending stopped
    // before it.
    writeFile(hosts() + QStringLiteral("hosts"), "10.0.0.5\tff_server\n");
    const struct {
        const char* what;
        int port;
        const char* says;
        int sessions;
    } cases[] = {
        {"no user file", port, "Finner ikke filen ", 1},
        {"no connection", FtpTestServer::FreePort(), "Kan ikke koble til 127.0.0.1", 1},
    };
    for (const auto& c : cases) {
        // The sessions are counted in the log, so each case starts with an empty one.
        QFile::remove(Log().fileName);
        QFile::remove(remote(QStringLiteral("SKARVONA.INI")));
        storeAccount(c.port);
        auto said = AnswerModal(QStringLiteral("Ok"));
        ready(true, true).SendKnapp->click();
        EXPECT_TRUE(said->answered) << c.what;
        EXPECT_TRUE(said->texts.join(QLatin1Char(' ')).contains(QString::fromUtf8(c.says))) << c.what;
        EXPECT_EQ(ftpLines().filter(QStringLiteral("FTP: Starter ny sesjon")).size(), c.sessions) << c.what;
        EXPECT_FALSE(QFile::exists(remote(QStringLiteral("hosts")))) << c.what;
    }
}

TEST_F(OppsettOverforingTest, HentFraServerReplacesTheFilesAndShowsTheFetchedSettings)
{
    const int port = startServer().port();
    useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\nFirma_Navn=Lokalt AS\r\n"));
    storeAccount(port);
    writeFile(remote(QStringLiteral("SKARVONA.INI")),
              "[STANDARD]\r\nArbeid_ArbeidstidStart=06:30\r\nFirma_Navn=Fra server AS\r\n");
    writeFile(remote(QStringLiteral("KARI.INI")), "[VINDU-VAREUTTAK]\r\nLeft=9\r\n");
    writeFile(remote(QStringLiteral("hosts")), "10.0.0.9\tff_server\n");
    writeFile(remote(QStringLiteral("lmhosts")), "10.0.0.9 FF\n");

    TOppsettDialog& d = ready(true, true);
    // Typed but not saved; the fetched settings must replace it in the field.
    d.bNavn->setText(QStringLiteral("Ulagret AS"));
    d.HentFraServerKnapp->click();
    EXPECT_EQ(d.bNavn->text(), QStringLiteral("Fra server AS"));
    EXPECT_EQ(d.ArbeidStart->text(), QStringLiteral("06:30"));
    EXPECT_FALSE(d.saved);
    // Read through the program's open store, which must follow the replaced file just as the
    // dialog does.
    EXPECT_EQ(ReadIniString(ini::FirmaNavn), QStringLiteral("Fra server AS"));
    // The settings that were replaced are kept as a copy in the work folder.
    EXPECT_TRUE(readFile(workFolder() + QStringLiteral("SKARVONA.old")).contains("Firma_Navn=Lokalt AS"));
    EXPECT_EQ(readFile(etc() + QStringLiteral("KARI.INI")), QByteArray("[VINDU-VAREUTTAK]\r\nLeft=9\r\n"));
    // Over plain FTP the hosts files come but are not taken: they name the server.
    EXPECT_FALSE(QFile::exists(hosts() + QStringLiteral("hosts")));
    EXPECT_FALSE(QFile::exists(hosts() + QStringLiteral("lmhosts")));
    // Four connections, so the two hosts files were fetched as well, though they were not put in
    // place.
    EXPECT_EQ(ftpLines().filter(QStringLiteral("FTP: Kobler til 127.0.0.1 som bruker kari")).size(), 4);

    // Without the boxes only the settings file comes (the fetched one has no account).
    writeFile(remote(QStringLiteral("KARI.INI")), "[VINDU-VAREUTTAK]\r\nLeft=1\r\n");
    storeAccount(port);
    ready(false, false).HentFraServerKnapp->click();
    // The server now has Left=1; the 9 from the first fetch shows that the file was left alone.
    EXPECT_EQ(readFile(etc() + QStringLiteral("KARI.INI")), QByteArray("[VINDU-VAREUTTAK]\r\nLeft=9\r\n"));

    // A file the server does not have is said, and the local one stays.
    QFile::remove(remote(QStringLiteral("KARI.INI")));
    storeAccount(port);
    auto said = AnswerModal(QStringLiteral("Ok"));
    ready(true, true).HentFraServerKnapp->click();
    EXPECT_TRUE(said->texts.join(QLatin1Char(' ')).contains(QStringLiteral("Oppsettet kunne ikke hentes fra serveren.")));
    EXPECT_EQ(readFile(etc() + QStringLiteral("KARI.INI")), QByteArray("[VINDU-VAREUTTAK]\r\nLeft=9\r\n"));
}

} // namespace
