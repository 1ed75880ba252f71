/*
 * Drives the server settings dialog for the FTP section by setting its fields and clicking its
 * buttons. An account is written to the settings store, the dialog is built and shows it, and OK
 * or Cancel is then judged by what the store holds. The order matters: keys must be in the store
 * before the dialog is created, or its fields would not reflect them.
 */
#include "FtpFixture.h"
#include "ModalAnswer.h"

#include "app/IniStore.h"
#include "app/keys/FtpKeys.h"
#include "app/platform/Secrets.h"
#include "tools/ftpoppsett.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class FtpOppsettTest : public FtpFixture {
protected:
    // Returns the text as it lies in the settings store, so a password comes back sealed and has
    // to go through UnprotectSecret before it is compared.
    static QString stored(const QString& key) { return ReadIniString(ini::ServerKey(ini::FtpKind, key)); }
};

TEST_F(FtpOppsettTest, FieldsComeFromTheSectionAndOkStoresThemWithTheSealedPassword)
{
    storeAccount(2121, QStringLiteral("hemmelig"), QStringLiteral("pub"));
    TServerOppsettForm form(QStringLiteral("FTP"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Oppsett på server"));
    EXPECT_EQ(form.eNavn->text(), QStringLiteral("Testtjener"));
    EXPECT_EQ(form.eServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form.eMappe->text(), QStringLiteral("pub"));
    EXPECT_EQ(form.eBrukernavn->text(), QStringLiteral("kari"));
    EXPECT_EQ(form.ePassord->text(), QStringLiteral("hemmelig"));
    EXPECT_EQ(form.ePort->value(), 2121);
    EXPECT_FALSE(form.SSL->isChecked());

    form.eServer->setText(QStringLiteral("ftp.firma.example"));
    form.ePassord->setText(QStringLiteral("nytt"));
    form.ePort->setValue(990);
    form.SSL->setChecked(true);
    form.OkKnapp->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(stored(QStringLiteral("server")), QStringLiteral("ftp.firma.example"));
    EXPECT_EQ(stored(QStringLiteral("port")), QStringLiteral("990"));
    // Ticking the box selects the mode that checks the certificate, not merely the encrypting
    // "require".
    EXPECT_EQ(stored(QStringLiteral("sslmodus")), QStringLiteral("verify-full"));
    EXPECT_TRUE(IsProtectedSecret(stored(QStringLiteral("password"))));
    EXPECT_EQ(UnprotectSecret(stored(QStringLiteral("password"))), QStringLiteral("nytt"));
}

// The box shows whether the link is encrypted, a machine's old "ssl" and a
// missing mode included; only a change of the box names a mode.
TEST_F(FtpOppsettTest, TheSslBoxShowsTheModeAndOnlyAChangeWritesOne)
{
    // Rows cover each source of the box's state. With no key at all the link counts as encrypted;
    // "ssl" decides when there is no mode; a mode wins over "ssl", so disable with ssl=1 shows an
    // empty box. An untouched "require" stays "require", but unticking it stores "disable", and a
    // later tick would give "verify-full".
    const struct {
        const char* lines;
        bool checked;
        const char* afterOk;   // sslmodus after OK with the box as shown
        const char* afterFlip; // sslmodus after OK with the box changed
    } cases[] = {
        {"", true, "", "disable"},
        {"ssl=0", false, "", "verify-full"},
        {"ssl=1", true, "", "disable"},
        {"sslmodus=require", true, "require", "disable"},
        {"sslmodus=disable\r\nssl=1", false, "disable", "verify-full"},
    };
    for (const auto& c : cases) {
        for (bool flip : {false, true}) {
            storeAccount(21, QStringLiteral("hemmelig"), QString(), std::nullopt);
            // The first row is an empty string; skipping empty parts makes it write no key instead
            // of one with an empty name.
            for (const QString& line : QString::fromUtf8(c.lines).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                WriteIniString(ini::ServerKey(ini::FtpKind, line.section(QLatin1Char('='), 0, 0)),
                               line.section(QLatin1Char('='), 1));
            TServerOppsettForm form(QStringLiteral("FTP"));
            form.show();
            EXPECT_EQ(form.SSL->isChecked(), c.checked) << c.lines;
            if (flip)
                form.SSL->setChecked(!c.checked);
            form.OkKnapp->click();
            EXPECT_EQ(stored(QStringLiteral("sslmodus")), QString::fromUtf8(flip ? c.afterFlip : c.afterOk))
                << c.lines << (flip ? " changed" : "");
            // Passes share one store, so both keys are emptied for the next one. The first row's
            // changed pass stores "disable", while the second row expects sslmodus to remain empty
            // after a plain OK.
            WriteIniString(ini::FtpSslModus, QString());
            WriteIniString(ini::FtpSsl, QString());
        }
    }
}

TEST_F(FtpOppsettTest, DoubleClickShowsAndHidesThePassword)
{
    TServerOppsettForm form(QStringLiteral("FTP"));
    form.show();
    EXPECT_EQ(form.ePassord->toolTip(), QStringLiteral("Dobbelklikk for å skjule/vise passord i klartekst"));
    EXPECT_EQ(form.ePassord->echoMode(), QLineEdit::Password);
    QTest::mouseDClick(form.ePassord, Qt::LeftButton);
    EXPECT_EQ(form.ePassord->echoMode(), QLineEdit::Normal);
    QTest::mouseDClick(form.ePassord, Qt::LeftButton);
    EXPECT_EQ(form.ePassord->echoMode(), QLineEdit::Password);
}

TEST_F(FtpOppsettTest, AServerThatIsNoHostNameIsRefusedAndCancelStoresNothing)
{
    storeAccount(21);
    TServerOppsettForm form(QStringLiteral("FTP"));
    form.show();
    // An empty name, a space, a user part and a path are each refused.
    for (const char* bad : {"", "to ord", "kari@vert", "vert/mappe"}) {
        form.eServer->setText(QString::fromUtf8(bad));
        // The answer is arranged before the click, since a modal message holds up the click until
        // it is closed. An answered message and a dialog still visible together show the refusal.
        auto seen = AnswerModal(QStringLiteral("Ok"));
        form.OkKnapp->click();
        EXPECT_TRUE(seen->answered) << bad;
        EXPECT_TRUE(form.isVisible()) << bad;
    }
    // The field still holds "vert/mappe" here, so the old address in the store shows that Cancel
    // wrote nothing.
    form.AvbrytKnapp->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(stored(QStringLiteral("server")), QStringLiteral("127.0.0.1"));
}

} // namespace
