/*
 * Drives the settings dialog as a user would, by clicks, keys and answers to modal windows, and
 * checks both what the controls show and what reaches the settings file. SetUp writes a small
 * settings file, shown() puts a new dialog on screen, and stored() reads the file back from disk,
 * so a test sees what was saved and not what the program holds in memory. A modal window blocks
 * the call that opens it, so its answer is queued with AnswerModal or CloseModal before the click.
 */
#include "ModalAnswer.h"
#include "OppsettFixture.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "info/ModuleName.h"
#include "print/TPrintForm.h"
#include "settings/FontValg.h"
#include "settings/MultiRowTabs.h"
#include "settings/OppsettFilDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

namespace {

class OppsettHendelseTest : public OppsettFixture {
protected:
    void SetUp() override
    {
        // This override hides the base's SetUp, so it must be called here, and first: useSettings
        // writes into the folder it prepares. The working time start is in the file because a
        // dialog without one asks a question on closing.
        OppsettFixture::SetUp();
        useSettings(QStringLiteral("[STANDARD]\r\nArbeid_ArbeidstidStart=07:00\r\nFirma_Navn=Gammelt AS\r\n"));
    }
    QString stored(const QString& key) const { return onDisk().value(QStringLiteral("STANDARD"), key); }
    // Replaces the fixture's dialog, so a reference from an earlier call is dead afterwards.
    // Loading is left to show(), which is the path the program itself takes.
    TOppsettDialog& shown()
    {
        dialog = std::make_unique<TOppsettDialog>();
        dialog->show();
        return *dialog;
    }
};

TEST_F(OppsettHendelseTest, ShowingLoadsUnderTheLongCaptionAndEveryPageFitsTheFixedDialog)
{
    TOppsettDialog& d = shown();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Oppsett Tindravik CS versjon 4.98-364 30.01.2011 (init 5.13)"));
    EXPECT_EQ(d.bNavn->text(), QStringLiteral("Gammelt AS"));
    EXPECT_EQ(d.size(), QSize(619, 346));
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(ModuleName(), QStringLiteral("Oppsett"));

    QStringList captions;
    for (int i = 0; i < d.PageControl1->count(); ++i) {
        captions << d.PageControl1->tabText(i);
        // The dialog cannot grow, so a page whose layout asks for more than pageRect() would have
        // its controls squeezed or cut off.
        const QSize needs = d.PageControl1->widget(i)->minimumSizeHint();
        EXPECT_LE(needs.width(), d.PageControl1->pageRect().width()) << captions.last().toStdString();
        EXPECT_LE(needs.height(), d.PageControl1->pageRect().height()) << captions.last().toStdString();
        // Every tab lies within the dialog and clear of the others.
        EXPECT_TRUE(d.PageControl1->rect().contains(d.PageControl1->tabRect(i)));
        // Only earlier tabs are compared, which still meets each pair once: tab 2 is held against
        // 0 and 1.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(d.PageControl1->tabRect(i).intersects(d.PageControl1->tabRect(j)));
    }
    EXPECT_EQ(captions, (QStringList{"&Firma", "&Avdeling", "Arbei&d", "&Regnskap", "Faktura", "&Utskrift", "&Tekster",
                                     "&Diverse", "Databaser", "&Mapper", "&System"}));
    EXPECT_EQ(d.PageControl1->rowCount(), 2);

    // A tab is chosen by a click on it; its row then lies next to the page.
    const QRect system = d.PageControl1->tabRect(10);
    QTest::mouseClick(d.PageControl1, Qt::LeftButton, {}, system.center());
    EXPECT_EQ(d.PageControl1->currentIndex(), 10);
    // QRect::bottom() is the last pixel row inside the rectangle. With the page's top at 100 the
    // tab ends at 97, which leaves rows 98 and 99 between them.
    EXPECT_EQ(d.PageControl1->tabRect(10).bottom(), d.PageControl1->pageRect().top() - 3);

    // The name is the first window's that claims it.
    dialog.reset();
    // The first dialog has claimed the name already, so it is destroyed and the name reset before
    // another window claims it. The dialog built after that must leave the claim alone.
    ResetModuleName();
    ClaimModuleName(QStringLiteral("Vareuttak"));
    TOppsettDialog another;
    EXPECT_EQ(ModuleName(), QStringLiteral("Vareuttak"));
}

TEST_F(OppsettHendelseTest, BrukThenHentThenAvbrytLeavesTheSettingsWrittenButAnswersNotSaved)
{
    // The lambda works on the open dialog before Avbryt is pressed. Bruk writes "Nytt AS" and sets
    // saved; Hent then drops the unsaved text, shows the stored name again and clears saved. The
    // cancel therefore answers false although the file has changed.
    AnswerModal(QStringLiteral("Avbryt"), [](QWidget* w) {
        auto* d = static_cast<TOppsettDialog*>(w);
        d->bNavn->setText(QStringLiteral("Nytt AS"));
        d->BrukKnapp->click();
        EXPECT_TRUE(d->saved);
        d->bNavn->setText(QStringLiteral("Ulagret AS"));
        d->HentKnapp->click();
        EXPECT_EQ(d->bNavn->text(), QStringLiteral("Nytt AS"));
        EXPECT_FALSE(d->saved);
    });
    EXPECT_FALSE(ShowSettingsDialog());
    EXPECT_EQ(stored(QStringLiteral("Firma_Navn")), QStringLiteral("Nytt AS"));

    AnswerModal(QStringLiteral("Ok"), [](QWidget* w) {
        static_cast<TOppsettDialog*>(w)->bNavn->setText(QStringLiteral("Lagret AS"));
    });
    EXPECT_TRUE(ShowSettingsDialog());
    EXPECT_EQ(stored(QStringLiteral("Firma_Navn")), QStringLiteral("Lagret AS"));
}

TEST_F(OppsettHendelseTest, ClosingWithoutAWorkingTimeStartAsksAndYesKeepsTheDialogOpen)
{
    // Ja means the user wants to enter the time, so the dialog stays; Nei lets it close. The
    // question depends on the field being empty, not on its form: "7" closes without one just as
    // "07:00" does.
    const struct {
        const char* start;
        const char* how;
        const char* answer; // nullptr: no question
        bool closes;
    } cases[] = {
        {"", "Avbryt", "Ja", false},   {"", "Avbryt", "Nei", true}, {"", "close", "Ja", false},
        {"", "Escape", "Nei", true},   {"", "Ok", "Ja", false},     {"7", "Avbryt", nullptr, true},
        {"07:00", "close", nullptr, true},
    };
    for (const auto& c : cases) {
        TOppsettDialog& d = shown();
        d.ArbeidStart->setText(QString::fromUtf8(c.start));
        // The way of closing doubles as the company name, so the file shows afterwards which
        // closing saved. A cancel or close that wrote would leave "Avbryt", "close" or "Escape"
        // there instead of "Ok".
        d.bNavn->setText(QString::fromUtf8(c.how));
        auto asked = c.answer ? AnswerModal(QString::fromUtf8(c.answer)) : nullptr;
        const QString how = QString::fromUtf8(c.how);
        if (how == QLatin1String("close"))
            d.close();
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            (how == QLatin1String("Ok") ? d.OkKnapp : d.AvbrytKnapp)->click();
        // asked is null for the rows without a question, and those have no box to check.
        if (asked) {
            EXPECT_TRUE(asked->answered) << c.how;
            EXPECT_TRUE(asked->texts.contains(QStringLiteral("Arbeidstid er ikke innlagt, legge det inn nå ?")));
        }
        EXPECT_EQ(d.isVisible(), !c.closes) << c.start << " " << c.how << " " << (c.answer ? c.answer : "");
        if (!c.closes) {
            // Page 2 is "Arbei&d"; the dialog turns to it so that the user can fill in the missing
            // time.
            EXPECT_EQ(d.PageControl1->currentIndex(), 2);
            // focusWidget() is null when no widget of the application has the focus, as when the
            // test's window is not active. Then there is nothing to check.
            EXPECT_TRUE(d.ArbeidStart->hasFocus() || !QApplication::focusWidget());
        }
        // Without this, shown() would build the next dialog while the old one still existed, since
        // make_unique runs before the assignment deletes the old object.
        dialog.reset();
    }
    // "O&k" saved before it asked.
    EXPECT_EQ(stored(QStringLiteral("Firma_Navn")), QStringLiteral("Ok"));

    // A program asked to end (SIGTERM closes the modal windows) is not held up by the question.
    TOppsettDialog& d = shown();
    d.ArbeidStart->setText(QString());
    // The flag belongs to the whole program, so it is put back right after the close and does not
    // reach later tests. No answer is queued, as no question may come.
    Program().terminateRequested = true;
    d.close();
    Program().terminateRequested = false;
    EXPECT_FALSE(d.isVisible());
}

TEST_F(OppsettHendelseTest, LiggendeArkTurnsThePreviewAtOnceAndACancelLeavesItTurned)
{
    TOppsettDialog& d = shown();
    // Had the preview been turned already, the check after the click would prove nothing, so the
    // test stops here in that case.
    ASSERT_FALSE(PrintForms().PreviewRotated);
    d.Orientering->click();
    EXPECT_TRUE(PrintForms().PreviewRotated);
    d.AvbrytKnapp->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(PrintForms().PreviewRotated);
    // The preview is turned by the click itself, but the key is written on saving, so after a
    // cancel the two differ.
    EXPECT_FALSE(onDisk().contains(QStringLiteral("STANDARD"), QStringLiteral("RotatedView")));

    // Loading the box does not turn the preview back; only the user does.
    shown();
    EXPECT_FALSE(dialog->Orientering->isChecked());
    EXPECT_TRUE(PrintForms().PreviewRotated);
}

TEST_F(OppsettHendelseTest, TheStandardButtonsPutTheSuitesNames)
{
    TOppsettDialog& d = shown();
    // The arrays run in step: index i ties a field to its button and its name. The "x" put in
    // first makes sure the name comes from the click.
    QLineEdit* fields[] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4};
    QPushButton* buttons[] = {d.Standard1, d.Standard2, d.Standard3, d.Standard4};
    const QStringList names = {"Kunde", "Leverandør", "Utstyrsleverandør", "Bransje"};
    for (int i = 0; i < 4; ++i) {
        fields[i]->setText(QStringLiteral("x"));
        buttons[i]->click();
        EXPECT_EQ(fields[i]->text(), names[i]);
        EXPECT_EQ(buttons[i]->text(), QStringLiteral("Standard"));
    }
}

TEST_F(OppsettHendelseTest, DoubleClickOnTheHeaderFontOffersScalableFacesAndPutsTheChosenOne)
{
    TOppsettDialog& d = shown();
    // lineEdit() returns null for a combo box that is not editable, and the double clicks below
    // are sent to that line edit.
    EXPECT_TRUE(d.FontHeader->isEditable());
    EXPECT_EQ(d.FontHeader->toolTip(), QStringLiteral("Dobbelklikk for å hent ny font"));
    QStringList items;
    for (int i = 0; i < d.FontHeader->count(); ++i)
        items << d.FontHeader->itemText(i);
    EXPECT_EQ(items, (QStringList{"Arial", "Arial Black", "Comic Sans MS", "Courier", "Courier New", "Times New Roman",
                                  "Verdana"}));

    // Filled in while the font dialog is open, so it has to outlive the double click. A failed
    // ASSERT leaves just the lambda, not the test; chosen is then still empty, which the check
    // after the click catches.
    QString chosen;
    AnswerModal(QStringLiteral("OK"), [&chosen](QWidget* w) {
        auto* fonts = w->findChild<QFontComboBox*>(QStringLiteral("Skrift"));
        ASSERT_TRUE(fonts);
        ASSERT_GT(fonts->count(), 0);
        for (int i = 0; i < fonts->count(); ++i)
            EXPECT_TRUE(QFontDatabase::isScalable(fonts->itemText(i))) << fonts->itemText(i).toStdString();
        fonts->setCurrentIndex(fonts->count() - 1);
        chosen = static_cast<TFontValg*>(w)->face();
    });
    QTest::mouseDClick(d.FontHeader->lineEdit(), Qt::LeftButton);
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(d.FontHeader->currentText(), chosen);

    AnswerModal(QStringLiteral("Avbryt"));
    QTest::mouseDClick(d.FontHeader->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(d.FontHeader->currentText(), chosen);
}

TEST_F(OppsettHendelseTest, TheOpenFileDialogKeepsItsFilterAndTheProgramButtonsTurnToProgramFiles)
{
    TOppsettDialog& d = shown();
    const QString folder = tempPath(QStringLiteral("programmer/"));
    // The program filter goes by the execute right and not by an extension: "skriv" has the right
    // and is listed, while the text file and the page are left out.
    writeFile(folder + QStringLiteral("skriv"), "#!/bin/sh\n");
    QFile::setPermissions(folder + QStringLiteral("skriv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
    writeFile(folder + QStringLiteral("notat.txt"), "tekst");
    writeFile(folder + QStringLiteral("side.htm"), "<html>");
    d.Tekstbehandler->setText(folder + QStringLiteral("skriv"));
    d.intranett->setText(folder + QStringLiteral("side.htm"));

    // The names the dialog lists, once they are the expected ones or the wait is over.
    auto listed = [](QWidget* w, const QString& expected) {
        // "listView" is the object name Qt gives the list in its own file dialog.
        auto* view = w->findChild<QListView*>(QStringLiteral("listView"));
        auto names = [view] {
            QStringList n;
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                n << view->model()->index(r, 0, view->rootIndex()).data().toString();
            // The view's order does not matter here; sorting makes the joined text comparable, as
            // in "notat.txt side.htm skriv".
            n.sort();
            return n.join(QLatin1Char(' '));
        };
        (void)QTest::qWaitFor([&] { return names() == expected; }, 3000);
        // The names are read again instead of returning the wait's verdict, so a mismatch prints
        // what was listed.
        return names();
    };
    // The order of the rows matters, as each starts from the filter the one before left. The text
    // program's button opens on programs and the user picks Html; the intranet button keeps that,
    // then keeps AlleFiler. The spreadsheet button turns back to programs. Cancelling does not
    // undo a picked filter.
    const struct {
        QPushButton* button;
        int opensOn;
        const char* lists;
        int userPicks; // -1: leaves it
    } steps[] = {
        {d.TekstbehandlerKnapp, TOppsettFilDialog::Programfiler, "skriv", TOppsettFilDialog::Html},
        {d.IntranettKnapp, TOppsettFilDialog::Html, "side.htm", TOppsettFilDialog::AlleFiler},
        {d.IntranettKnapp, TOppsettFilDialog::AlleFiler, "notat.txt side.htm skriv", -1},
        {d.RegneArkKnapp, TOppsettFilDialog::Programfiler, "skriv", -1},
    };
    for (const auto& s : steps) {
        AnswerModal(QStringLiteral("Avbryt"), [&](QWidget* w) {
            auto* files = static_cast<TOppsettFilDialog*>(w);
            EXPECT_EQ(files->filterIndex(), s.opensOn);
            EXPECT_EQ(listed(w, QString::fromUtf8(s.lists)), QString::fromUtf8(s.lists));
            if (s.userPicks >= 0)
                files->setFilterIndex(s.userPicks);
        });
        s.button->click();
    }
    EXPECT_EQ(d.Tekstbehandler->text(), folder + QStringLiteral("skriv")); // cancelled: as it was

    // A chosen file becomes the field's text.
    AnswerModal(QStringLiteral("Åpne"), [&](QWidget* w) {
        // "fileNameEdit" is Qt's name for the file name field; the text put there is what Åpne
        // accepts.
        w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(folder + QStringLiteral("skriv"));
    });
    d.RegneArkKnapp->click();
    EXPECT_EQ(d.RegneArk->text(), QDir::toNativeSeparators(folder + QStringLiteral("skriv")));
}

TEST_F(OppsettHendelseTest, AFolderButtonPutsTheChosenFolderAndACancelLeavesTheField)
{
    TOppsettDialog& d = shown();
    const QString chosen = tempPath(QStringLiteral("valgt"));
    QDir().mkpath(chosen);
    auto* button = d.findChild<QPushButton*>(QStringLiteral("kopimappeKnapp"));
    ASSERT_TRUE(button);
    const QString before = d.kopimappe->text();
    CloseModal();
    button->click();
    EXPECT_EQ(d.kopimappe->text(), before);

    // "Choose" is Qt's own caption for the accept button when a folder is being picked.
    AnswerModal(QStringLiteral("Choose"), [&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Velg mappe"));
        static_cast<QFileDialog*>(w)->selectFile(chosen);
    });
    button->click();
    // The field gets a slash at the end that the picked path lacks: "valgt" becomes "valgt/".
    EXPECT_EQ(d.kopimappe->text(), chosen + QLatin1Char('/'));
}

} // namespace
