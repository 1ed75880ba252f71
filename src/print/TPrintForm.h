#pragma once
#include "print/QtCanvas.h"

#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QScrollArea;

// The page surface of the preview: one A4 page drawn by the current drawing
// procedure on every paint.
class TPageBox : public QWidget {
    Q_OBJECT
public:
    explicit TPageBox(QWidget* parent = nullptr);
    QtCanvas canvas;

signals:
    void leftClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// "Forhåndsvisning": the page of the current drawing procedure, zoomed and
// turned, and its print. Created once at start-up, shown and hidden after.
class TPrintForm : public QWidget {
    Q_OBJECT
public:
    explicit TPrintForm(QWidget* parent = nullptr);
    ~TPrintForm() override;

    TPageBox* PaintBox;
    QScrollArea* Scroller;
    QMenu* PopupMenu1;
    QAction* Oppdater;
    QAction* Utskrift;
    QAction* ZoomInn;
    QAction* ZoomUt;
    QAction* HeleSiden;
    QAction* Sidebredde;
    QAction* Roter;

    void ZoomInnClick();
    void ZoomUtClick();
    void HeleSidenClick();
    void SidebreddeClick();
    void RoterClick();
    void UtskriftClick();

    // Zoom that shows the whole page on a screen of that height, or the page's
    // width on a screen of that width; never below 1.
    static int WholePageZoom(int screenHeight, bool rotated);
    static int PageWidthZoom(int screenWidth, bool rotated);

    // Sizes the page surface and centres it in the window.
    void placePage(int w, int h);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* sheet_;
    bool placed_ = false;
};

// The preview's state for the run: the window, the zoom (screen pixels per
// millimetre) and the rotation, which also turns drawn pages on the printer.
struct PreviewState {
    std::unique_ptr<TPrintForm> form;
    int zoom = 5;
    bool PreviewRotated = false;
    QtCanvas screenCanvas; // the page surface as the engine draws on it outside a paint
};

PreviewState& PrintForms();
// Releases the window (which stores the zoom and its place) and forgets the rest.
void ResetPrintForm();
// The window, made on first use when start-up has not made it.
TPrintForm* PrintFormInstance();

// Sizes the page for the screen or, while printing, for the printer, and sets
// the engine's geometry.
void ResetView();
// Shows the current drawing procedure's page in the window (not modal).
void PreviewShow();
// Prints the current drawing procedure's document on the printer chosen in the
// print dialog; false when cancelled or when the printer failed.
bool PreviewPrint();
