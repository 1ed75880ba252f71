/*
 * Checks how stored margins reach both print engines, the list printing behind Prn() and the page
 * engine behind Page(), and that a real PDF keeps its text inside them. The first test reads the
 * computed margins with the recording printer; the second measures word positions in a file
 * written through QtPrinterPort.
 */
#include "PrintFixture.h"
#include "PdfText.h"

#include "print/Prnproc.h"
#include "print/QtPrinterPort.h"
#include "print/utskrift.h"
#include "app/keys/SkriverKeys.h"

#include <algorithm>

using SkriverMargTest = PrintFixture;

namespace {

// Has to return void, as the ASSERT macros need it. A failed ASSERT ends this helper alone, and
// the calling test goes on.
void printShortList()
{
    ASSERT_TRUE(PrnSetup());
    ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Varelager: Tindravik")));
    PrnPageHeader();
    PrnLine(QStringLiteral("A-1          Rør 22 mm"));
    PrnEndDoc();
}

} // namespace

// The recording printer is A4 at 600 dpi, a layout unit of 24 pixels.
TEST_F(SkriverMargTest, AMissingMarginIs25AndAMarginOf0Stays0)
{
    // The four margins are printer pixels: 25 mm × 24 = 600, and a tenth of the 7016 pixel height
    // is 701. The last two are preview pixels at 5 per millimetre: 25 × 5 = 125 on the left and
    // 1050 − 125 − 1 = 924 on the right.
    struct Case {
        const char* what;
        bool zeros;
        int left, top, right, bottom;
        int pageLeft, pageRight;
    };
    const Case cases[] = {
        {"fresh install", false, 600, 600, 600, 600, 125, 1050 - 125 - 1},
        // A bottom margin of 0 is a tenth of the page.
        {"set to 0", true, 0, 0, 0, 701, 0, 1050 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPrinting();
        SetPrinter(&printer);
        settings({{ini::SkriverVisDialog, 1}});
        // The fresh round stores no margin at all, which is what sets a missing value apart from a
        // stored 0.
        if (c.zeros)
            settings({{ini::SkriverVenstreMarg, 0}, {ini::SkriverToppMarg, 0}, {ini::SkriverHoyreMarg, 0},
                      {ini::SkriverBunnMarg, 0}});
        ASSERT_TRUE(PrnSetup());
        ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Liste")));
        EXPECT_EQ(Prn().PrnLeft, c.left);
        EXPECT_EQ(Prn().PrnTop, c.top);
        EXPECT_EQ(PrnRightMargin(), c.right);
        EXPECT_EQ(Prn().PrnBottom, c.bottom);
        PrnEndDoc();

        // The page engine's preview at zoom 5 of an A4 page.
        PageGeometry(1050, 1485, 5);
        EXPECT_EQ(Page().PageLeftPx, c.pageLeft);
        EXPECT_EQ(Page().PageRightPx, c.pageRight);
    }
}

TEST_F(SkriverMargTest, AFreshInstallPrintsAPdfInsideItsMargins)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = tempPath(QStringLiteral("liste.pdf"));
    QtPrinterPort port(pdf);
    SetPrinter(&port);
    settings({{ini::SkriverVisDialog, 1}});
    printShortList();

    const PdfPage page = PdfFirstPage(pdf);
    ASSERT_GT(page.width, 500.0);
    ASSERT_FALSE(page.words.empty());
    // Starting from the opposite edges lets the first word set both limits.
    double left = page.width;
    double right = 0;
    for (const PdfWord& w : page.words) {
        left = std::min(left, w.box.left());
        right = std::max(right, w.box.right());
    }
    // 25 mm is 70.9 points; the title ends at the right margin.
    EXPECT_NEAR(left, 70.9, 2.0);
    // A4 is about 595 points wide, so the margin lies near 524; the last word may end between
    // about 515 and 527.
    EXPECT_GT(right, page.width - 80.0);
    EXPECT_LT(right, page.width - 68.0);
}
