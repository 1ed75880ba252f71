/*
 * Prints withdrawal lists, with and without prices, to a recording printer and compares the
 * recorded text, rules and events with what the page should hold. A test adds lines to the table,
 * calls one of the two print functions and reads the result back page by page, without the page
 * head. The layout is fixed-width, so expected rows are whole strings and column positions count
 * characters. Other cases cover an empty list, a page break, a cancelled dialog and printer
 * trouble, where the list's controls must be on again afterwards. The last one prints a real PDF
 * and reads its text.
 */
#include "EngineFixture.h"
#include "ListPrintFixture.h"
#include "PdfText.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/SkriverKeys.h"
#include "data/tabell/Tableuni.h"
#include "print/Prnproc.h"
#include "print/QtPrinterPort.h"
#include "print/RecordingCanvas.h"
#include "withdrawal/VareutakUtskrift.h"

#include <QDate>
#include <QLocale>

namespace {

// The withdrawal lists on the recording printer (A4 at 600 dpi), printed
// without a dialog from the lines of VAREUTAK.
class VareutakUtskriftTest : public ListPrintFixture {
protected:
    void SetUp() override
    {
        ListPrintFixture::SetUp();
        // The base set-up may have skipped or failed, and then there is nothing to set margins on.
        if (!IsSkipped() && !HasFatalFailure())
            margins(10, 10, 20);
    }

    // Hides the fixture's function of the same name, hence the qualified call inside. The unit is
    // fixed to "stk", so the expected rows can spell it out.
    void addLine(const QString& nr, double sum, double antall, const QString& tekst1, const QString& tekst2 = {},
                 bool avlest = false)
    {
        ModuleFixture::addLine({.varenr = nr, .sum = sum, .antall = antall, .avlest = avlest, .tekst1 = tekst1,
                                .tekst2 = tekst2, .enhet = QStringLiteral("stk")});
    }

    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

};

// Numbers end under their headings: sum at column 29, quantity at 39, total at 58, and the text
// starts at 60. The tests use the string both as an expected line and as a ruler for the rows.
const QString kMedPris = QStringLiteral("  varenr                  sum    antall enh.         total  tekst");

// Seven lines are enough to show two rules between rows as well as the one under the heading.
TEST_P(VareutakUtskriftTest, WithPricesPrintsColumnsRulesAndTheTotal)
{
    addLine(QStringLiteral("A-1"), 12.5, 2, QStringLiteral("Rør 22 mm"), {}, true);
    addLine(QStringLiteral("B-2"), 3, 1, QStringLiteral("Bend"));
    addLine(QStringLiteral("C-3"), 7.25, 2.5, QStringLiteral("Kobberrør"), QStringLiteral("kapp i 3 m"));
    for (int i = 4; i <= 7; ++i)
        addLine(QStringLiteral("D-%1").arg(i), 1, i, QStringLiteral("Skrue %1").arg(i));
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak: alle linjer"));

    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")), QStringList{QStringLiteral("begin Vareuttak: alle linjer")});
    const QStringList b = body();
    // Date, blank, heading, seven lines, one second text, blank and total make 13. The size is
    // asserted first because the checks below index into the list.
    ASSERT_EQ(b.size(), 13) << b.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(b[0], QStringLiteral("Dato:") + today());
    EXPECT_EQ(b[1], QString());
    EXPECT_EQ(b[2], kMedPris);
    EXPECT_EQ(b[3], QStringLiteral("x A-1                   12,50         2 stk          25,00  Rør 22 mm"));
    EXPECT_EQ(b[4], QStringLiteral("  B-2                    3,00         1 stk           3,00  Bend"));
    // 7.25 times 2.5 is 18.125, shown as 18,13 in the row, while the total further down adds the
    // unrounded 18.125.
    EXPECT_EQ(b[5], QStringLiteral("  C-3                    7,25       2,5 stk          18,13  Kobberrør"));
    // A second text gets a row of its own, indented by 60 to stand under the first text.
    EXPECT_EQ(b[6], QString(60, QLatin1Char(' ')) + QStringLiteral("kapp i 3 m"));
    EXPECT_EQ(b[11], QString());
    // 25 + 3 + 18.125 + 4 + 5 + 6 + 7, right-aligned in 58 with a point.
    EXPECT_EQ(b[12], FormatNumber(58, 2, 68.125));
    EXPECT_EQ(b[12].size(), 58);
    // The heading's columns end where the numbers end.
    EXPECT_EQ(b[2].indexOf(QStringLiteral("sum")) + 3, b[3].indexOf(QStringLiteral("12,50")) + 5);
    EXPECT_EQ(b[2].indexOf(QStringLiteral("total")) + 5, b[3].indexOf(QStringLiteral("25,00")) + 5);
    EXPECT_EQ(b[2].indexOf(QStringLiteral("tekst")), b[3].indexOf(QStringLiteral("Rør")));

    const auto texts = printer.recorder.texts();
    // The y recorded for a text is its top, so the last pixel row is top plus height minus one. A
    // text that was not printed gives -1, which matches no rule.
    auto bottomOf = [&](const QString& text) {
        for (const auto* t : texts)
            if (t->text == text)
                return t->points[0].y() + printer.recorder.textHeight(QStringLiteral("ABCJabcj")) - 1;
        return -1;
    };
    QList<int> rules;
    // Keeps just the lines running from 240 to 4720, the same distance from both edges of a page
    // 4960 dots wide, so other recorded lines don't disturb the list.
    for (const auto* l : printer.recorder.of(RecordingCanvas::Op::Line))
        if (l->points[0].x() == 240 && l->points[1].x() == 4960 - 240)
            rules << l->points[0].y();
    // Under the heading, then after the 2nd and 5th line (the 3rd line's second text is printed before).
    EXPECT_EQ(rules, (QList<int>{bottomOf(kMedPris), bottomOf(b[4]), bottomOf(QStringLiteral("  D-5                    1,00         5 stk           5,00  Skrue 5"))}));
    for (const auto* t : texts) {
        if (t->text == kMedPris) {
            EXPECT_TRUE(t->font.bold);
        }
    }
    EXPECT_FALSE(texts.back()->font.bold);
    // Printing walks the table itself: the controls must be on again afterwards, and the table is
    // left on the last line printed.
    EXPECT_FALSE(lines().controlsDisabled());
    EXPECT_EQ(lines().fieldByName(QStringLiteral("VARENR"))->asString(), QStringLiteral("D-7"));
}

TEST_P(VareutakUtskriftTest, WithoutPricesHasItsOwnColumnsAndNoTotal)
{
    // Without prices the second text is indented by 46 instead of 60, and nothing follows the last
    // row.
    addLine(QStringLiteral("A-1"), 12.5, 2, QStringLiteral("Rør 22 mm"), QStringLiteral("merknad"), true);
    UtskriftUtenPris(lines(), QStringLiteral("Vareuttak"));
    EXPECT_EQ(body(), (QStringList{QStringLiteral("Dato:") + today(), QString(),
                                   QStringLiteral("  varenr           antall enh.  tekst"),
                                   QStringLiteral("x A-1                   2 stk   Rør 22 mm"),
                                   QString(46, QLatin1Char(' ')) + QStringLiteral("merknad")}));
}

TEST_P(VareutakUtskriftTest, EmptyViewPrintsTheHeadAndAZeroTotal)
{
    // With no rows the heading is followed directly by the blank line and the total, and the
    // document is still ended properly.
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak"));
    EXPECT_EQ(body(), (QStringList{QStringLiteral("Dato:") + today(), QString(), kMedPris, QString(),
                                   FormatNumber(58, 2, 0)}));
    EXPECT_EQ(printer.events.last(), QStringLiteral("end"));
}

TEST_P(VareutakUtskriftTest, TooWideNumbersAreCutToTheirColumn)
{
    // Checks the row builder directly, without printing. The offset adds the columns before the
    // total: 29 to the end of the sum, 10 for the quantity and 5 for the unit. The full figure has
    // 16 characters, and cutting it to 14 keeps the text after it in its column.
    addLine(QStringLiteral("A-1"), 1234567890.5, 1000, QStringLiteral("dyr"));
    // 1234567890500,00 keeps its first 14 characters.
    EXPECT_EQ(UttakLinjeMedPris(lines()).mid(29 + 10 + 5, 14), QStringLiteral("1234567890500,"));
}

TEST_P(VareutakUtskriftTest, PageBreakRepeatsTheHeadingNotTheDate)
{
    for (int i = 1; i <= 100; ++i)
        addLine(QStringLiteral("N-%1").arg(i), 1, 1, QStringLiteral("linje %1").arg(i));
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak"));
    ASSERT_EQ(printer.page, 2);
    const QStringList second = body(2);
    // Asserted because first() needs a list with something in it.
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.first(), kMedPris);
    EXPECT_FALSE(second.join(QLatin1Char('|')).contains(QStringLiteral("Dato:")));
    // Read from the recorder directly, since body() leaves the page head out.
    const auto names = printer.recorder.texts(2);
    EXPECT_EQ(names.front()->text, QStringLiteral("Rørlegger AS")); // the page head first
    // Date, blank and heading make 3, then 100 lines, a blank, the total and the repeated heading.
    EXPECT_EQ(body(1).size() + second.size(), 3 + 100 + 1 + 1 + 1); // the heading twice
}

TEST_P(VareutakUtskriftTest, CancelledDialogPrintsNothingAndLeavesTheListWhereItWas)
{
    addLine(QStringLiteral("A-1"), 1, 1, QStringLiteral("en"));
    addLine(QStringLiteral("B-2"), 1, 1, QStringLiteral("to"));
    // Puts the list on A-1 first. A print that walked the lines would leave it on B-2, so the last
    // check shows that neither cancelled call moved it.
    ASSERT_TRUE(lines().first());
    WriteIniInteger(ini::SkriverVisDialog, 0);
    printer.dialogAnswer = false;
    UtskriftUtenPris(lines(), QStringLiteral("Vareuttak"));
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak"));
    EXPECT_TRUE(printer.recorder.items.empty());
    EXPECT_EQ(lines().fieldByName(QStringLiteral("VARENR"))->asString(), QStringLiteral("A-1"));
}

TEST_P(VareutakUtskriftTest, PrinterFailureResumesTheGrid)
{
    addLine(QStringLiteral("A-1"), 1, 1, QStringLiteral("en"));
    // The failure comes when the document is begun, so nothing may reach the canvas, yet the
    // controls still have to be switched on again after the error window.
    printer.failBegin = true;
    AnswerModal(QStringLiteral("Ok"));
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak"));
    EXPECT_FALSE(lines().controlsDisabled());
    EXPECT_TRUE(printer.recorder.items.empty());
}

TEST_P(VareutakUtskriftTest, DocumentLeftOpenAndKeptGetsNothingOfTheNewList)
{
    addLine(QStringLiteral("A-1"), 1, 1, QStringLiteral("en"));
    printer.inDocument = true;
    // Two windows come in this order: the question about the open document, then the message that
    // the new list can't be printed. The answers are queued in the same order, and the second is
    // kept to check that it was used.
    AnswerModal(QStringLiteral("Nei")); // do not abort the open document
    auto refused = AnswerModal(QStringLiteral("Ok"));
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak"));
    EXPECT_TRUE(refused->answered);
    EXPECT_TRUE(printer.recorder.items.empty());
    // The open document belongs to someone else, so the refused list must not end it either.
    EXPECT_EQ(printer.events.filter(QStringLiteral("end")).size(), 0);
    EXPECT_FALSE(lines().controlsDisabled());
}

TEST_P(VareutakUtskriftTest, RealPrintToPdfShowsTheLines)
{
    // Reading the PDF back needs an external program, so the test is skipped where it isn't
    // installed.
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    addLine(QStringLiteral("A-1"), 12.5, 2, QStringLiteral("Rør 22 mm"), {}, true);
    addLine(QStringLiteral("B-2"), 3, 1, QStringLiteral("Bend"));
    const QString pdf = tempPath(QStringLiteral("uttak.pdf"));
    QtPrinterPort port(pdf);
    // Replaces the recording printer, so from here the result can be checked only in the file.
    SetPrinter(&port);
    UtskriftMedPris(lines(), QStringLiteral("Vareuttak: alle"));
    const QStringList text = PdfLines(pdf);
    EXPECT_TRUE(PdfHasLine(text, QStringLiteral("Rørlegger AS Vareuttak: alle"))) << text.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(PdfHasLine(text, QStringLiteral("Dato:") + today()));
    EXPECT_TRUE(PdfHasLine(text, kMedPris));
    EXPECT_TRUE(PdfHasLine(text, QStringLiteral("x A-1 12,50 2 stk 25,00 Rør 22 mm")));
    EXPECT_TRUE(PdfHasLine(text, QStringLiteral("B-2 3,00 1 stk 3,00 Bend")));
    // The total of 25 and 3, written with a point where the rows use a comma.
    EXPECT_TRUE(PdfHasLine(text, QStringLiteral("28.00")));
}

INSTANTIATE_TEST_SUITE_P(Backends, VareutakUtskriftTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
