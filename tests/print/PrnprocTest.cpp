/*
 * Prints small documents to a recording printer and compares the recorded texts, fonts and
 * coordinates with figures worked out by hand. A document goes through PrnSetup, PrnBeginDoc,
 * PrnPageHeader, a PrnLine for each line and PrnEndDoc. The tests write their settings before
 * PrnSetup. The layout state behind Prn() is shared by these calls and can still be read after
 * PrnEndDoc.
 */
#include "PrintFixture.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkriverKeys.h"
#include "print/Prnproc.h"

// The recording printer is A4 at 600 dpi: 4960 × 7016 pixels, so the layout
// unit is 24 in portrait; a font of s points is round(s × 600 / 72) pixels high
// and each character half as wide (8 pt: 67 high, 33 wide).
class PrnprocTest : public PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        // SkriverVisDialog at 1 means printing without the dialog, contrary to what its name
        // suggests; the setup test below shows both values. The margins are in layout units, so 10
        // is 240 pixels in portrait.
        settings({{ini::SkriverVisDialog, 1}, {ini::SkriverVenstreMarg, 10}, {ini::SkriverToppMarg, 10},
                  {ini::SkriverBunnMarg, 20}, {ini::SkriverHoyreMarg, 10}});
    }

    // A document of n body lines, breaking pages as the clients do.
    void printLines(int n)
    {
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(PrnSetup());
        ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Liste")));
        PrnPageHeader();
        // PrnLine returns false for the line that reached the limit, but it has already printed
        // it. The loop therefore just starts a new page and doesn't repeat the line.
        for (int i = 1; i <= n; ++i)
            if (!PrnLine(QStringLiteral("linje %1").arg(i)))
                PrnNewPage();
        PrnEndDoc();
    }

    QStringList pageNumbers() const
    {
        QStringList out;
        // Page numbers are recognised by their leading hyphen, so the lines printed in these tests
        // must not begin with one.
        for (const auto* t : printer.recorder.texts())
            if (t->text.startsWith(QLatin1Char('-')))
                out << QStringLiteral("%1 p%2@%3,%4").arg(t->text).arg(t->page).arg(t->points[0].x()).arg(t->points[0].y());
        return out;
    }
};

TEST_F(PrnprocTest, BeginDocSetsMarginsTabStopsCompanyLineAndJobTitle)
{
    text(ini::FirmaPostNr, QStringLiteral("7010"));
    text(ini::FirmaPostSted, QStringLiteral("Trondheim"));
    text(ini::FirmaEpost, QStringLiteral("post@firma.no"));
    text(StandardKey(ini::FirmaKontoNr.name.toLower()), QStringLiteral("1234.56.78901")); // keys compare without case
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Vareliste")));
    const PrnprocState& s = Prn();
    // With a unit of 24, the left and top margins of 10 give 240 and the bottom margin of 20 gives
    // 480. Tab stops are 10 units apart, so stop 20 is at 20 × 240 = 4800.
    EXPECT_EQ(PrnUnit(), 24);
    EXPECT_EQ(s.PrnLeft, 240);
    EXPECT_EQ(s.PrnTop, 240);
    EXPECT_EQ(s.PrnBottom, 480);
    EXPECT_EQ(PrnBottomLimit(), 7016 - 480);
    EXPECT_EQ(s.PrnBodySize, 8);
    EXPECT_EQ(s.PrnTabStops[0], 0);
    EXPECT_EQ(s.PrnTabStops[1], 240);
    EXPECT_EQ(s.PrnTabStops[20], 4800);
    // Fields without a setting keep their label with nothing after it, as the telephone does here.
    EXPECT_EQ(s.PrnCompanyLine, QStringLiteral("7010 Trondheim   e-post: post@firma.no   telefon:    telefax:    "
                                               "mobiltlf.:    org.nr.:    kontonr.: 1234.56.78901"));
    EXPECT_EQ(printer.jobTitle, QStringLiteral("Vareliste"));
    EXPECT_EQ(printer.events.last(), QStringLiteral("begin Vareliste"));
    EXPECT_EQ(printer.recorder.brush, (CanvasBrush{Qt::white, CanvasBrush::Solid}));
    EXPECT_EQ(printer.recorder.pen, (CanvasPen{Qt::black, 1, CanvasPen::Solid}));
    PrnEndDoc();
}

TEST_F(PrnprocTest, PlainHeadHasNameTitleRuleCompanyLineThenTheBodyFont)
{
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Liste")));
    PrnPageHeader();
    PrnLine(QStringLiteral("første"));
    PrnEndDoc();
    const auto texts = printer.recorder.texts();
    // The title starts at 4960 - 240 - 5 × 83 = 4305. The name ends at 240 + 167 = 407. A line's
    // text stands below the gap of its own step, so the company line is drawn at 407 + 4 = 411 and
    // ends at 407 + 54 = 461. The spacing of 216 leads to 677, and the body text stands 5 lower,
    // at 682.
    ASSERT_EQ(texts.size(), 4u);
    // 20 pt: 167 high, 83 wide; the title ends at the right margin.
    EXPECT_EQ(placed(), (QStringList{QStringLiteral("Firma AS@240,240"), QStringLiteral("Liste@4305,240"),
                                     QStringLiteral("%1@240,411").arg(Prn().PrnCompanyLine),
                                     QStringLiteral("første@240,682")}));
    EXPECT_EQ(texts[0]->font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(texts[0]->font.size, 20);
    EXPECT_EQ(texts[2]->font.name, QStringLiteral("Arial"));
    EXPECT_EQ(texts[2]->font.size, 6);
    EXPECT_EQ(texts[3]->font.name, QStringLiteral("Courier New"));
    EXPECT_EQ(texts[3]->font.size, 8);
    const auto lines = printer.recorder.of(RecordingCanvas::Op::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The rule lies directly under the name at 407 and runs from margin to margin, 240 to 4960 -
    // 240 = 4720.
    EXPECT_EQ(lines[0]->points, (std::vector<QPoint>{{240, 407}, {4720, 407}}));
    // The company line steps 50 + 4, the 12-pt spacing two steps of 108, the body 67 + 5.
    EXPECT_EQ(Prn().PrnY, 749);
    EXPECT_EQ(Prn().PrnStep, 72);
}

TEST_F(PrnprocTest, PreprintedHeadIsTheTitleAloneIn30PointArial)
{
    settings({{ini::SkriverFortrykt, 1}});
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Liste")));
    PrnPageHeader();
    // The company name is still passed to PrnBeginDoc, but with this setting neither it nor the
    // rule nor the company line is drawn.
    EXPECT_TRUE(Prn().PrnPreprinted);
    const auto texts = printer.recorder.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(placed(), QStringList{QStringLiteral("Liste@240,240")});
    EXPECT_EQ(texts[0]->font.name, QStringLiteral("Arial"));
    EXPECT_EQ(texts[0]->font.size, 30);
    EXPECT_TRUE(printer.recorder.of(RecordingCanvas::Op::Line).empty());
    // 240 + 250 below the top, then the two 12-pt steps.
    EXPECT_EQ(Prn().PrnY, 490 + 216);
    PrnEndDoc();
}

TEST_F(PrnprocTest, TabSegmentsStandAtTheStopsAndPlainLinesAtTheMargin)
{
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QString(), QString()));
    // Stop 0 is the edge of the paper and not the left margin. A line with tabs therefore begins
    // at x 0, while a line without any begins at 240, the same place as stop 1.
    printer.recorder.clear();
    PrnLine(QStringLiteral("A\tB\tC"));
    PrnLine(QStringLiteral("uten tab"));
    PrnLine(QStringLiteral("\tB")); // an empty first segment still takes stop 0
    QString many;
    // This gives the segments 0 to 21, each followed by a tab, and then the closing word, which
    // lands on stop 22 at 22 × 240 = 5280. The page is 4960 wide.
    for (int i = 0; i < 22; ++i)
        many += QStringLiteral("%1\t").arg(i);
    PrnLine(many + QStringLiteral("slutt"));
    PrnEndDoc();
    QStringList xs;
    for (const auto* t : printer.recorder.texts())
        xs << QStringLiteral("%1@%2").arg(t->text).arg(t->points[0].x());
    // The first three lines give 3, 1 and 2 texts, so the long line starts at index 6 and its
    // segment 20 is at 6 + 20.
    EXPECT_EQ(xs.mid(0, 6), (QStringList{QStringLiteral("A@0"), QStringLiteral("B@240"), QStringLiteral("C@480"),
                                         QStringLiteral("uten tab@240"), QStringLiteral("@0"), QStringLiteral("B@240")}));
    // Past the table the stops go on at the same spacing, off the portrait page.
    EXPECT_EQ(xs.mid(6 + 20, 3), (QStringList{QStringLiteral("20@4800"), QStringLiteral("21@5040"),
                                              QStringLiteral("slutt@5280")}));
}

TEST_F(PrnprocTest, EmptyLineOnlyAdvances)
{
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QString(), QString()));
    // No page head is printed here, and it is the head that otherwise ends by choosing the body
    // font.
    PrnBodyFont();
    PrnLine(QStringLiteral("x"));
    // Taken after the first line, so that the difference below is the step of the empty line
    // alone: 67 + 5 = 72.
    const int y = Prn().PrnY;
    PrnLine(QString());
    EXPECT_EQ(Prn().PrnY, y + 72);
    EXPECT_EQ(printer.recorder.texts().back()->text, QString());
    PrnEndDoc();
}

TEST_F(PrnprocTest, PageNumbersOnlyInDocumentsOfSeveralPages)
{
    // A document of one page gets no number even with the setting on, so page 1 is numbered just
    // when a second page follows.
    settings({{ini::SkriverSidenummer, 1}});
    printLines(10);
    EXPECT_EQ(pageNumbers(), QStringList());
    EXPECT_EQ(printer.events.filter(QStringLiteral("page")).size(), 0);

    printer.recorder.clear();
    // 80 body lines fill a page from y 677 to the limit 6536.
    printLines(170);
    // A page takes 82 lines, the one that reaches the limit included, so 170 lines are 82 + 82 + 6
    // and end on page 3. The count starts afresh with each document.
    EXPECT_EQ(printer.page, 3);
    // Centred by their left edge, five body lines (67) under the limit.
    EXPECT_EQ(pageNumbers(), (QStringList{QStringLiteral("-1- p1@2480,6871"), QStringLiteral("-2- p2@2480,6871"),
                                          QStringLiteral("-3- p3@2480,6871")}));

    settings({{ini::SkriverSidenummer, 0}});
    printer.recorder.clear();
    printLines(170);
    EXPECT_EQ(pageNumbers(), QStringList());
}

TEST_F(PrnprocTest, TheLineThatReachesTheLimitIsPrintedThenTheBreakComes)
{
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QString(), QString()));
    PrnPageHeader();
    int printed = 0;
    // The count covers the lines that returned true. The line that ends the loop is printed as
    // well, so the page holds one more than printed says.
    while (PrnLine(QStringLiteral("l")))
        ++printed;
    // 677 + 81 × 72 = 6509 < 6536; the 82nd line ends at 6581, past the limit.
    EXPECT_EQ(printed, 81);
    EXPECT_EQ(Prn().PrnY, 6581);
    EXPECT_TRUE(PrnPageFull());
    PrnNewPage();
    EXPECT_EQ(printer.page, 2);
    EXPECT_EQ(Prn().PrnY, 677); // a fresh head on the new page
    EXPECT_TRUE(Prn().PrnPaged);
    PrnEndDoc();
}

TEST_F(PrnprocTest, BottomMarginZeroIsATenthOfThePageHeight)
{
    settings({{ini::SkriverBunnMarg, 0}});
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QString(), QString()));
    // A tenth of 7016 is 701.6, and the fraction is dropped.
    EXPECT_EQ(Prn().PrnBottom, 701);
    PrnEndDoc();
}

TEST_F(PrnprocTest, MarginsFollowTheLayoutUnitOfEachOrientation)
{
    struct Case {
        int orientation;
        bool landscape;
        int unit;
    };
    for (const Case c : {Case{0, false, 24}, Case{1, true, 23}}) {
        settings({{ini::SkriverOrientering, c.orientation}});
        ASSERT_TRUE(PrnSetup());
        EXPECT_EQ(printer.isLandscape, c.landscape);
        ASSERT_TRUE(PrnBeginDoc(QString(), QStringLiteral("T")));
        EXPECT_EQ(PrnUnit(), c.unit);
        EXPECT_EQ(Prn().PrnLeft, 10 * c.unit);
        EXPECT_EQ(Prn().PrnTabStops[2], 20 * c.unit);
        // PrnRightMargin is the width of the margin and not an x position: 240 in portrait and 10
        // × 23 = 230 in landscape.
        EXPECT_EQ(PrnRightMargin(), 10 * c.unit);
        PrnEndDoc();
    }
}

TEST_F(PrnprocTest, SetupDialogAnswersAndTheOrientationAlwaysFollowsTheSetting)
{
    struct Case {
        int direct;
        bool answer;
        bool go;
        int dialogs;
    };
    settings({{ini::SkriverOrientering, 1}, {ini::SkriverIndex, 1}});
    // In the first case the dialog would answer no, yet PrnSetup must return true with no dialog
    // shown, which proves that it wasn't asked.
    for (const Case c : {Case{1, false, true, 0}, Case{0, true, true, 1}, Case{0, false, false, 1}}) {
        printer.dialogsShown = 0;
        // Put back to portrait each time, so that a landscape result must come from this very call
        // to PrnSetup, also when the dialog is cancelled.
        printer.isLandscape = false;
        printer.dialogAnswer = c.answer;
        settings({{ini::SkriverVisDialog, c.direct}});
        EXPECT_EQ(PrnSetup(), c.go);
        EXPECT_EQ(printer.dialogsShown, c.dialogs);
        EXPECT_TRUE(printer.isLandscape);
        EXPECT_EQ(printer.index, 1);
    }
}

TEST_F(PrnprocTest, UnknownPrinterIndexIsReportedAndNothingPrints)
{
    settings({{ini::SkriverIndex, 7}});
    // The answer has to be prepared before PrnSetup is called, because a modal message holds the
    // call until someone answers it.
    auto seen = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(PrnSetup());
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.join(QLatin1Char(' ')).contains(QStringLiteral("Skriveren finnes ikke"))) << seen->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")).size(), 0);
}

TEST_F(PrnprocTest, DocumentLeftOpenIsOfferedForAbort)
{
    // Setting the flag by hand imitates a document that was begun and never ended.
    printer.inDocument = true;
    auto seen = AnswerModal(QStringLiteral("Ja"));
    EXPECT_TRUE(PrnSetup());
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("En utskrift pågår allerede, vil du avbryte denne ?")));
    EXPECT_EQ(printer.events.last(), QStringLiteral("abort"));
    EXPECT_TRUE(PrnBeginDoc(QString(), QString()));
    PrnEndDoc();

    // Declined: the new document cannot begin, and says why.
    printer.inDocument = true;
    AnswerModal(QStringLiteral("Nei"));
    // PrnSetup returns true although the abort was declined. The refusal comes from PrnBeginDoc
    // with a message of its own, so a caller must check both results.
    EXPECT_TRUE(PrnSetup());
    auto refused = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(PrnBeginDoc(QString(), QString()));
    EXPECT_TRUE(refused->texts.join(QLatin1Char(' ')).contains(QStringLiteral("En utskrift pågår allerede")));
}

TEST_F(PrnprocTest, LineStepOfAFinePrinterIsHeldAtTheEightBitLimit)
{
    // At 2400 dpi a font of 8 points is 8 × 2400 / 72, rounded to 267 pixels. The gap of 22 would
    // make the step 289, above the 255 that eight bits can hold.
    RecordingPrinter fine(19843, 28066, 2400);
    SetPrinter(&fine);
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QString(), QString()));
    PrnBodyFont();
    PrnLine(QStringLiteral("a"));
    // Measured between two lines, so the check covers the distance actually moved and not just the
    // stored step.
    const int y = Prn().PrnY;
    PrnLine(QStringLiteral("b"));
    // 8 pt is 267 pixels here; its step of 289 does not fit and is held at 255.
    EXPECT_EQ(Prn().PrnLineHeight, 267);
    EXPECT_EQ(Prn().PrnStep, 255);
    EXPECT_EQ(Prn().PrnY, y + 255);
    PrnEndDoc();
}

TEST_F(PrnprocTest, BoldSwitchesTheStyleOnAndOff)
{
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QString(), QString()));
    PrnBold(true);
    PrnLine(QStringLiteral("fet"));
    PrnBold(false);
    PrnLine(QStringLiteral("vanlig"));
    PrnEndDoc();
    // Each recorded text keeps the font it was drawn with, so both styles can be compared after
    // the document has ended.
    const auto texts = printer.recorder.texts();
    EXPECT_TRUE(texts[0]->font.bold);
    EXPECT_FALSE(texts[1]->font.bold);
}
