/*
 * Tests the printing of a whole table as a list, from the text of one row up to a finished PDF.
 * Rows are added to VAREUTAK, then either the text functions are called directly, Ctrl+P goes
 * through TableKeyDown, or PrintTable writes to a real port. The tests are parameterised and run
 * once for each engine backend.
 */
#include "EngineFixture.h"
#include "ListPrintFixture.h"
#include "PdfText.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "data/tabell/Tableuni.h"
#include "print/Prnproc.h"
#include "print/QtPrinterPort.h"
#include "print/RecordingCanvas.h"
#include "print/TablePrint.h"

namespace {

// The table print over VAREUTAK, whose visible fields declare their widths
// (or take the print's defaults: dates 18, strings their size).
class TablePrintTest : public ListPrintFixture {
protected:

    // Hides the inherited function of the same name, so the call inside must be qualified to reach
    // it.
    void addLine(const QString& nr, double sum, double antall)
    {
        ModuleFixture::addLine({.varenr = nr, .sum = sum, .antall = antall, .tekst1 = QStringLiteral("tekst ") + nr});
    }

};

TEST_P(TablePrintTest, TitlesAndFieldsInTheirWidthsWithNumbersToTheRight)
{
    addLine(QStringLiteral("A-1"), 12.5, 2);
    Table& t = lines();
    // TablePrintLine takes the current record, so the table must stand on a row first.
    ASSERT_TRUE(t.first());
    const QString titles = TablePrintTitles(t);
    // Hidden TEKST2 is left out; "antall" is cut to the field's 5.
    EXPECT_TRUE(titles.startsWith(PadRight(QStringLiteral("dato"), 18) + QStringLiteral(" varenr.      pris       antal enh sum          ")))
        << titles.toStdString();
    EXPECT_FALSE(titles.contains(QStringLiteral("TEKST2")));
    const QString line = TablePrintLine(t);
    // Columns are separated by one space: the date takes 0 to 17, varenr. 19 to 30, and SUM starts
    // at 18 + 1 + 12 + 1 = 32 under the title "pris".
    const int sumAt = 18 + 1 + 12 + 1;
    EXPECT_EQ(line.mid(19, 13), QStringLiteral("A-1          "));
    EXPECT_EQ(line.mid(sumAt, 10), PadLeft(t.fieldByName(QStringLiteral("SUM"))->displayText(), 10));
    // SUM is 10 wide, so after its space the quantity starts 11 further on, right-aligned in 5.
    EXPECT_EQ(line.mid(sumAt + 11, 5), QStringLiteral("    2"));
    EXPECT_LE(line.size(), 255);
}

TEST_P(TablePrintTest, CtrlPPrintsTheTableWithItsTitlesOnEveryPage)
{
    // Enough rows to need a second page, which the repeated titles depend on.
    for (int i = 1; i <= 90; ++i)
        addLine(QStringLiteral("N-%1").arg(i), 1, i);
    InstallTablePrint();
    EXPECT_TRUE(TableKeyDown(lines(), Qt::Key_P, Qt::ControlModifier));
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")), QStringList{QStringLiteral("begin VAREUTAK")});
    ASSERT_EQ(printer.page, 2);
    const QString titles = TablePrintTitles(lines());
    EXPECT_EQ(body(1).first(), titles);
    EXPECT_EQ(body(2).first(), titles);
    // One title line on each of the two pages plus the 90 rows: none is lost or printed twice at
    // the page break.
    EXPECT_EQ(body(1).size() + body(2).size(), 2 + 90);
    const auto texts = printer.recorder.texts();
    for (const auto* t : texts) {
        if (t->text == titles) {
            EXPECT_TRUE(t->font.bold);
        }
    }
    // The last text is an ordinary row, so bold must have been switched off again after the
    // titles.
    EXPECT_FALSE(texts.back()->font.bold);
    // The table's controls must be enabled once the print has returned.
    EXPECT_FALSE(lines().controlsDisabled());
}

TEST_P(TablePrintTest, RealPrintToPdfShowsTheTable)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    addLine(QStringLiteral("A-1"), 12.5, 2);
    const QString pdf = tempPath(QStringLiteral("tabell.pdf"));
    QtPrinterPort port(pdf);
    SetPrinter(&port);
    // Called directly, without the key handler that the test above installs.
    PrintTable(lines(), QStringLiteral("VAREUTAK"));
    const QStringList text = PdfLines(pdf);
    const QString all = text.join(QLatin1Char('\n'));
    EXPECT_TRUE(PdfHasLine(text, QStringLiteral("Rørlegger AS VAREUTAK"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("varenr."))) << all.toStdString();
    // The line runs past the paper's edge, where it is cut; its start is there.
    EXPECT_TRUE(all.contains(QStringLiteral("A-1"))) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, TablePrintTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
