/*
 * Prints the stock list and the pick list of the item register and checks the lines that come out.
 * Most tests draw on a recording printer, whose lines, fonts, rules and page count are then
 * compared with exact text, while one prints real PDFs and reads them back as text. Each test
 * registers its items first, then queues the answer to the question about items without stock, and
 * then calls the list. The whole set runs once per database engine.
 */
#include "EngineFixture.h"
#include "ListPrintFixture.h"
#include "PdfText.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/SkriverKeys.h"
#include "items/VareregisterUtskrift.h"
#include "print/Prnproc.h"
#include "print/QtPrinterPort.h"
#include "print/RecordingCanvas.h"

#include <QDate>
#include <QLocale>

namespace {

// The register lists on the recording printer (A4 at 600 dpi), without a dialog.
class VareregisterUtskriftTest : public ListPrintFixture {
protected:
    void SetUp() override
    {
        ListPrintFixture::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it has
        // to be tested here before the margins are set on a fixture that may be half built.
        if (!IsSkipped() && !HasFatalFailure())
            margins(10, 10, 20);
    }

    // The last two numbers are stock and cost price. Two stocks end in a half to show which way
    // pieces are rounded, one is zero and one is negative, so both the total and the choice of
    // items have their edge cases.
    void fourItems()
    {
        addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), {}, 3.5, 10});
        addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 2.5, 10});
        addItem({QStringLiteral("C-3"), QStringLiteral("Tom vare"), {}, 0, 4});
        addItem({QStringLiteral("D-4"), QStringLiteral("Minus"), {}, -1, 4});
    }

    static QString dateLine()
    {
        return QStringLiteral("Dato:") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    }

};

// Lines are compared character for character, so the runs of spaces in both headings are part of
// what is tested.
const QString kLagerHeading = QStringLiteral(
    "varenr       tekst                                 kostpris    antall enh.          sum");
const QString kPlukkHeading = QStringLiteral("varenr       tekst                              antall enh.");

TEST_P(VareregisterUtskriftTest, StockListWithEveryItemValuesWholePiecesAndTotals)
{
    fourItems();
    // The answer is queued before the call, since the list asks its question while it runs. The
    // returned object keeps the texts that were shown.
    auto asked = AnswerModal(QStringLiteral("Ja"));
    VarelagerMedKostpris(items());
    EXPECT_TRUE(asked->texts.contains(QStringLiteral("Ta med varer som ikke er på lager")));
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")), QStringList{QStringLiteral("begin Varelager: ") + alias});
    const QStringList b = body();
    // Date, blank, heading, four items, blank and sum make nine lines.
    ASSERT_EQ(b.size(), 9) << b.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(b.mid(0, 3), (QStringList{dateLine(), QString(), kLagerHeading}));
    // 3.5 pieces count as 4 and 2.5 as 2: to the even neighbour.
    EXPECT_EQ(b[3], QStringLiteral("A-1          Rør 22 mm                                10,00      3,50 stk         40.00"));
    EXPECT_EQ(b[4], QStringLiteral("B-2          Bend                                     10,00      2,50 stk         20.00"));
    EXPECT_EQ(b[5], QStringLiteral("C-3          Tom vare                                  4,00      0,00 stk          0.00"));
    // Negative stock counts against the total: -1 at 4,00 gives -4.00.
    EXPECT_EQ(b[6], QStringLiteral("D-4          Minus                                     4,00     -1,00 stk         -4.00"));
    EXPECT_EQ(b[7], QString());
    // 40 + 20 + 0 - 4 = 56. The label has 22 characters and the number is padded to 65, which ends
    // the sum at column 87, level with the item lines.
    EXPECT_EQ(b[8], QStringLiteral("Sum KOSTPRIS varelager") + FormatNumber(65, 2, 56));
    EXPECT_EQ(b[3].size(), 87);
    EXPECT_EQ(b[8].size(), 87);
    EXPECT_TRUE(printer.recorder.texts().back()->font.bold);

    // Only lines running from 240 to 4720 across the 4960 dot page count as rules.
    QList<int> ruleYs;
    for (const auto* l : printer.recorder.of(RecordingCanvas::Op::Line))
        if (l->points[0].x() == 240 && l->points[1].x() == 4960 - 240)
            ruleYs << l->points[0].y();
    // Under the heading and after the 2nd item (the 5th would be next).
    const int h = printer.recorder.textHeight(QStringLiteral("x"));
    // Gives the lowest dot row of the first text that matches, or -1 when it was not drawn, which
    // makes the comparison below fail.
    auto bottom = [&](const QString& text) {
        for (const auto* t : printer.recorder.texts())
            if (t->text == text)
                return t->points[0].y() + h - 1;
        return -1;
    };
    EXPECT_EQ(ruleYs, (QList<int>{bottom(kLagerHeading), bottom(b[4])}));
    EXPECT_FALSE(items().controlsDisabled());
}

// The register window books the item under its cursor: a list printed from
// it leaves the cursor on the item the user chose.
TEST_P(VareregisterUtskriftTest, BothListsLeaveTheCursorOnTheChosenItem)
{
    fourItems();
    // Both lists have the same signature and go through the same steps. The cursor is set and the
    // answer queued anew for each, so the second does not depend on the first.
    for (auto print : {&VarelagerMedKostpris, &VarelagerPlukkliste}) {
        ASSERT_TRUE(items().first());
        ASSERT_TRUE(items().next());
        AnswerModal(QStringLiteral("Ja"));
        print(items());
        EXPECT_EQ(items().fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("B-2"));
        // Standing on the right item is not enough: the end mark that a walk through the table
        // sets must be gone as well.
        EXPECT_FALSE(items().eof());
    }
}

TEST_P(VareregisterUtskriftTest, AnsweringNoLeavesOutItemsWithoutStock)
{
    fourItems();
    AnswerModal(QStringLiteral("Nei"));
    VarelagerMedKostpris(items());
    const QStringList b = body();
    ASSERT_EQ(b.size(), 7);
    EXPECT_TRUE(b[3].startsWith(QStringLiteral("A-1")));
    EXPECT_TRUE(b[4].startsWith(QStringLiteral("B-2")));
    // The sum is 40 + 20 = 60, not 56: "Nei" leaves out the item at -1 as well as the one at 0.
    EXPECT_EQ(b[6], QStringLiteral("Sum KOSTPRIS varelager") + FormatNumber(65, 2, 60));
}

TEST_P(VareregisterUtskriftTest, EmptyRegisterPrintsTheHeadAndAZeroSum)
{
    AnswerModal(QStringLiteral("Ja"));
    VarelagerMedKostpris(items());
    EXPECT_EQ(body(), (QStringList{dateLine(), QString(), kLagerHeading, QString(),
                                   QStringLiteral("Sum KOSTPRIS varelager") + FormatNumber(65, 2, 0)}));
}

TEST_P(VareregisterUtskriftTest, PickListInTenPointWithRoomToWriteAndTheHeadingOnEveryPage)
{
    // Numbers are padded to three digits, V-001 to V-080, so that their order as text is also
    // their order as numbers.
    for (int i = 1; i <= 80; ++i)
        addItem({QStringLiteral("V-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Vare %1").arg(i), {}, 1.5, 2});
    AnswerModal(QStringLiteral("Ja"));
    VarelagerPlukkliste(items());
    // 10 pt bodies step 83 + 6: about 66 lines a page.
    ASSERT_EQ(printer.page, 2);
    const QStringList first = body(1), second = body(2);
    EXPECT_EQ(first.mid(0, 3), (QStringList{dateLine(), QString(), kPlukkHeading}));
    EXPECT_EQ(first[3], QStringLiteral("V-001        Vare 1                               1,50 stk    ________________"));
    EXPECT_EQ(second.first(), kPlukkHeading);
    // Date and blank line on the first page, a heading on each of the two pages, and 80 items: 84
    // lines, with no room for a sum.
    EXPECT_EQ(first.size() + second.size(), 2 + 2 + 80);
    for (const auto* t : printer.recorder.texts()) {
        if (t->font.name == QStringLiteral("Courier New")) {
            EXPECT_EQ(t->font.size, 10) << t->text.toStdString();
        }
    }
    EXPECT_FALSE(second.join(QLatin1Char('|')).contains(QStringLiteral("Sum")));
}

TEST_P(VareregisterUtskriftTest, CancelledDialogAsksNothingAndPrintsNothing)
{
    fourItems();
    // With this setting at 0 the print dialog is still expected, once for each list.
    WriteIniInteger(ini::SkriverVisDialog, 0);
    printer.dialogAnswer = false;
    VarelagerMedKostpris(items());
    VarelagerPlukkliste(items());
    EXPECT_TRUE(printer.recorder.items.empty());
    EXPECT_EQ(printer.dialogsShown, 2);
    // No question was shown: the fixture's tear-down finds no unexpected window.
}

TEST_P(VareregisterUtskriftTest, RealPrintsToPdfShowTheLines)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    fourItems();
    for (const bool pick : {false, true}) {
        const QString pdf = tempPath(pick ? QStringLiteral("plukk.pdf") : QStringLiteral("lager.pdf"));
        QtPrinterPort port(pdf);
        SetPrinter(&port);
        // "Nei" is answered for both lists, so the stock list must total 60.00 and lack the item
        // with no stock.
        AnswerModal(QStringLiteral("Nei"));
        if (pick)
            VarelagerPlukkliste(items());
        else
            VarelagerMedKostpris(items());
        const QStringList text = PdfLines(pdf);
        const QString all = text.join(QLatin1Char('\n'));
        EXPECT_TRUE(PdfHasLine(text, QStringLiteral("Rørlegger AS Varelager: ") + alias)) << all.toStdString();
        EXPECT_TRUE(PdfHasLine(text, dateLine()));
        if (pick) {
            EXPECT_TRUE(PdfHasLine(text, kPlukkHeading)) << all.toStdString();
            // Single spaces stand here for the padded columns, so this checks the content of the
            // line and leaves the column positions to the recorded prints.
            EXPECT_TRUE(PdfHasLine(text, QStringLiteral("A-1 Rør 22 mm 3,50 stk ________________"))) << all.toStdString();
        } else {
            EXPECT_TRUE(PdfHasLine(text, kLagerHeading)) << all.toStdString();
            EXPECT_TRUE(PdfHasLine(text, QStringLiteral("B-2 Bend 10,00 2,50 stk 20.00"))) << all.toStdString();
            EXPECT_TRUE(PdfHasLine(text, QStringLiteral("Sum KOSTPRIS varelager 60.00"))) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("Tom vare")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, VareregisterUtskriftTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
