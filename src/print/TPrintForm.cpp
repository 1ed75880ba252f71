/*
 * Shows the print engine's page in a window and sends the same page to the printer. Both targets
 * run the same PageDrawProc; the shared Page() state tells it which canvas to use, and ResetView
 * gives it the page size and scale. Zoom, rotation and the screen canvas live in PrintForms(), so
 * they exist without a window as well. PreviewPrint points the shared state at the printer for one
 * job and then back at the screen, and paintEvent does not draw the page in the meantime.
 */
#include "print/TPrintForm.h"

#include "app/IniStore.h"
#include "app/keys/SkriverKeys.h"
#include "app/WindowSystem.h"
#include "app/dialogs/FeilBox.h"
#include "app/textfil.h"
#include "print/PrinterPort.h"
#include "print/utskrift.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kWindowName = QStringLiteral("UTSKRIFTFORM");
// The engine's sizes on the screen assume this many pixels per inch.
constexpr int kScreenDpi = 96;

void PrintFailure(const QString& text)
{
    WriteLog(QStringLiteral("FEIL: ") + text);
    ShowFeilBox(text);
}

} // namespace

PreviewState& PrintForms()
{
    static PreviewState state;
    return state;
}

void ResetPrintForm()
{
    PreviewState& s = PrintForms();
    // First, because the form's destructor still uses this state: it stores the zoom, which must
    // happen before the zoom goes back to 5.
    s.form.reset();
    // Only the screen canvas is let go; a canvas set by someone else stays.
    if (Page().PageCanvas == &s.screenCanvas)
        Page().PageCanvas = nullptr;
    s.zoom = 5;
    s.PreviewRotated = false;
    s.screenCanvas = QtCanvas();
}

// Null without a window system, so callers have to check the result.
TPrintForm* PrintFormInstance()
{
    PreviewState& s = PrintForms();
    if (!s.form && HaveWindowSystem())
        s.form = std::make_unique<TPrintForm>();
    return s.form.get();
}

TPageBox::TPageBox(QWidget* parent) : QWidget(parent), canvas(this)
{
    canvas.setFixedDpi(kScreenDpi);
    setCursor(Qt::CrossCursor);
    // Tells Qt that the widget paints all its pixels itself, which is why paintEvent fills the
    // whole area before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    UtskriftState& page = Page();
    // During a print job the shared canvas and geometry belong to the printer, and a repaint would
    // change them in the middle of the page.
    if (page.PageToPrinter)
        return;
    ResetView();
    PreviewState& s = PrintForms();
    s.screenCanvas.setDevice(this);
    s.screenCanvas.setFixedDpi(kScreenDpi);
    s.screenCanvas.setPainter(&painter);
    // The canvas in use is put back after the paint, and the local painter is detached before it
    // goes out of scope.
    Canvas* kept = page.PageCanvas;
    page.PageCanvas = &s.screenCanvas;
    if (page.PageDrawProc)
        page.PageDrawProc();
    s.screenCanvas.setPainter(nullptr);
    page.PageCanvas = kept;
}

void TPageBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftClicked(event->button(), event->modifiers(), event->position().toPoint());
    QWidget::mousePressEvent(event);
}

TPrintForm::TPrintForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Forhåndsvisning"));
    setObjectName(QStringLiteral("PrintForm"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(600, 700);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Scroller = new QScrollArea(this);
    // The sheet keeps the size placePage gives it, and the scroll bars cover what does not fit.
    Scroller->setWidgetResizable(false);
    Scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Scroller->setPalette(pal);
    Scroller->viewport()->setPalette(pal);
    // Lets eventFilter see the viewport's resizes and centre the page again.
    Scroller->viewport()->installEventFilter(this);
    layout->addWidget(Scroller);
    // The sheet is the scrolled widget and the page box lies on it, so the box can be moved to the
    // middle of a wider window.
    sheet_ = new QWidget;
    sheet_->setPalette(pal);
    sheet_->setAutoFillBackground(true);
    PaintBox = new TPageBox(sheet_);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    Scroller->setWidget(sheet_);

    PopupMenu1 = new QMenu(this);
    Oppdater = PopupMenu1->addAction(QStringLiteral("Oppdater"), this, [this] { PaintBox->update(); });
    Utskrift = PopupMenu1->addAction(QStringLiteral("Utskrift"), this, &TPrintForm::UtskriftClick);
    PopupMenu1->addSeparator();
    QMenu* zoom = PopupMenu1->addMenu(QStringLiteral("Zoom"));
    ZoomInn = zoom->addAction(QStringLiteral("Zoom in"), this, &TPrintForm::ZoomInnClick);
    ZoomUt = zoom->addAction(QStringLiteral("Zoom ut"), this, &TPrintForm::ZoomUtClick);
    HeleSiden = zoom->addAction(QStringLiteral("Hele siden"), this, &TPrintForm::HeleSidenClick);
    Sidebredde = zoom->addAction(QStringLiteral("Sidebredde"), this, &TPrintForm::SidebreddeClick);
    Roter = PopupMenu1->addAction(QStringLiteral("Roter"), this, &TPrintForm::RoterClick);
    PaintBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PaintBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(PaintBox->mapToGlobal(at)); });
    connect(PaintBox, &TPageBox::leftClicked, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
                const UtskriftState& page = Page();
                // The click is handed on relative to PageLeftPx and PageTopPx: x = 130 with a left
                // of 20 arrives as 110.
                if (page.PageClickProc)
                    page.PageClickProc(button, modifiers, at.x() - page.PageLeftPx, at.y() - page.PageTopPx);
                PaintBox->update();
            });

    PreviewState& s = PrintForms();
    const int stored = ReadIniInteger(ini::PreViewZoom);
    // Zoom is pixels per millimetre of an A4 page, so 5 gives 1050 by 1485 pixels. A stored value
    // of 0 or less counts as not set.
    s.zoom = stored > 0 ? stored : 5;
    s.PreviewRotated = ReadIniBool(ini::RotatedView);
    // With the page box as device, text can be measured before the first paint.
    s.screenCanvas.setDevice(PaintBox);
    s.screenCanvas.setFixedDpi(kScreenDpi);
}

// Stores the zoom but not the rotation, which RoterClick writes at each change.
TPrintForm::~TPrintForm()
{
    PreviewState& s = PrintForms();
    WriteIniInteger(ini::PreViewZoom, s.zoom);
    // A window never shown this run still stands where it was stored.
    if (placed_)
        SaveWindowPos(this, kWindowName, QString());
    // The page box is destroyed with this form, and the screen canvas outlives both.
    s.screenCanvas.setDevice(nullptr);
}

void TPrintForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The stored sizes include the frame, which a window has only once shown.
    if (!placed_) {
        // Only the first show loads the stored place; later ones keep the window where the user
        // has put it. The flag also allows the destructor to save.
        placed_ = true;
        LoadWindowPos(this, kWindowName, 255);
    }
    ResetView();
}

bool TPrintForm::eventFilter(QObject* watched, QEvent* event)
{
    // The page stays in the middle while the window is wider than it.
    if (watched == Scroller->viewport() && event->type() == QEvent::Resize)
        placePage(PaintBox->width(), PaintBox->height());
    return QWidget::eventFilter(watched, event);
}

// In a viewport 1200 wide, a page of 1050 gets a left edge of 75 on a sheet of 1200. In one 600
// wide it starts at 0 on a sheet of 1050, which scrolls.
void TPrintForm::placePage(int w, int h)
{
    const int client = Scroller->viewport()->width();
    const int left = w < client ? (client - w) / 2 : 0;
    // paintEvent gets here through ResetView, so an unchanged size must not cause another resize
    // and repaint.
    if (PaintBox->size() != QSize(w, h))
        PaintBox->resize(w, h);
    PaintBox->move(left, 0);
    const QSize sheet(std::max(w, client), h);
    if (sheet_->size() != sheet)
        sheet_->resize(sheet);
}

// A height of 1080 gives 3, a page 891 pixels high, or 5 when rotated. A height of 0 still gives
// 1.
int TPrintForm::WholePageZoom(int screenHeight, bool rotated)
{
    return std::max(1, screenHeight / (rotated ? 210 : 297));
}

// A width of 1920 gives 9, a page 1890 pixels wide, or 6 and 1782 when rotated.
int TPrintForm::PageWidthZoom(int screenWidth, bool rotated)
{
    return std::max(1, screenWidth / (rotated ? 297 : 210));
}

void TPrintForm::ZoomInnClick()
{
    ++PrintForms().zoom;
    // ResetView resizes the page box, and Qt repaints a visible widget when its size changes.
    ResetView();
}

void TPrintForm::ZoomUtClick()
{
    if (PrintForms().zoom > 1)
        --PrintForms().zoom;
    ResetView();
}

void TPrintForm::HeleSidenClick()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Fits the page to the primary screen and not to the window. Without a screen the zoom becomes
    // 1.
    PrintForms().zoom = WholePageZoom(screen ? screen->geometry().height() : 0, PrintForms().PreviewRotated);
    ResetView();
}

void TPrintForm::SidebreddeClick()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    PrintForms().zoom = PageWidthZoom(screen ? screen->geometry().width() : 0, PrintForms().PreviewRotated);
    ResetView();
}

void TPrintForm::RoterClick()
{
    PreviewState& s = PrintForms();
    s.PreviewRotated = !s.PreviewRotated;
    ResetView();
    WriteIniBool(ini::RotatedView, s.PreviewRotated);
}

void TPrintForm::UtskriftClick()
{
    PreviewPrint();
    // Runs after a cancelled or failed print too, so the window is repainted either way.
    PreviewShow();
}

// Sets the page geometry for the target PageToPrinter names, so that flag has to be right before
// the call.
void ResetView()
{
    UtskriftState& page = Page();
    PreviewState& s = PrintForms();
    if (page.PageToPrinter) {
        PrinterPort& port = Printer();
        // Must come before the sizes are read, since turning the page swaps width and height.
        port.setLandscape(s.PreviewRotated);
        const int w = port.pageWidth(), h = port.pageHeight();
        // The scale comes from the short side in both orientations: 4960 / 210 gives 23 pixels per
        // millimetre.
        PageGeometry(w, h, (port.landscape() ? h : w) / 210);
        return;
    }
    const int zoom = std::max(s.zoom, 1);
    const int w = zoom * (s.PreviewRotated ? 297 : 210);
    const int h = zoom * (s.PreviewRotated ? 210 : 297);
    // Without a window there is nothing to resize, but the geometry below is still set.
    if (s.form)
        s.form->placePage(w, h);
    PageGeometry(w, h, zoom);
}

void PreviewShow()
{
    UtskriftState& page = Page();
    // The state is turned to the screen even when no window can be made.
    page.PageCanvas = &PrintForms().screenCanvas;
    page.PageToPrinter = false;
    if (TPrintForm* form = PrintFormInstance()) {
        form->show();
        form->raise();
        form->PaintBox->update();
    }
}

bool PreviewPrint()
{
    UtskriftState& page = Page();
    PreviewState& s = PrintForms();
    PrinterPort& port = Printer();
    // Before the dialog, which names the PDF file after the job.
    if (!page.PageJobTitle.isEmpty())
        port.setTitle(page.PageJobTitle);
    // A cancelled dialog returns before the shared page state is touched, so PageJobTitle is kept
    // for another try.
    if (!port.printDialog(s.form ? s.form.get() : QApplication::activeWindow()))
        return false;
    page.PageToPrinter = true;
    // Done before beginDoc, so the document starts with the preview's orientation.
    ResetView();
    bool ok = port.beginDoc();
    if (!ok) {
        PrintFailure(QStringLiteral("Kan ikke opprette nytt printcanvas"));
    } else {
        page.PageCanvas = &port.canvas();
        if (page.PageDrawProc)
            page.PageDrawProc();
        ok = port.endDoc();
        if (!ok)
            PrintFailure(port.lastError());
    }
    // The title holds for one confirmed job, whether or not it succeeded. The canvas and the flag
    // go back to the screen in both cases, or the preview would stay blank.
    page.PageJobTitle.clear();
    page.PageCanvas = &s.screenCanvas;
    page.PageToPrinter = false;
    return ok;
}
