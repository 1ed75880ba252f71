/*
 * Exercises the preview window: its zoom, rotation, popup menu, painting, mouse clicks, printing
 * and remembered place. A test opens a form through open(), calls its click handlers directly and
 * then looks at the PaintBox size, the shared PrintForms() and Page() state, or the ini values.
 * The form belongs to PrintForms(), and ResetPrintForm ends a run so that a later open() starts
 * from what was stored.
 */
#include "PrintFixture.h"

#include "app/IniStore.h"
#include "app/keys/SkriverKeys.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

class TPrintFormTest : public PrintFixture {
protected:
    // The pointer returned does not own the form: the next open() replaces the form in
    // PrintForms() and destroys the old one. Events are processed so that the window has been
    // shown and laid out before a test measures it.
    TPrintForm* open()
    {
        PrintForms().form = std::make_unique<TPrintForm>();
        PreviewShow();
        QApplication::processEvents();
        return PrintForms().form.get();
    }
};

TEST_F(TPrintFormTest, StartsFromTheStoredZoomAndRotationAndStoresTheZoom)
{
    // A stored zoom of 0 or below falls back to 5, while 3 is kept.
    struct Case {
        int stored;
        int zoom;
    };
    for (const Case c : {Case{0, 5}, Case{-2, 5}, Case{3, 3}}) {
        settings({{ini::PreViewZoom, c.stored}});
        TPrintForm* form = open();
        EXPECT_EQ(PrintForms().zoom, c.zoom);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Forhåndsvisning"));
        // Zoom is pixels per millimetre of A4, so 5 gives 1050 × 1485.
        EXPECT_EQ(form->PaintBox->size(), QSize(c.zoom * 210, c.zoom * 297));
        form->ZoomInnClick();
        ResetPrintForm();
        // Read back after ResetPrintForm has ended the run, with 5 becoming 6 and 3 becoming 4.
        // The rotation, in the next test, is already stored when the click returns.
        EXPECT_EQ(ReadIniInteger(ini::PreViewZoom), c.zoom + 1);
    }
    WriteIniBool(ini::RotatedView, true);
    open();
    EXPECT_TRUE(PrintForms().PreviewRotated);
}

TEST_F(TPrintFormTest, RotateTurnsThePageAndIsStoredAtOnce)
{
    TPrintForm* form = open();
    EXPECT_EQ(form->PaintBox->size(), QSize(1050, 1485));
    form->RoterClick();
    EXPECT_EQ(form->PaintBox->size(), QSize(1485, 1050));
    EXPECT_TRUE(ReadIniBool(ini::RotatedView));
    form->RoterClick();
    EXPECT_FALSE(ReadIniBool(ini::RotatedView));
}

TEST_F(TPrintFormTest, ZoomOutStopsAtOneAndTheScreenZoomsNeverReachZero)
{
    TPrintForm* form = open();
    PrintForms().zoom = 2;
    form->ZoomUtClick();
    // The second click finds the zoom at 1 and must leave it there.
    form->ZoomUtClick();
    EXPECT_EQ(PrintForms().zoom, 1);
    EXPECT_EQ(form->PaintBox->size(), QSize(210, 297));

    // The expected zooms equal the screen size divided by the page side, rounded down: 768 div 297
    // = 2 for the whole page and 768 div 210 = 3 for the width. Rotation swaps the two sides. For
    // 200 both divisions give 0, which is raised to 1.
    struct Case {
        int screen;
        bool rotated;
        int whole, width;
    };
    for (const Case c : {Case{768, false, 2, 3}, Case{768, true, 3, 2}, Case{1024, false, 3, 4}, Case{1024, true, 4, 3},
                         Case{200, false, 1, 1}}) {
        EXPECT_EQ(TPrintForm::WholePageZoom(c.screen, c.rotated), c.whole) << c.screen;
        EXPECT_EQ(TPrintForm::PageWidthZoom(c.screen, c.rotated), c.width) << c.screen;
    }
}

TEST_F(TPrintFormTest, PopupMenuHasItsItemsInOrder)
{
    TPrintForm* form = open();
    QStringList items;
    for (QAction* a : form->PopupMenu1->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Oppdater"), QStringLiteral("Utskrift"), QStringLiteral("-"),
                                  QStringLiteral("Zoom"), QStringLiteral("Roter")}));
    QStringList zoom;
    // Index 3 is "Zoom", as the separator counts as an action too.
    for (QAction* a : form->PopupMenu1->actions()[3]->menu()->actions())
        zoom << a->text();
    EXPECT_EQ(zoom, (QStringList{QStringLiteral("Zoom in"), QStringLiteral("Zoom ut"), QStringLiteral("Hele siden"),
                                 QStringLiteral("Sidebredde")}));
}

TEST_F(TPrintFormTest, EveryPaintDrawsTheProcedureAndALeftClickReachesTheClickProcedure)
{
    // Stored before the form opens; at zoom 5 these margins are 100 and 50 pixels.
    settings({{ini::SkriverVenstreMarg, 20}, {ini::SkriverToppMarg, 10}});
    int draws = 0;
    Page().PageDrawProc = [&] {
        ++draws;
        PageText(0, QStringLiteral("x"));
    };
    QPoint clicked;
    Page().PageClickProc = [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { clicked = QPoint(x, y); };
    TPrintForm* form = open();
    form->PaintBox->repaint();
    // Opening the window may already have painted, so the exact number of draws is not fixed.
    EXPECT_GE(draws, 1);
    const int before = draws;
    QTest::mouseClick(form->PaintBox, Qt::LeftButton, {}, QPoint(300, 200));
    // The click procedure gets pixels counted from the margins' corner, not from the corner of the
    // paper: (300, 200) arrives as (200, 150).
    EXPECT_EQ(clicked, QPoint(300 - 100, 200 - 50));
    form->PaintBox->repaint();
    EXPECT_GT(draws, before);
    // The screen surface is the engine's target after the paint.
    EXPECT_EQ(Page().PageCanvas, &PrintForms().screenCanvas);
}

TEST_F(TPrintFormTest, PrintFromTheMenuPrintsInTheRotationAndShowsThePreviewAgain)
{
    TPrintForm* form = open();
    form->RoterClick();
    Page().PageDrawProc = TestPage;
    form->UtskriftClick();
    EXPECT_TRUE(printer.isLandscape);
    EXPECT_EQ(printer.events.filter(QStringLiteral("end")).size(), 1);
    // One test page holds 36 rotated texts, so this number also shows that the page was drawn once
    // on the printer.
    EXPECT_EQ(printer.recorder.of(RecordingCanvas::Op::RotatedText).size(), 36u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Page().PageToPrinter);
}

TEST_F(TPrintFormTest, KeepsItsPlaceAndSizeBetweenRuns)
{
    TPrintForm* form = open();
    form->setGeometry(QRect(30, 40, 500, 600));
    // x() and y() include the window frame while width() and height() do not, so the expected
    // value is read from the form, not taken from the rectangle set above.
    const QRect frame(form->x(), form->y(), form->width(), form->height());
    ResetPrintForm();
    // A run that never shows the preview keeps the place stored.
    PrintForms().form = std::make_unique<TPrintForm>();
    ResetPrintForm();
    form = open();
    EXPECT_EQ(QRect(form->x(), form->y(), form->width(), form->height()), frame);
}
