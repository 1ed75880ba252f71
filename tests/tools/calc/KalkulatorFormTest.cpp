/*
 * Drives the calculator window through its real widgets and checks the list, the derived figures,
 * the stored state and the window's size. Most tests make the form, put numbers in with Enter()
 * (parsed like typed input) or fill() (texts taken as they stand), and then read labels that are
 * recomputed from the checked items. The sum of those items feeds the second calculation, the VAT
 * figures and any entry that starts with an operator. Tests that open a dialog prepare its answer
 * first, because the dialog blocks the call that opens it.
 */
#include "KalkulatorFixture.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/Updater.h"
#include "app/platform/Shell.h"
#include "tools/KalkulatorTall.h"
#include "tools/KalkulatorWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <cmath>

namespace {

using KalkulatorForm = KalkulatorFixture;

// Replaces whatever is in the entry field and presses Return. It does not check that the entry was
// taken: an accepted one becomes row 0 and empties the field, a refused one stays there.
void Enter(TKalkulatorForm* f, const QString& text)
{
    f->eInn->setText(text);
    QTest::keyClick(f->eInn, Qt::Key_Return);
}

TEST_F(KalkulatorForm, EntriesGoOnTopInTheirFormatAndAreSummed)
{
    make();
    Enter(form.get(), QStringLiteral("1234.5"));
    Enter(form.get(), QStringLiteral("-123,45"));
    // Entry texts are padded on the left to 16 characters, with a space before each group of three
    // digits. The space comes after a minus sign too, hence "- 123.45".
    EXPECT_EQ(items(), (QStringList{QStringLiteral("        - 123.45"), QStringLiteral("        1 234.50")}));
    EXPECT_EQ(checks(), (QList<bool>{true, true}));
    EXPECT_EQ(form->eInn->text(), QString()) << "taken entries are emptied";
    EXPECT_EQ(form->ListeSumLabel->text(), QStringLiteral("        1 111.05"));
    EXPECT_EQ(form->ListeAntallLabel->text(), QStringLiteral("2"));
    // A tool window with minimise, and no maximise.
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // (1234.50 - 123.45) / 2 = 1111.05 / 2 = 555.525; the average is not rounded to the two
    // decimals shown in the list.
    EXPECT_NEAR(form->average(), 555.525, 1e-9);

    // Products, quotients and the list-sum forms.
    form->TallListe->clear();
    Enter(form.get(), QStringLiteral("12/4"));
    EXPECT_EQ(Trimmed(form->itemText(0)), QStringLiteral("3.00"));
    Enter(form.get(), QStringLiteral("2*3/4"));
    EXPECT_EQ(Trimmed(form->itemText(0)), QStringLiteral("0.38"));
    // A leading operator takes the list sum as its left side, so this entry depends on the two
    // items above still being there and checked.
    Enter(form.get(), QStringLiteral("/4")); // 3.375 / 4
    EXPECT_EQ(Trimmed(form->itemText(0)), QStringLiteral("0.84"));

    // Nothing to add: the entry stays for the user to correct.
    for (const QString& nothing : {QString(), QStringLiteral("abc"), QStringLiteral("5*0")}) {
        // "5*0" is a valid product, but a result of zero is not added either. The count stays at
        // the three items entered above.
        Enter(form.get(), nothing);
        EXPECT_EQ(form->TallListe->count(), 3) << qPrintable(nothing);
        EXPECT_EQ(form->eInn->text(), nothing);
    }
}

TEST_F(KalkulatorForm, ArithmeticErrorsAreReportedAndKeepTheEntry)
{
    make();
    // Must be prepared before the key press: the message box runs inside Enter(), which returns
    // only when the box is closed.
    auto seen = AnswerModal(QStringLiteral("Ok"));
    Enter(form.get(), QStringLiteral("5/0"));
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Kan ikke dele på null.")));
    EXPECT_EQ(form->eInn->text(), QStringLiteral("5/0"));
    EXPECT_EQ(form->TallListe->count(), 0);

    seen = AnswerModal(QStringLiteral("Ok"));
    form->eInn->setText(QStringLiteral("-4"));
    // Only the release is sent and the root is still tried, so this key acts on release. Without a
    // press no "r" is typed, and the field must come back as exactly "-4".
    QTest::keyRelease(form->eInn, Qt::Key_R);
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Kan ikke ta kvadratroten av et negativt tall.")));
    EXPECT_EQ(form->eInn->text(), QStringLiteral("-4"));
}

TEST_F(KalkulatorForm, EntryKeys)
{
    make();
    // K squares, P puts in pi, R takes the square root and C clears. Both comma and point are read
    // as the decimal sign, but results are written with a point. Squares drop needless decimals
    // (12 gives 144), while roots keep eight, so 16 gives 4.00000000.
    const struct {
        const char* before;
        Qt::Key key;
        const char* after;
    } cases[] = {
        {"12", Qt::Key_K, "144"},     {"1,5", Qt::Key_K, "2.25"},       {"0.1", Qt::Key_K, "0.01"},
        {"", Qt::Key_P, "3.14159265"}, {"2", Qt::Key_R, "1.41421356"}, {"16", Qt::Key_R, "4.00000000"},
        {"77", Qt::Key_C, ""},
    };
    for (const auto& c : cases) {
        form->eInn->setText(QString::fromLatin1(c.before));
        QTest::keyClick(form->eInn, c.key);
        EXPECT_EQ(form->eInn->text(), QString::fromLatin1(c.after)) << c.before << " " << c.key;
    }

    fill({QStringLiteral("5.00")});
    form->eInn->setText(QStringLiteral("9"));
    QTest::keyClick(form->eInn, Qt::Key_C);
    EXPECT_EQ(form->TallListe->count(), 1) << "C alone keeps the list";
    // Control must be up: with both modifiers held the key is not the command that empties the
    // list, so the one item stays.
    QTest::keyClick(form->eInn, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->TallListe->count(), 1) << "only Shift alone empties the list";
    QTest::keyClick(form->eInn, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_EQ(form->TallListe->count(), 0);
    EXPECT_EQ(form->eInn->text(), QString());
}

// The expected figures follow from a VAT rate of 25 %. With the box off, the sum 125 is taken as
// without VAT: 125 * 0.25 = 31.25 is added, giving 156.25. With the box on, 125 already includes
// it: 125 / 1.25 = 100 is the price without VAT and 25 the VAT.
TEST_F(KalkulatorForm, VatBothWaysAndSingleNumberMode)
{
    make();
    form->showPanel(form->mvaPanel, true);
    fill({QStringLiteral("100.00")});
    form->MsModus->setChecked(true);
    Enter(form.get(), QStringLiteral("*1.25"));
    EXPECT_EQ(items(), (QStringList{KalkEntryText(125), QStringLiteral("100.00")}));
    // In this mode a new result unchecks the number it came from. The sum is therefore 125 and not
    // 225, and a chain of operations always goes on from the latest result.
    EXPECT_EQ(checks(), (QList<bool>{true, false}));
    EXPECT_EQ(Trimmed(form->ListeSumLabel->text()), QStringLiteral("125.00"));
    EXPECT_EQ(Trimmed(form->mvaLabel->text()), QStringLiteral("31.25"));
    EXPECT_EQ(form->mva2label->text(), QStringLiteral("inkl. mva"));
    EXPECT_EQ(Trimmed(form->inklmvalabel->text()), QStringLiteral("156.25"));

    form->show();
    QTest::mouseClick(form->mvacheck, Qt::LeftButton);
    // Fatal, since the figures below mean something else when the box is not on.
    ASSERT_TRUE(form->mvacheck->isChecked());
    EXPECT_EQ(Trimmed(form->mvaLabel->text()), QStringLiteral("25.00"));
    EXPECT_EQ(form->mva2label->text(), QStringLiteral("eks. mva"));
    EXPECT_EQ(Trimmed(form->inklmvalabel->text()), QStringLiteral("100.00"));

    // The next "*" works on the single checked number only.
    Enter(form.get(), QStringLiteral("*2"));
    // 125 * 2 = 250. Had the older 100.00 still counted, the result would have been 450.
    EXPECT_EQ(Trimmed(form->itemText(0)), QStringLiteral("250.00"));
    EXPECT_EQ(checks(), (QList<bool>{true, false, false}));
}

TEST_F(KalkulatorForm, SecondCalculationAndItsVatBase)
{
    make();
    form->showPanel(form->Regnepanel, true);
    fill({QStringLiteral("200.00"), QStringLiteral("50.00")});
    // The list sum is 250 for every case. Operation 0 is a percentage (10 % gives 25), 1 a
    // division (250 / 4 = 62.50) and 2 a multiplication (250 * 1.5 = 375). Setting the combo box
    // or the number is enough to recompute; no button is pressed.
    const struct {
        int op;
        const char* r;
        const char* result;
    } cases[] = {
        {0, "10", "25.00"}, {0, "0", "0.00"}, {1, "4", "62.50"}, {1, "", "0.00"}, {2, "1,5", "375.00"},
    };
    for (const auto& c : cases) {
        form->RegneCombo->setCurrentIndex(c.op);
        form->RegneTall->setText(QString::fromLatin1(c.r));
        EXPECT_EQ(Trimmed(form->RegneSum->text()), QString::fromLatin1(c.result)) << c.op << " " << c.r;
    }

    // Back to 10 % of 250, so the VAT base is 25 and the VAT 25 * 0.25 = 6.25. The VAT label is
    // kept up to date although this test never opens the VAT panel.
    form->RegneCombo->setCurrentIndex(0);
    form->RegneTall->setText(QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(form->vatBase(), 25.0) << "the shown second result is the VAT base";
    EXPECT_EQ(Trimmed(form->mvaLabel->text()), QStringLiteral("6.25"));
    // Hiding the panel alone moves the VAT base back to the list sum and recomputes at once: 250 *
    // 0.25 = 62.50.
    form->showPanel(form->Regnepanel, false);
    EXPECT_DOUBLE_EQ(form->vatBase(), 250.0);
    EXPECT_EQ(Trimmed(form->mvaLabel->text()), QStringLiteral("62.50"));
}

TEST_F(KalkulatorForm, SquareRootAndStaleFiguresAfterEmptying)
{
    make();
    fill({QStringLiteral("16.00")});
    EXPECT_EQ(Trimmed(form->Kvadrat->text()), QStringLiteral("256.00"));
    EXPECT_EQ(Trimmed(form->Kvadratrot->text()), QStringLiteral("4.00"));

    form->TallListe->clear();
    fill({QStringLiteral("-20.00"), QStringLiteral("10.00")});
    // The sum is now -10. A negative sum blanks the square as well as the root, so figures of the
    // earlier 16.00 must not be left standing.
    EXPECT_EQ(form->Kvadrat->text(), QString());
    EXPECT_EQ(form->Kvadratrot->text(), QString());
    EXPECT_EQ(form->ListeSumLabel->text(), QString(10, QLatin1Char(' ')) + QStringLiteral("-10.00"));

    // An empty list leaves the last figures, and the list sum still carries.
    form->SlettHele->trigger();
    EXPECT_EQ(form->TallListe->count(), 0);
    EXPECT_EQ(Trimmed(form->ListeSumLabel->text()), QStringLiteral("-10.00"));
    form->eInn->setText(QStringLiteral("7"));
    QTest::mouseClick(form->CKnapp, Qt::LeftButton);
    EXPECT_EQ(form->eInn->text(), QString());
    EXPECT_EQ(Trimmed(form->ListeSumLabel->text()), QStringLiteral("-10.00"));
    Enter(form.get(), QStringLiteral("*3"));
    EXPECT_EQ(Trimmed(form->itemText(0)), QStringLiteral("-30.00"));
}

TEST_F(KalkulatorForm, AFigureTooWideIsMarkedAsCutUntilTheWindowIsWidened)
{
    make();
    // Qt holds back the resize event of a hidden widget until it is shown, so the window must be
    // up before widths are tested.
    form->show();
    form->VisSnitt->trigger();
    for (const double sum : {1234604.8, 123456789012.34}) {
        form->TallListe->clear();
        fill({KalkEntryText(sum)});
        // Both sums have at most two decimals, so the item text loses nothing and the square
        // worked out here matches the one the form gets from its list.
        const QString square = Trimmed(KalkFigureText(sum * sum));
        EXPECT_EQ(Trimmed(form->Kvadrat->text()), square) << "the text is whole for copying";

        // Narrowed anew in each round, because the round before left the window 600 wide.
        form->resize(TKalkulatorForm::kVenstreWidth, form->height());
        const QString shown = form->Kvadrat->shownText();
        const bool cut = Trimmed(shown) != square;
        // Whether the smaller figure fits depends on the font of the machine, so only the larger
        // one is required to be cut. The checks inside the block below run for either when it is.
        EXPECT_TRUE(sum < 1e9 || cut) << "a 28-digit figure cannot fit the narrow window";
        if (cut) {
            EXPECT_TRUE(shown.startsWith(QStringLiteral("…"))) << shown.toStdString();
            // The cut takes digits from the front: what follows the ellipsis must be the end of
            // the whole figure.
            EXPECT_TRUE(square.endsWith(shown.mid(1))) << shown.toStdString();
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), form->Kvadrat->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(form->Kvadrat, &help);
            EXPECT_EQ(QToolTip::text(), square) << "the whole figure is in the tool tip";
            QToolTip::hideText();
        }

        form->resize(600, form->height());
        EXPECT_EQ(form->width(), 600);
        EXPECT_EQ(form->SnittPanel->width(), 600) << "the panels follow the window";
        EXPECT_EQ(Trimmed(form->Kvadrat->shownText()), square) << sum;
    }
    form->resize(100, form->height());
    EXPECT_EQ(form->width(), TKalkulatorForm::kVenstreWidth) << "no narrower than its design";
    form->TallListe->clear();
    fill({QStringLiteral("12.50")});
    EXPECT_EQ(form->Kvadrat->shownText(), form->Kvadrat->text()) << "a figure that fits is shown as it stands";
}

TEST_F(KalkulatorForm, MarkingCommands)
{
    make();
    // The command unchecks one smallest and one largest number. In 5, -3, 8 that leaves the 5. The
    // list of negatives catches a search that starts from zero, which would never find -1 as the
    // largest. Of two equal largest numbers only the first is unchecked, and a single number is
    // both smallest and largest, so nothing stays checked.
    const struct {
        QStringList list;
        QList<bool> after;
    } minMax[] = {
        {{"5", "-3", "8"}, {true, false, false}},
        {{"-1", "-5", "-2"}, {false, false, true}},
        {{"3", "3", "1"}, {false, true, false}},
        {{"4"}, {false}},
    };
    for (const auto& c : minMax) {
        form->TallListe->clear();
        fill(c.list);
        form->MerkMinMax->trigger();
        EXPECT_EQ(checks(), c.after) << qPrintable(c.list.join(QLatin1Char(',')));
    }
    // Still the last case, the lone 4 that was unchecked.
    EXPECT_DOUBLE_EQ(form->listSum(), 0.0);

    form->TallListe->clear();
    form->MerkMinMax->trigger(); // an empty list: nothing happens

    // Powers of two make each set of checked items give its own sum: inverting leaves 2 + 4 = 6,
    // and all three give 7.
    fill({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}, {true, false, false});
    QTest::mouseClick(form->InverterKnapp, Qt::LeftButton);
    EXPECT_EQ(checks(), (QList<bool>{false, true, true}));
    EXPECT_DOUBLE_EQ(form->listSum(), 6.0);
    form->MerkIngen->trigger();
    EXPECT_DOUBLE_EQ(form->listSum(), 0.0);
    QTest::mouseClick(form->AlleKnapp, Qt::LeftButton);
    EXPECT_EQ(checks(), (QList<bool>{true, true, true}));
    EXPECT_DOUBLE_EQ(form->listSum(), 7.0);
    EXPECT_EQ(form->checkedCount(), 3);

    // A check the user clicks counts at once.
    form->TallListe->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_DOUBLE_EQ(form->listSum(), 3.0);
}

// Each row is worth 14 pixels of window height, but only while VisJuster is on. The heights are
// compared with one measured earlier in the test, so the window frame of the machine does not
// matter.
TEST_F(KalkulatorForm, DeletingShrinksTheWindowWhenItFollowsTheCount)
{
    make();
    fill({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}, {false, true, false});
    const int start = form->outerHeight();
    form->SlettUmerkede->trigger();
    EXPECT_EQ(items(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(form->outerHeight(), start) << "not following the count";

    form->VisJuster->setChecked(true);
    Enter(form.get(), QStringLiteral("3"));
    EXPECT_EQ(form->outerHeight(), start + 14) << "one row more";
    // Both this and the new number below recompute the figures. Growth must come from added rows
    // only, or each recomputation would make the window taller.
    form->MerkAlle->trigger();
    form->RegneTall->setText(QStringLiteral("12"));
    EXPECT_EQ(form->outerHeight(), start + 14) << "recomputing adds no rows";
    fill({QStringLiteral("5"), QStringLiteral("6")}, {false, false});
    // Four rows now: two left from before and the two just filled in. Deleting two takes off 2 *
    // 14 = 28, and emptying the list 4 * 14 = 56, both counted from this height.
    const int four = form->outerHeight();
    QTest::mouseClick(form->SlettKnapp, Qt::LeftButton);
    EXPECT_EQ(form->TallListe->count(), 2);
    EXPECT_EQ(form->outerHeight(), four - 28);
    form->SlettHele->trigger();
    EXPECT_EQ(form->outerHeight(), four - 56);
}

TEST_F(KalkulatorForm, DraggingAFigureIntoTheEntry)
{
    make();
    fill({QStringLiteral("1 000.00"), QStringLiteral("234.50")});
    ASSERT_EQ(form->ListeSumLabel->text(), QStringLiteral("        1 234.50"));

    // Stands in for a drag with the mouse: the label's drag data is sent to the field in hand-made
    // events. The data object has to outlive both events, which only point to it.
    std::unique_ptr<QMimeData> data(KalkLabelDragData(form->ListeSumLabel));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->eInn, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->eInn, &drop);
    // A dropped figure is taken as an entry at once, without Return. It goes on top, the field is
    // left empty, and the sum doubles to 2 * 1234.50 = 2469.
    EXPECT_EQ(form->itemText(0), QStringLiteral("        1 234.50"));
    EXPECT_EQ(form->eInn->text(), QString());
    EXPECT_DOUBLE_EQ(form->listSum(), 2469.0);

    // Other drags are refused: plain text, and labels that are no figures.
    QMimeData text;
    text.setText(QStringLiteral("99"));
    std::unique_ptr<QMimeData> caption(KalkLabelDragData(form->SumTekst));
    for (QMimeData* refused : {&text, caption.get()}) {
        QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, refused, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->eInn, &other);
        EXPECT_FALSE(other.isAccepted());
        // The drop is sent although the enter event was refused, which Qt would not do in a real
        // drag, so the drop handler must check the data for itself.
        QDropEvent otherDrop(QPointF(5, 5), Qt::CopyAction, refused, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->eInn, &otherDrop);
    }
    EXPECT_EQ(form->TallListe->count(), 3);
    EXPECT_EQ(form->eInn->text(), QString());
}

TEST_F(KalkulatorForm, DoubleClicksCopyFiguresWithoutSpaces)
{
    make();
    form->showPanel(form->mvaPanel, true);
    form->show();
    fill({QStringLiteral("1 234.50"), QStringLiteral("-2 469.00")}, {true, false});
    QClipboard* clip = QApplication::clipboard();

    // Only 1 234.50 is checked. VAT is 308.625, copied as 308.63, and the total 1543.125 becomes
    // 1543.13. The two captions copy the figure they stand beside.
    const struct {
        QLabel* label;
        const char* copied;
    } cases[] = {
        {form->SumTekst, "1234.50"},    {form->ListeSumLabel, "1234.50"}, {form->mvaLabel, "308.63"},
        {form->mva2label, "1543.13"},   {form->inklmvalabel, "1543.13"},
    };
    for (const auto& c : cases) {
        // Neighbouring cases expect the same text, so a double click that copied nothing would
        // pass on what the case before left behind.
        clip->clear();
        QTest::mouseDClick(c.label, Qt::LeftButton);
        EXPECT_EQ(clip->text(), QString::fromLatin1(c.copied)) << qPrintable(c.label->objectName());
    }

    form->InverterMerker->trigger();
    QTest::mouseDClick(form->ListeSumLabel, Qt::LeftButton);
    EXPECT_EQ(clip->text(), QStringLiteral("-2469.00"));
}

TEST_F(KalkulatorForm, ListFileRoundTrip)
{
    make();
    const QString file = dataRoot() + QStringLiteral("data/liste.kalkulator");
    EXPECT_EQ(TKalkulatorForm::ListeFil(), file);

    Enter(form.get(), QStringLiteral("1234.5"));
    Enter(form.get(), QStringLiteral("-123.45"));
    form->setItemChecked(0, false);
    QTest::mouseClick(form->LagreKnapp, Qt::LeftButton);
    // Each line is one item from the top down: "1" or "0" for checked or not, then the item's text
    // with its padding, ended by CR LF.
    EXPECT_EQ(readFile(file), QByteArray("0        - 123.45\r\n1        1 234.50\r\n"));

    // The line has 301 characters. Reading stops at 255, of which the first is the check mark, so
    // 254 are left as text.
    const QByteArray longLine = "1" + QByteArray(300, '1');
    writeFile(file, "0abc\r\n1       5.00\r\n" + longLine + "\r\n");
    QTest::mouseClick(form->HentKnapp, Qt::LeftButton);
    // Loading replaces the old list and takes the texts as they stand: "abc" is kept although it
    // is no number.
    EXPECT_EQ(items(), (QStringList{QStringLiteral("abc"), QStringLiteral("       5.00"), QString(254, QLatin1Char('1'))}));
    EXPECT_EQ(checks(), (QList<bool>{false, true, true}));
    // The label counts the checked items, not the three rows.
    EXPECT_EQ(form->ListeAntallLabel->text(), QStringLiteral("2"));

    // No file: the list stays as it is.
    QFile::remove(file);
    form->HentListe();
    EXPECT_EQ(form->TallListe->count(), 3);
}

TEST_F(KalkulatorForm, LayoutAndListSurviveClosingAndStartAgain)
{
    make();
    EXPECT_TRUE(form->SnittPanel->isHidden()) << "no stored state: only the essentials";
    EXPECT_TRUE(form->mvaPanel->isHidden());
    EXPECT_TRUE(form->Regnepanel->isHidden());
    EXPECT_FALSE(form->MsModus->isChecked());
    EXPECT_FALSE(form->VisAlltidOverst->isChecked());
    EXPECT_EQ(form->width(), TKalkulatorForm::kVenstreWidth);

    form->show();
    form->VisSnitt->trigger();
    form->VisAndre->trigger();
    form->mvacheck->setChecked(true);
    form->RegneCombo->setCurrentIndex(2);
    form->RegneTall->setText(QStringLiteral("1,25"));
    form->MsModus->setChecked(true);
    form->move(40, 50);
    form->resize(300, 500);
    EXPECT_EQ(form->width(), 300);
    EXPECT_EQ(form->Venstrepanel->width(), 300) << "the width is the left panel's";
    Enter(form.get(), QStringLiteral("42"));
    // Measured before the mini mode is turned on, since the size to be stored is this one and not
    // that of the shrunken window.
    const int outer = form->outerHeight();
    const int outerWidth = form->frameGeometry().width();
    form->MiniClick();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Kalkulator().form, form.get()) << "closing only hides";

    // A bare widget that receives the stored position, so the saved size can be read without
    // making a second calculator.
    QWidget probe;
    // One string holds the whole layout: single characters for the switches and the chosen
    // operation, then the second number as typed, comma included. The number has no fixed length,
    // so it comes last.
    EXPECT_EQ(LoadWindowPos(&probe, QStringLiteral("KalkulatorForm"), 255), QStringLiteral("1011200010") + QStringLiteral("1,25"));
    EXPECT_EQ(probe.height(), outer) << "the normal height, not the mini one";
    EXPECT_TRUE(QFile::exists(TKalkulatorForm::ListeFil()));

    // Deleted first on purpose: make() alone would build the new form while the old one still
    // existed, and the old one would go only after the new had read the stored state.
    form.reset();
    make();
    EXPECT_FALSE(form->SnittPanel->isHidden());
    EXPECT_TRUE(form->mvaPanel->isHidden());
    EXPECT_FALSE(form->Regnepanel->isHidden());
    EXPECT_TRUE(form->mvacheck->isChecked());
    EXPECT_EQ(form->RegneCombo->currentIndex(), 2);
    EXPECT_EQ(form->RegneTall->text(), QStringLiteral("1,25"));
    EXPECT_TRUE(form->MsModus->isChecked());
    EXPECT_FALSE(form->VisJuster->isChecked());
    // The stored size is that of the window with its frame, and the new form, not yet shown, takes
    // it as its geometry.
    EXPECT_EQ(form->geometry(), QRect(40, 50, outerWidth, outer)) << "the width is kept as the height is";
    EXPECT_EQ(items(), QStringList{KalkEntryText(42)});
    // Operation 2 multiplies: 42 * 1.25 = 52.50. The result is not part of the stored state, so it
    // must be worked out again on start.
    EXPECT_EQ(Trimmed(form->RegneSum->text()), QStringLiteral("52.50")) << "figures are recomputed";

    form->VisAlltidOverst->trigger();
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // Closing stores the layout, so the new switch has to survive into the form made below.
    form->close();
    form.reset();
    make();
    EXPECT_TRUE(form->VisAlltidOverst->isChecked());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The form is deleted while still open, with no close() before it, and the list must be written
// all the same. ShowKalkulator() answers false once there is no form to show.
TEST_F(KalkulatorForm, AnOpenCalculatorKeepsItsListWhenTheRunEnds)
{
    make();
    EXPECT_TRUE(ShowKalkulator());
    EXPECT_TRUE(form->isVisible());
    Enter(form.get(), QStringLiteral("7"));
    form.reset();
    EXPECT_FALSE(ShowKalkulator());
    EXPECT_EQ(readFile(TKalkulatorForm::ListeFil()), "1" + KalkEntryText(7).toLatin1() + "\r\n");
}

TEST_F(KalkulatorForm, MiniModeAndItsMenuText)
{
    make();
    form->show();
    const int normal = form->outerHeight();
    form->MiniAction->trigger();
    EXPECT_EQ(form->outerHeight(), TKalkulatorForm::kMiniHeight);
    // The menu text names the state the next click leads to, not the present one.
    EXPECT_EQ(form->MiniAction->text(), QStringLiteral("Normal"));
    form->MiniAction->trigger();
    EXPECT_EQ(form->outerHeight(), normal);
    EXPECT_EQ(form->MiniAction->text(), QStringLiteral("Mini"));
}

// The check marks are put out of step on purpose: setChecked() does not trigger the action, and
// the VAT panel is shown behind the menu's back. Opening the menu must set each mark from its
// panel.
TEST_F(KalkulatorForm, VisMenuFollowsThePanels)
{
    make();
    form->VisSnitt->setChecked(true);
    form->mvaPanel->show();
    form->VisMenuPopup();
    EXPECT_FALSE(form->VisSnitt->isChecked());
    EXPECT_TRUE(form->VisMva->isChecked());
    EXPECT_FALSE(form->VisAndre->isChecked());
}

// Clicks on a panel's bare surface open a colour dialog, so the points lie near the corner, clear
// of the labels. The last click has no answer prepared: a dialog opened by it would leave the test
// waiting.
TEST_F(KalkulatorForm, PanelColours)
{
    make();
    form->showPanel(form->SnittPanel, true);
    form->show();
    const QColor green = form->SnittPanel->color();

    CloseModal();
    QTest::mouseClick(form->SnittPanel, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(form->SnittPanel->color(), green) << "cancelled";

    auto seen = AnswerModal(QStringLiteral("OK"), [](QWidget* w) {
        if (auto* dialog = qobject_cast<QColorDialog*>(w))
            dialog->setCurrentColor(QColor(10, 20, 30));
    });
    QTest::mouseClick(form->SnittPanel, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(form->SnittPanel->color(), QColor(10, 20, 30));

    seen = AnswerModal(QStringLiteral("OK"), [](QWidget* w) {
        if (auto* dialog = qobject_cast<QColorDialog*>(w))
            dialog->setCurrentColor(QColor(200, 100, 50));
    });
    // This click colours the panel around the list and the background of the list itself, so that
    // the two stay alike.
    QTest::mouseClick(form->Panel1, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(form->ListePanel->color(), QColor(200, 100, 50));
    EXPECT_EQ(form->TallListe->palette().color(QPalette::Base), QColor(200, 100, 50));

    // A click on a figure is no click on its panel.
    QTest::mouseClick(form->Kvadrat, Qt::LeftButton);
}

TEST_F(KalkulatorForm, UpdateFromTheInternetEndsTheProgramOnlyWhenAnUpdaterIsInstalled)
{
    make();
    form->show();
    QStringList launched;
    // Records the file instead of starting it, so the script written below is never run. Returning
    // true reports a successful launch.
    SetShellLauncher([&](const QString& file, const QString&, const QString&) {
        launched << file;
        return true;
    });
    // The updater is looked for in the program's own folder, which holds none yet. This case goes
    // first, because the request to end the program is still set after the second.
    Env().programPath = tempPath(QStringLiteral("program/uttak"));
    auto seen = AnswerModal(QStringLiteral("Ok"));
    form->Oppdater->trigger();
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Oppdateringsprogrammet er ikke installert.")));
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_FALSE(Program().terminateRequested);
    EXPECT_TRUE(form->isVisible());

    const QString folder = tempPath(QStringLiteral("program/"));
    const QString updater = folder + UpdaterFileName();
    writeFile(updater, "#!/bin/sh\n");
    // Both the file and its folder get owner-only rights, so the outcome does not hang on the
    // umask of the machine. Fatal, as the launch below needs them.
    for (const QString& own : {updater, folder})
        ASSERT_TRUE(QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    form->Oppdater->trigger();
    EXPECT_EQ(launched, QStringList{updater});
    EXPECT_TRUE(Program().terminateRequested);
}

} // namespace
