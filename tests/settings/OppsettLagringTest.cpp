/*
 * Checks what a save leaves on disk, and that a save which cannot be completed is reported and
 * does not count as saved. The tests write a settings file, load the dialog from it, change a
 * control and then call Skriv() or click Ok, after which they compare the files' bytes. Files and
 * folders that loading should meet must be in place before loaded(), and a box that will come up
 * needs its answer queued first.
 */
#include "FullDisk.h"
#include "ModalAnswer.h"
#include "OppsettFixture.h"

#include "app/IniStore.h"
#include "app/core/cp1252.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {

class OppsettLagringTest : public OppsettFixture {
protected:
    QString stored(const QString& key) const { return onDisk().value(QStringLiteral("STANDARD"), key); }
    // The smallest file that lets the dialog close without the question about the working time,
    // which would otherwise mix with the boxes these tests wait for.
    static QString start() { return QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n"); }
};

TEST_F(OppsettLagringTest, ThePasswordIsSealedOnSavingAndAnOldReadableOneStillLoads)
{
    const QString ours = ProtectSecret(QStringLiteral("vårt"));
    const struct {
        const char* what;
        QString stored;
        const char* shown;
    } cases[] = {
        {"sealed", ours, "vårt"},
        {"readable", QStringLiteral("gammelt"), "gammelt"},
        {"absent", QString(), ""},
    };
    for (const auto& c : cases) {
        // The absent case still writes the key, with nothing after the equals sign.
        useSettings(start() + QStringLiteral("ConfigPassord=") + c.stored + QStringLiteral("\r\n"));
        loaded();
        EXPECT_EQ(dialog->eConfigPassord->text(), QString::fromUtf8(c.shown)) << c.what;
        EXPECT_EQ(dialog->eConfigPassord->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->eConfigPassord->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                             dialog->eConfigPassord),
                  '*');
        ASSERT_TRUE(dialog->Skriv());
        const QString after = stored(QStringLiteral("ConfigPassord"));
        EXPECT_EQ(UnprotectSecret(after), QString::fromUtf8(c.shown)) << c.what;
        // An empty password is not sealed, so the first two cases must come out protected and the
        // last must not.
        EXPECT_EQ(IsProtectedSecret(after), c.stored.size() > 0) << c.what;
        EXPECT_FALSE(readFile(mainFile()).contains("gammelt")) << c.what;
    }
}

TEST_F(OppsettLagringTest, APasswordSealedWithAnotherKeyStaysUntilANewOneIsTyped)
{
    // Sealed with the key that exists now. Once the key file is removed the text can no longer be
    // opened, as if it came from another machine.
    const QString foreign = ProtectSecret(QStringLiteral("annen maskin"));
    ASSERT_TRUE(QFile::remove(SecretKeyFile())); // the next seal makes a key of its own
    useSettings(start() + QStringLiteral("ConfigPassord=") + foreign + QStringLiteral("\r\n"));
    loaded();
    // The field is empty because the seal cannot be opened, not because there is no password.
    // Saving that emptiness would destroy the stored one, so an untouched field must leave the key
    // as it is.
    EXPECT_EQ(dialog->eConfigPassord->text(), QString());
    ASSERT_TRUE(dialog->Skriv());
    EXPECT_EQ(stored(QStringLiteral("ConfigPassord")), foreign);

    dialog->eConfigPassord->setText(QStringLiteral("nytt"));
    // setText() clears the modified flag of a QLineEdit, whereas typing sets it, so the test sets
    // it by hand to stand for a typed password.
    dialog->eConfigPassord->setModified(true);
    ASSERT_TRUE(dialog->Skriv());
    EXPECT_EQ(UnprotectSecret(stored(QStringLiteral("ConfigPassord"))), QStringLiteral("nytt"));
}

TEST_F(OppsettLagringTest, AnUnreadableStandardTextIsSaidOnceAndNeverWrittenOver)
{
    useSettings(start());
    // A folder in a text file's place cannot be read; for the standard texts that is said.
    ASSERT_TRUE(QDir().mkpath(StdTextFileName()));
    ASSERT_TRUE(QDir().mkpath(etc() + QStringLiteral("FIRMA.TXB")));
    writeFile(etc() + QStringLiteral("FIRMA.TXL"), "Hentes\r\n");
    auto box = AnswerModal(QStringLiteral("OK"));
    loaded();
    EXPECT_TRUE(box->answered);
    EXPECT_EQ(box->title, QStringLiteral("Feil"));
    EXPECT_TRUE(box->texts.contains(QStringLiteral("Feil under åpning av filen med standardtekster.")));
    // The two memos whose files are there but cannot be read are locked. FIRMA.TXV is merely
    // missing, so its memo stays open for a first text.
    EXPECT_TRUE(dialog->Memo->isReadOnly());
    EXPECT_TRUE(dialog->Bransjetekst->isReadOnly());
    EXPECT_FALSE(dialog->SdtTekst->isReadOnly());
    EXPECT_EQ(dialog->Leveringstekst->toPlainText(), QStringLiteral("Hentes")); // loading went on

    dialog->Leveringstekst->setPlainText(QStringLiteral("Hentes\nSendes"));
    ASSERT_TRUE(dialog->Skriv()); // no "FEIL" box is queued: none may come
    EXPECT_TRUE(QFileInfo(StdTextFileName()).isDir());
    // The memo's "\n" becomes "\r\n" on disk, and the last line gets an ending too.
    EXPECT_EQ(readFile(etc() + QStringLiteral("FIRMA.TXL")), QByteArray("Hentes\r\nSendes\r\n"));
    EXPECT_FALSE(QFile::exists(etc() + QStringLiteral("FIRMA.TXV"))); // nothing was typed in it
}

// A save is saved only once it is on disk: otherwise it says so, the dialog
// stays open and the file stays as it was.
TEST_F(OppsettLagringTest, ASettingsFileThatCannotBeWrittenIsReportedAndNotCalledSaved)
{
    // Over 64 KiB, so that the disk of OnAFullDisk cannot take it.
    QString big = start() + QStringLiteral("[ANNET]\r\n");
    // 300 lines of 250 characters plus key, equals sign and line ending come to 76,990 bytes, well
    // over 65,536.
    for (int i = 0; i < 300; ++i)
        big += QStringLiteral("N%1=").arg(i) + QString(250, QLatin1Char('x')) + QStringLiteral("\r\n");
    const struct {
        const char* what;
        QString ini;
        bool readOnly;
        const char* says;
    } cases[] = {
        {"full disk", big, false, "Kan ikke lagre oppsettet i "},
        {"read-only file", start(), true, " er skrivebeskyttet."},
    };
    for (const auto& c : cases) {
        useSettings(c.ini);
        loaded();
        // Taken after loading and before the click, so that the comparison covers just what the
        // failed save did.
        const QByteArray before = readFile(mainFile());
        if (c.readOnly) {
            ASSERT_TRUE(QFile::setPermissions(mainFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        dialog->show();
        dialog->bNavn->setText(QStringLiteral("Nytt navn"));
        auto said = AnswerModal(QStringLiteral("Ok"));
        // Returns a number because OnAFullDisk hands on its callable's result, as the next test
        // uses it.
        const auto press = [&] {
            dialog->OkKnapp->click();
            return 0;
        };
        if (c.readOnly)
            press();
        else
            OnAFullDisk(press);
        EXPECT_TRUE(said->answered) << c.what;
        EXPECT_TRUE(said->texts.join(QLatin1Char(' ')).contains(QString::fromUtf8(c.says))) << c.what;
        EXPECT_FALSE(dialog->saved) << c.what;
        EXPECT_TRUE(dialog->isVisible()) << c.what;
        EXPECT_EQ(readFile(mainFile()), before) << c.what;
        // The write right is given back so that the file can be replaced again.
        QFile::setPermissions(mainFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        dialog->hide();
    }
}

TEST_F(OppsettLagringTest, ATextThatCannotBeWrittenKeepsItsFileAndTheSaveIsNotCalledSaved)
{
    useSettings(start());
    writeFile(etc() + QStringLiteral("FIRMA.TXP"), "Tilbud\r\n");
    loaded();
    // Each "t" is one byte in the Windows code page, so this text passes 64 KiB while the settings
    // file is small enough to be saved. Only the text fails.
    dialog->StdTekst2->setPlainText(QString(70000, QLatin1Char('t')));
    auto feil = AnswerModal(QStringLiteral("OK"));
    const bool written = OnAFullDisk([&] { return dialog->Skriv(); });
    EXPECT_FALSE(written);
    EXPECT_FALSE(dialog->saved);
    EXPECT_TRUE(feil->answered);
    EXPECT_EQ(readFile(etc() + QStringLiteral("FIRMA.TXP")), QByteArray("Tilbud\r\n"));
    EXPECT_TRUE(readFile(mainFile()).contains("Arbeid_ArbeidstidStart=07:00")); // the rest was saved
    // The trailing star also matches a half-written copy beside the file, such as a name that
    // starts with FIRMA.TXP and goes on; none may be left.
    EXPECT_EQ(QDir(etc()).entryList({QStringLiteral("*.TXP*")}, QDir::Files), QStringList{QStringLiteral("FIRMA.TXP")});
}

} // namespace
