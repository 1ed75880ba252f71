/*
 * Checks how stored settings turn into what the dialog's controls show, and how those controls
 * turn back into stored text. Each test writes a settings file with useSettings, calls loaded to
 * get a dialog over it, and compares the controls through Shown. It may then change controls and
 * call Skriv, after which the file on disk is read again. The file has to be in place before
 * loaded, and a saved value is judged from the disk, never from the dialog.
 */
#include "Kontrollvisning.h"
#include "OppsettFixture.h"

#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "settings/OppsettFilDialog.h"
#include "settings/PrinterCombo.h"
#include "settings/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

class OppsettTypeTest : public OppsettFixture {
protected:
    // Reads the file anew on each call, so a value that only reached the dialog's memory does not
    // pass. It looks in STANDARD alone; a key of another section needs its own lookup.
    QString written(const QString& key) const { return onDisk().value(QStringLiteral("STANDARD"), key); }
};

// Shown as the program reads them; saved untouched, they stay as they stand.
TEST_F(OppsettTypeTest, StoredValuesAreShownByTheRulesOfTheirTypeAndKeptWhileUntouched)
{
    // Longer than the 255 characters the name field shows. The byte comparison after the save
    // proves that the 45 cut from view are still in the file.
    const QString long300(300, QLatin1Char('a'));
    const struct {
        const char* key;
        const char* control;
        // Goes into the file as it stands after the equals sign, so leading spaces and odd letter
        // case reach the reader.
        QString stored;
        QString shown;
    } cases[] = {
        {"Skriver_Fortrykt", "Fortrykt", "2", "[ ]"},      // a flag is on only for 1
        {"RotatedView", "Orientering", "2", "[x]"},        // the store's boolean: not 0
        {"ConfigBruker", "eConfigBruker", "ja", "[ ]"},    // no number, no truth
        {"Bekreft_Slett", "SlettPost", "ja", "[x]"},       // a delete asks for all but "Nei"
        {"Bekreft_Slett", "SlettPost", "NEI", "[x]"},
        {"Bekreft_Slett", "SlettPost", "Nei", "[ ]"},
        {"MailAtFax", "MtoF", "Ja", "[x]"},
        {"MailAtFax", "MtoF", "ja", "[ ]"},                // only "Ja" checks it
        {"LagreNyPost", "LagreNyPost", "nei", "[x]"},      // only "Nei" leaves it unchecked
        {"LagreNyPost", "LagreNyPost", "Nei", "[ ]"},
        {"Arbeid_BorteProsent", "RadioGroupBorte", "Ja", "Kroner"},
        {"Skriver_ToppMarg", "topp", "$1F", "31"},
        {"Skriver_BunnMarg", "bunn", "mye", "0"},          // read as 0, and 0 is a number
        {"Arbeid_PauseLengd1", "PauseLengd1", "75", "60"}, // the spin's range
        {"Skriver_Logojustering", "LogoJust", "tre", "tre"},
        {"Firma_Navn", "bNavn", long300, long300.left(255)},
        {"Arbeid_PauseTid1", "Pausetid1", " 7:30", "7:30"},
        {"Arbeid_ArbeidstidSlutt", "ArbeidSlutt", ":", ":"},
        {"Net_Alias", "Standard", "", "Tindravik"},        // the alias every table opens then
    };
    for (const auto& c : cases) {
        useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n") + QString::fromUtf8(c.key) +
                    QLatin1Char('=') + c.stored + QStringLiteral("\r\n"));
        // Taken before the dialog is loaded, so a write made while loading would be caught as well
        // as one made by the save.
        const QByteArray before = readFile(mainFile());
        loaded();
        EXPECT_EQ(Shown(control<QWidget>(c.control)), c.shown) << c.key << " " << c.stored.toStdString();
        ASSERT_TRUE(dialog->Skriv());
        // The whole file is compared, not just the key: a pause of 75 is shown as 60 but must stay
        // 75, and $1F must not become 31.
        EXPECT_EQ(readFile(mainFile()), before) << c.key << " " << c.stored.toStdString();
    }
}

// What the user leaves in a control is written by the rules of its type.
TEST_F(OppsettTypeTest, ATouchedControlIsWrittenByTheRulesOfItsType)
{
    const struct {
        const char* key;
        const char* control;
        const char* left;
        const char* written;
    } cases[] = {
        {"Bekreft_Slett", "SlettPost", "[ ]", "Nei"}, {"LagreNyPost", "LagreNyPost", "[ ]", "Nei"},
        {"MailAtFax", "MtoF", "[x]", "Ja"},            {"Skriver_Fortrykt", "Fortrykt", "[x]", "1"},
        {"RotatedView", "Orientering", "[x]", "1"},   {"Arbeid_BorteProsent", "RadioGroupBorte", "Prosent", "JA"},
        {"Arbeid_ArbeidstidSlutt", "ArbeidSlutt", "16:00", "16:00"},
        {"Database_SistBrukt", "Standard", "Lager", "Lager"},
    };
    // None of the keys in the table is in this file, so whatever is found afterwards was written
    // by this one save.
    useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n"));
    loaded();
    // All rows are set before the single save, and each differs from what its control shows while
    // its key is missing, so each is a real change.
    for (const auto& c : cases)
        SetShown(control<QWidget>(c.control), QString::fromUtf8(c.left));
    ASSERT_TRUE(dialog->Skriv());
    for (const auto& c : cases)
        EXPECT_EQ(written(c.key), QString::fromUtf8(c.written)) << c.key;
}

TEST_F(OppsettTypeTest, NumberFieldsThatHoldNoWholeNumberAreWrittenAsTheirFallback)
{
    // The fallback belongs to the field, not to the type: 25 for a margin, -4 for Giro, 0 for
    // AutoSec. Spaces around a whole number are dropped, while 1,5 is not cut to 1 but gives 25.
    const struct {
        const char* control;
        const char* key;
        const char* typed;
        const char* written;
    } cases[] = {
        {"topp", "Skriver_ToppMarg", "", "25"},          {"bunn", "Skriver_BunnMarg", "1,5", "25"},
        {"venstre", "Skriver_VenstreMarg", "x", "25"},   {"hoyre", "Skriver_HoyreMarg", " 7 ", "7"},
        {"Giro", "Girojustering", "", "-4"},             {"Giro", "Girojustering", "-2", "-2"},
        {"AutoSec", "DataBase_AutoTimerSekund", "ett", "0"}, {"AutoSec", "DataBase_AutoTimerSekund", "90", "90"},
    };
    // The stored 10 and 3 differ from the fallbacks, so an emptied field that kept its old value
    // would not pass as 25 or -4.
    useSettings(QStringLiteral("[STANDARD]\r\nSkriver_ToppMarg=10\r\nGirojustering=3\r\n"));
    loaded();
    // One dialog serves all rows and is saved after each. The second Giro row thus starts from a
    // field already saved as -4 and must still write -2.
    for (const auto& c : cases) {
        control<QLineEdit>(c.control)->setText(QString::fromUtf8(c.typed));
        ASSERT_TRUE(dialog->Skriv());
        EXPECT_EQ(written(c.key), QString::fromUtf8(c.written)) << c.control << " '" << c.typed << "'";
    }
}

TEST_F(OppsettTypeTest, WithEveryKeyAbsentEveryControlShowsWhatTheProgramThenUses)
{
    useSettings(QString());
    loaded();
    // The margins show the 25 mm that the prints use until they are saved.
    const QStringList margins = {"topp", "bunn", "venstre", "hoyre"};
    const QStringList zero = {"Giro", "AutoSec"};
    const QMap<QString, QString> folders = {
        {"rapport", "export/html/"}, {"vRapport", "export/html/varer/"}, {"kopimappe", "backup/"},
        {"SyncEdit", "sync/"},       {"eDatabase", "data/"},             {"eDokument", "data/docs/"},
        {"eKundemappe", "data/kunder/"}, {"eLeverandormappe", "data/leverandorer/"}, {"intranett", "intranett/"},
    };
    int edits = 0;
    // The search goes through all levels, so it also finds the edits Qt builds into other
    // controls; those are skipped by their empty or qt_ name.
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
        const QString name = e->objectName();
        // The edits of the combo boxes and spin boxes are theirs.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        ++edits;
        // An edit that is in no list and has no input mask must be empty. A new edit with a
        // default of its own has to be added to a list above.
        if (margins.contains(name))
            EXPECT_EQ(e->text(), QStringLiteral("25")) << name.toStdString();
        else if (zero.contains(name))
            EXPECT_EQ(e->text(), QStringLiteral("0")) << name.toStdString();
        else if (name == QLatin1String("Standard"))
            EXPECT_EQ(e->text(), QStringLiteral("Tindravik")) << "the alias the tables open";
        else if (folders.contains(name))
            EXPECT_EQ(e->text(), dataRoot() + folders[name]) << name.toStdString();
        else if (!e->inputMask().isEmpty())
            EXPECT_TRUE(TimeIsEmpty(e->text())) << name.toStdString();
        else
            EXPECT_EQ(e->text(), QString()) << name.toStdString();
    }
    // Without the count, a search that found too few edits would pass unnoticed. It changes
    // whenever a page gains or loses a named edit.
    EXPECT_EQ(edits, 102); // every edit of the eleven pages was looked at
    // A delete asks and a new record is saved at once while their keys are missing.
    for (QCheckBox* b : dialog->findChildren<QCheckBox*>()) {
        // Holds in both directions: these two boxes must be checked and every other one unchecked.
        EXPECT_EQ(b->isChecked(), b == dialog->LagreNyPost || b == dialog->SlettPost) << b->objectName().toStdString();
    }
    for (QSpinBox* s : dialog->findChildren<QSpinBox*>())
        EXPECT_EQ(s->value(), 0) << s->objectName().toStdString();
    for (QPlainTextEdit* m : dialog->findChildren<QPlainTextEdit*>()) {
        EXPECT_EQ(m->toPlainText(), QString()) << m->objectName().toStdString();
        EXPECT_FALSE(m->isReadOnly());
    }
    for (int row = 0; row < 25; ++row)
        EXPECT_EQ(Shown(dialog->Grid, row), QString());
    EXPECT_EQ(Shown(dialog->RadioGroupBorte), QStringLiteral("Kroner"));
    EXPECT_EQ(Shown(dialog->Skriver), QStringLiteral("Skriver A"));
    EXPECT_EQ(Shown(dialog->BrevSkriver), QStringLiteral("Skriver A"));
    EXPECT_EQ(Shown(dialog->FakturaDager), QString());
    EXPECT_EQ(Shown(dialog->FontHeader), QString());
    EXPECT_EQ(Shown(dialog->eConfigTls), QStringLiteral("verify-full")) << "the FTP account's TLS";
    EXPECT_FALSE(dialog->saved);
}

TEST_F(OppsettTypeTest, ThePrinterListShowsTheStoredPrinterOrTheDefaultBox)
{
    // Makes index 2 a real printer while 7 stays outside the list. It has to be added before the
    // dialog is loaded.
    printer.names << QStringLiteral("Skriver C");
    const struct {
        const char* stored; // nullptr: no key
        const char* shown;
        const char* standard;
        const char* written; // nullptr: still no key
    } cases[] = {
        {nullptr, "Skriver A", "[ ]", nullptr},
        {"-1", "", "[x]", "-1"},
        {"2", "Skriver C", "[ ]", "2"},
        // Another machine's printer, which this one lacks, is kept.
        {"7", "", "[ ]", "7"},
    };
    for (const auto& c : cases) {
        useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\n") +
                    (c.stored ? QStringLiteral("Skriver_Index=") + QString::fromUtf8(c.stored) + QStringLiteral("\r\n")
                              : QString()));
        loaded();
        EXPECT_EQ(dialog->Skriver->count(), 3);
        EXPECT_EQ(Shown(dialog->Skriver), QString::fromUtf8(c.shown)) << c.shown;
        EXPECT_EQ(Shown(dialog->StandardSkriver), QString::fromUtf8(c.standard)) << c.shown;
        ASSERT_TRUE(dialog->Skriv());
        // The first row shows Skriver A although no key exists; saving that untouched list must
        // not create the key.
        EXPECT_EQ(onDisk().contains(QStringLiteral("STANDARD"), QStringLiteral("Skriver_Index")), c.written != nullptr);
        if (c.written) {
            EXPECT_EQ(written(QStringLiteral("Skriver_Index")), QString::fromUtf8(c.written));
        }
    }

    // Checking the box clears the choice; choosing a printer clears the box.
    for (auto [combo, box, key] : {std::tuple{dialog->Skriver, dialog->StandardSkriver, "Skriver_Index"},
                                   std::tuple{dialog->BrevSkriver, dialog->StandardBrev, "Skriver_IndexBrev"}}) {
        // The dialog is still that of the last row, where printer 7 left the first list without a
        // choice. Choosing one here gives the click something to clear.
        combo->setPrinterIndex(1);
        box->click();
        EXPECT_EQ(combo->currentIndex(), -1);
        ASSERT_TRUE(dialog->Skriv());
        EXPECT_EQ(written(QString::fromUtf8(key)), QStringLiteral("-1"));
        combo->setCurrentIndex(2);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit combo->activated(2);
        EXPECT_FALSE(box->isChecked());
        ASSERT_TRUE(dialog->Skriv());
        // The box and the list share one key, so the index must replace the -1 written just
        // before.
        EXPECT_EQ(written(QString::fromUtf8(key)), QStringLiteral("2"));
    }
}

} // namespace
