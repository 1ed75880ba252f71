/*
 * Tests the page engine that draws both the preview and the printed page. Margins, zoom and
 * rotation go in through the settings and PrintForms(); ResetView turns them into the pixel
 * geometry in Page(), and the Page functions then draw on whatever PageCanvas points to. Most
 * tests record on a 96 dpi screen surface and compare positions worked out by hand. The later ones
 * let PreviewPrint run a PageDrawProc on the recording printer or into a PDF, and check that the
 * engine is back on the screen afterwards.
 */
#include "PrintFixture.h"
#include "PdfText.h"
#include "print/QtPrinterPort.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkriverKeys.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <algorithm>

// The page engine on a recording surface at the screen's 96 dpi (a font of s
// points is round(s × 4 / 3) pixels high), with all four margins 25 mm.
class UtskriftTest : public PrintFixture {
protected:
    // The order matters: ResetView works out the geometry from the margins, the canvas and the
    // zoom, so all of them must be in place before it runs.
    void SetUp() override
    {
        PrintFixture::SetUp();
        settings({{ini::SkriverVenstreMarg, 25}, {ini::SkriverToppMarg, 25}, {ini::SkriverHoyreMarg, 25},
                  {ini::SkriverBunnMarg, 25}});
        Page().PageCanvas = &screen;
        PrintForms().zoom = 5;
        ResetView();
    }

    // Gives each text as "text@x,y" in pixels, in drawing order, so that a whole layout can be
    // compared as one list.
    QStringList placedOn(const RecordingCanvas& c) const
    {
        QStringList out;
        for (const auto* t : c.texts())
            out << QStringLiteral("%1@%2,%3").arg(t->text).arg(t->points[0].x()).arg(t->points[0].y());
        return out;
    }

    RecordingCanvas screen{96};
};

TEST_F(UtskriftTest, PreviewGeometryAtZoomFive)
{
    // A reference, not a copy, so the checks after the second ResetView see the new values.
    const UtskriftState& p = Page();
    EXPECT_EQ(p.PageScale, 5);
    EXPECT_EQ(p.PageLeftPx, 125);
    EXPECT_EQ(p.PageTopPx, 125);
    EXPECT_EQ(p.PageRightPx, 1050 - 125 - 1);
    EXPECT_EQ(p.PageBottomPx, 1485 - 125 - 1);
    EXPECT_EQ(p.PageHalfWidth, 79);
    EXPECT_EQ(p.PageHalfHeight, 123);
    // The limits in millimetres are rounded down: 924 div 5 = 184 and 1359 div 5 = 271. The halves
    // above come from the same figures: (184 − 25) div 2 = 79 and (271 − 25) div 2 = 123.
    EXPECT_EQ(p.PageMaxX, 184);
    EXPECT_EQ(p.PageMaxY, 271);
    EXPECT_EQ(p.PageOriginX, 25);
    EXPECT_EQ(p.PageY, 25);

    PrintForms().PreviewRotated = true;
    ResetView();
    // Turning the page swaps 1050 and 1485, while the margins stay 125 pixels on their sides.
    EXPECT_EQ(p.PageRightPx, 1485 - 125 - 1);
    EXPECT_EQ(p.PageBottomPx, 1050 - 125 - 1);
}

TEST_F(UtskriftTest, FontSizesOnTheScreenAndOnThePrinter)
{
    PageFontSize(10);
    EXPECT_EQ(screen.font.size, 13); // 10 / 3.85 × 5 = 12.99

    // Both the flag and the canvas are switched before ResetView, which then takes its scale from
    // the printer's page.
    Page().PageToPrinter = true;
    Page().PageCanvas = &printer.recorder;
    ResetView();
    EXPECT_EQ(Page().PageScale, 23); // 4960 / 210
    PageFontSize(10);
    // The printer's canvas gets the point size as it is, where the screen was given 13 for the
    // same 10.
    EXPECT_EQ(printer.recorder.font.size, 10);
    // Landscape pages take their scale from the short side too.
    PrintForms().PreviewRotated = true;
    ResetView();
    EXPECT_TRUE(printer.isLandscape);
    EXPECT_EQ(Page().PageScale, 23);
    // 7016 is the long side in pixels: 7016 − 575 − 1 = 6440.
    EXPECT_EQ(Page().PageRightPx, 7016 - 23 * 25 - 1);
}

TEST_F(UtskriftTest, RowsPastIsTrueWhenTheRowsWouldTouchTheBottomMargin)
{
    UtskriftState& p = Page();
    // Set by hand so that two rows are exactly 10 mm. Row 261 then gives 271 × 5 = 1355, still
    // above the edge, and row 262 gives 272 × 5 = 1360, which is past it.
    p.PageLineHeight = 5;
    struct Case {
        int row;
        bool past;
    };
    // Mm(2 × 5 + row) against the bottom edge at 1359.
    for (const Case c : {Case{261, false}, Case{262, true}, Case{300, true}}) {
        p.PageY = c.row;
        EXPECT_EQ(PageRowsPast(2), c.past) << c.row;
    }
}

TEST_F(UtskriftTest, TextOperationsPlaceMeasureAndWiden)
{
    PageFont(QStringLiteral("Arial"), 10); // 13 pt on screen: 17 pixels, 8 a character
    EXPECT_EQ(Page().PageLineHeight, 17 / 5 + 1);
    // Cleared first, so the width checked below comes from these three texts.
    Page().PageWidest = 0;
    PageText(0, QStringLiteral("venstre"));
    PageTextRight(0, QStringLiteral("høyre"));
    PageTextAt(10, 3, QStringLiteral("en bred tekst her"));
    // PageText puts its text one millimetre inside the column: (25 + 0 + 1) × 5 = 130. PageTextAt
    // adds no such millimetre: (25 + 10) × 5 = 175 across and (25 + 3) × 5 = 140 down. The
    // right-aligned text starts 150 mm past the margin, at 175 × 5 = 875.
    EXPECT_EQ(placedOn(screen), (QStringList{QStringLiteral("venstre@130,125"),
                                             // (924 − 40 − 125) div 5 − 0 − 1 = 150
                                             QStringLiteral("høyre@875,125"), QStringLiteral("en bred tekst her@175,140")}));
    // The longest text has 17 characters of 8 pixels, and 136 div 5 is 27 mm.
    EXPECT_EQ(Page().PageWidest, 17 * 8 / 5);
    PageFeed(1.5);
    EXPECT_EQ(Page().PageY, 25 + 6); // 4 × 1.5
}

TEST_F(UtskriftTest, PreprintedHeaderIsTheTitleAloneAndClearsTheLogo)
{
    // With the preprinted header on, the company name is left out even though it is stored.
    // PrnLHJH puts the title at the right edge when it is 1 and at the left when it is 0.
    settings({{ini::SkriverFortryktHeader, 1}, {ini::PrnLHJH, 1}});
    text(ini::FirmaNavn, QStringLiteral("Firma AS"));
    PageHeader(QStringLiteral("VARE-DATA"), true);
    // 20 pt is 26 on screen: 35 high, 17 a character; right-aligned title.
    EXPECT_EQ(placedOn(screen), QStringList{QStringLiteral("VARE-DATA@765,125")});
    EXPECT_EQ(Page().PageJobTitle, QStringLiteral("VARE-DATA"));
    const int plainRow = Page().PageY;

    text(ini::SkriverLogojustering, QStringLiteral("4"));
    screen.clear();
    PageHeader(QStringLiteral("VARE-DATA"), true);
    // The stored 4 adds four line heights below the title. The header starts from the top margin
    // again, so the row left by the first one is not added.
    EXPECT_EQ(Page().PageY, plainRow + 4 * Page().PageLineHeight);

    settings({{ini::PrnLHJH, 0}});
    screen.clear();
    PageHeader(QStringLiteral("VARE-DATA"), true);
    EXPECT_EQ(placedOn(screen), QStringList{QStringLiteral("VARE-DATA@130,125")});
}

TEST_F(UtskriftTest, PlainHeaderHasNameTitleAndTheCompanyLine)
{
    text(ini::FirmaNavn, QStringLiteral("Firma AS"));
    text(ini::FirmaPostNr, QStringLiteral("7010"));
    text(ini::FirmaPostSted, QStringLiteral("Trondheim"));
    text(ini::FirmaTelefon, QStringLiteral("73 00 00 00"));
    text(ini::FirmaOrgNr, QStringLiteral("999 888 777"));
    text(ini::FirmaKontoNr, QStringLiteral("1234.56.78901"));
    // The spacing is part of the expected result: two spaces before "Kontonr.:" and none after it.
    const QString line = QStringLiteral("Firma AS 7010 Trondheim Telefon: 73 00 00 00 Org.nr: 999 888 777  Kontonr.:1234.56.78901");
    EXPECT_EQ(PageCompanyLine(), line);
    text(ini::FirmaTelefax, QStringLiteral("73 00 00 01"));
    // The fax number takes its place between telephone and org.nr, and its label appears when a
    // number is stored.
    EXPECT_TRUE(PageCompanyLine().contains(QStringLiteral(" Telefax: 73 00 00 01 Org.nr:")));
    // Emptied again, since the header below is compared with the line without a fax number.
    text(ini::FirmaTelefax, QString());

    PageHeader(QStringLiteral("KORT"), true);
    // At the foot: under the bottom edge by the 8-pt height (10 on screen: 13) and 10 pixels.
    EXPECT_EQ(placedOn(screen), (QStringList{QStringLiteral("Firma AS@130,125"), QStringLiteral("KORT@850,125"),
                                             QStringLiteral("%1@125,1382").arg(line)}));
    screen.clear();
    PageHeader(QStringLiteral("KORT"), false);
    // Without the foot, the company line comes under the title row. At 20 points a row is 35 div 5
    // + 1 = 8 mm, so it lands at (25 + 8) × 5 = 165.
    EXPECT_EQ(placedOn(screen).last(), QStringLiteral("%1@130,165").arg(line));
}

TEST_F(UtskriftTest, LetterHeadPutsTheValuesBesideTheWidestLabel)
{
    text(ini::FirmaNavn, QStringLiteral("Firma AS"));
    text(ini::FirmaEpost, QStringLiteral("post@firma.no"));
    text(ini::FirmaMobil, QStringLiteral("900 00 000"));
    PageLetterHead(QStringLiteral("Tittel"));
    const QStringList texts = placedOn(screen);
    // 6 pt is 8 on screen: 11 high, 5 a character; rows three millimetres apart.
    EXPECT_TRUE(texts.contains(QStringLiteral("e-post:@430,140")));
    // This test stores no org.nr, yet its label keeps its row: the fifth, 4 × 15 pixels below
    // e-post.
    EXPECT_TRUE(texts.contains(QStringLiteral("org.nr.:@430,200")));
    // "mobiltlf.:" is the widest, 10 mm: values at 10 + 62 + 1 mm past the margin.
    EXPECT_TRUE(texts.contains(QStringLiteral("post@firma.no@490,140")));
    EXPECT_TRUE(texts.contains(QStringLiteral("900 00 000@490,185")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tittel@540,135")));
    const auto title = std::find_if(screen.items.begin(), screen.items.end(),
                                    [](const auto& i) { return i.text == QStringLiteral("Tittel"); });
    EXPECT_EQ(title->font.colour, QColor(Qt::white));
    EXPECT_EQ(title->brush.colour, QColor(0, 128, 0));
    const auto boxes = screen.of(RecordingCanvas::Op::RoundRect);
    ASSERT_EQ(boxes.size(), 1u);
    // The points are two opposite corners of the frame, followed by the size of the rounding.
    EXPECT_EQ(boxes[0]->points, (std::vector<QPoint>{{525, 130}, {919, 220}, {25, 25}}));
    // The light cyan grid every 4 mm inside the frame.
    const auto lines = screen.of(RecordingCanvas::Op::Line);
    EXPECT_GT(std::count_if(lines.begin(), lines.end(), [](const auto* l) { return l->pen.colour == QColor(176, 255, 255); }), 50);
    EXPECT_TRUE(Page().PageAutoFeed);
    // The letter head leaves the row at the top margin, so what is drawn next does not start below
    // it by itself.
    EXPECT_EQ(Page().PageY, 25);
}

TEST_F(UtskriftTest, ArrowsPointRightOrDownAndOtherKindsDrawNothing)
{
    // With both at 0, positions count from the margins: 25 + 10 = 35 across and 25 + 20 = 45 down.
    PageSetX(0);
    PageSetY(0);
    PageArrow(10, 20, 2, 3);
    PageArrow(10, 20, 2, 5);
    // Kind 4 lies between the two that draw, so the count of two below shows that it is passed
    // over.
    PageArrow(10, 20, 2, 4);
    const auto arrows = screen.of(RecordingCanvas::Op::Polyline);
    ASSERT_EQ(arrows.size(), 2u);
    auto mm = [](int x, int y) { return QPoint(x * 5, y * 5); };
    // X = 35, Y = 45 millimetres.
    EXPECT_EQ(arrows[0]->points, (std::vector<QPoint>{mm(37, 44), mm(35, 44), mm(35, 46), mm(37, 46), mm(37, 48),
                                                       mm(40, 45), mm(37, 42), mm(37, 44)}));
    // The same outline with its two axes swapped: the tip lies 5 mm below the start instead of 5
    // mm to the right. Both outlines end on the point they began with, which closes them.
    EXPECT_EQ(arrows[1]->points, (std::vector<QPoint>{mm(34, 47), mm(34, 45), mm(36, 45), mm(36, 47), mm(38, 47),
                                                       mm(35, 50), mm(32, 47), mm(34, 47)}));
}

TEST_F(UtskriftTest, CheckBoxCrossesWhenCheckedAndGridNeedsAStep)
{
    PageFont(QStringLiteral("Arial"), 10);
    PageCheckBox(0, QStringLiteral("på lager"), true);
    const auto boxes = screen.of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    // Line height 4 mm: side Mm(4 − 1), top one pixel under the row.
    EXPECT_EQ(boxes[0]->points, (std::vector<QPoint>{{130, 126}, {145, 141}}));
    // The two lines are the cross; the box itself is recorded as a rectangle.
    EXPECT_EQ(screen.of(RecordingCanvas::Op::Line).size(), 2u);
    EXPECT_EQ(placedOn(screen).last(), QStringLiteral("på lager@150,125"));

    screen.clear();
    PageGrid(0, Qt::black); // would never end
    EXPECT_TRUE(screen.items.empty());
}

TEST_F(UtskriftTest, TestPageFansThirtySixTextsAboutOnePoint)
{
    TestPage();
    const auto fan = screen.of(RecordingCanvas::Op::RotatedText);
    ASSERT_EQ(fan.size(), 36u);
    for (size_t i = 0; i < fan.size(); ++i) {
        // Angles are in tenths of a degree: the first text is at 100 and reads 10 degrees, the
        // last is at 3600 and reads 360.
        EXPECT_EQ(fan[i]->angle, int(i + 1) * 100);
        EXPECT_EQ(fan[i]->points[0], QPoint(125 * 5, 275 * 5));
        EXPECT_EQ(fan[i]->text, QStringLiteral("Rotert tekst, %1 grader").arg((i + 1) * 10));
    }
    EXPECT_EQ(screen.of(RecordingCanvas::Op::Arc).size(), 1u);
    EXPECT_EQ(screen.of(RecordingCanvas::Op::Ellipse).size(), 2u);
    const auto hatched = screen.of(RecordingCanvas::Op::Rectangle);
    EXPECT_EQ(std::count_if(hatched.begin(), hatched.end(),
                            [](const auto* r) { return r->brush.style == CanvasBrush::DiagCross; }),
              2);
    // The hatched brush must not stay selected, or whatever is drawn next would be filled with it.
    EXPECT_EQ(screen.brush, (CanvasBrush{Qt::white, CanvasBrush::Solid}));
    const QStringList texts = placedOn(screen);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.contains(QStringLiteral("-tegningskilde: TEST")); }));
}

// The item card's way of breaking pages: a fresh header whenever two more rows
// would reach the bottom margin.
void CardLikeDocument()
{
    // Runs as a PageDrawProc. The room is tested before a row is written, and a new page needs its
    // header before the rows go on.
    PageHeader(QStringLiteral("KORT"), true);
    for (int i = 1; i <= 120; ++i) {
        if (PageRowsPast(2)) {
            PageNewPage();
            PageHeader(QStringLiteral("KORT"), true);
        }
        PageText(0, QStringLiteral("rad %1").arg(i));
        PageFeed(1);
    }
}

TEST_F(UtskriftTest, PrintedPagesEachStartUnderAFreshHeaderAndStayAboveTheMargin)
{
    Page().PageDrawProc = CardLikeDocument;
    ASSERT_TRUE(PreviewPrint());
    ASSERT_GE(printer.page, 2);
    // However many pages there are, they belong to one document.
    EXPECT_EQ(printer.events.filter(QStringLiteral("end")).size(), 1);
    for (int page = 1; page <= printer.page; ++page) {
        const auto texts = printer.recorder.texts(page);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto* t) { return t->text == QStringLiteral("KORT"); }))
            << page;
        for (const auto* t : texts) {
            if (t->text.startsWith(QStringLiteral("rad "))) {
                // Measured in printer pixels, so it relies on PageBottomPx still holding the
                // printed page's edge after PreviewPrint has returned.
                EXPECT_LT(t->points[0].y() + printer.recorder.textHeight(t->text), Page().PageBottomPx) << page;
            }
        }
    }
    const auto all = printer.recorder.texts();
    // The last row must come out too, so no rows are dropped at a page break.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto* t) { return t->text == QStringLiteral("rad 120"); }));
    EXPECT_FALSE(Page().PageToPrinter);
    EXPECT_EQ(Page().PageCanvas, &PrintForms().screenCanvas);
}

TEST_F(UtskriftTest, JobTitleComesFromTheLastHeaderAndIsUsedOnce)
{
    Page().PageDrawProc = [] { PageHeader(QStringLiteral("VARE-DATA"), true); };
    // The job is named when the document begins, before the printer's own header is drawn, so the
    // title has to come from an earlier drawing.
    Page().PageDrawProc(); // as the preview's paint runs it
    ASSERT_TRUE(PreviewPrint());
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")), QStringList{QStringLiteral("begin VARE-DATA")});
    EXPECT_EQ(Page().PageJobTitle, QString());
    Page().PageDrawProc = TestPage;
    ASSERT_TRUE(PreviewPrint());
    // The stored title was empty when this print began, and the job is still expected under the
    // name VARE-DATA.
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")).last(), QStringLiteral("begin VARE-DATA"));
}

TEST_F(UtskriftTest, PreviewPrintCancelledOrRefused)
{
    // Answering no in the printer dialog ends the print before a document is begun, and the engine
    // stays on the screen.
    printer.dialogAnswer = false;
    EXPECT_FALSE(PreviewPrint());
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")).size(), 0);
    EXPECT_FALSE(Page().PageToPrinter);

    printer.dialogAnswer = true;
    printer.failBegin = true;
    // The error message is modal and comes up inside PreviewPrint, so its answer is prepared
    // first; seen is read once the call is back.
    auto seen = AnswerModal(QStringLiteral("OK"));
    EXPECT_FALSE(PreviewPrint());
    EXPECT_EQ(seen->title, QStringLiteral("FEIL"));
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Kan ikke opprette nytt printcanvas")));
    // A refused start must switch the engine back as well, or later drawing would still be laid
    // out for the printer.
    EXPECT_FALSE(Page().PageToPrinter);
    EXPECT_FALSE(printer.inDocument);
}

TEST_F(UtskriftTest, RealTestPageToPdfShowsItsTexts)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Stored before printing, because the test page is expected to show the company name.
    text(ini::FirmaNavn, QStringLiteral("Rørlegger AS"));
    const QString pdf = tempPath(QStringLiteral("testside.pdf"));
    QtPrinterPort port(pdf);
    SetPrinter(&port);
    Page().PageDrawProc = TestPage;
    ASSERT_TRUE(PreviewPrint());
    const QString all = PdfLines(pdf).join(QLatin1Char('\n'));
    // The texts hold characters outside ASCII, so they are read as UTF-8 before the search.
    for (const char* t : {"Test utskrift", "Rørlegger AS", "TESTING", "Testing 1234", "Samme vertikale linje", "e-post:",
                          "1234567890123456789012345678901234567890"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(t))) << t << "\n" << all.toStdString();
}
