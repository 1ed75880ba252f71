/*
 * Shows that a wait for the server is going on and removes the sign afterwards. Repeated calls of
 * WaitingForServer with the elapsed milliseconds share one Sign, which gets the cursor first and
 * the box later. WaitForServerOver closes the box and drops the cursor.
 */
#include "app/dialogs/VenterBoks.h"
#include "app/WindowSystem.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace {

constexpr qint64 kBoxAfterMs = 500;

struct Sign {
    // Goes null when the box is destroyed, also when its parent window takes it along, so no
    // dangling pointer is left.
    QPointer<QLabel> box;
    std::unique_ptr<BusyCursor> cursor;
};

Sign& sign()
{
    static Sign s;
    return s;
}

// Qt paints one window at a time: a wait inside a paint (a grid reading its
// rows) lets nothing else paint. A widget paints into its window's store.
bool painting()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (QBackingStore* store = w->backingStore(); store && store->paintDevice() && store->paintDevice()->paintingActive())
            return true;
    return false;
}

} // namespace

void WaitingForServer(qint64 waitedMs)
{
    if (!HaveWindowSystem())
        return;
    Sign& s = sign();
    if (!s.cursor)
        s.cursor = std::make_unique<BusyCursor>();
    // At 499 ms there is only the cursor; from 500 ms the box is made, once, since later calls
    // find it set.
    if (waitedMs >= kBoxAfterMs && !s.box) {
        QWidget* over = QApplication::activeWindow();
        auto* box = new QLabel(QStringLiteral("Venter på serveren …"), over,
                               Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        box->setObjectName(QStringLiteral("VenterPaaServer"));
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setFrameStyle(QFrame::Panel | QFrame::Raised);
        box->setLineWidth(2);
        box->setMargin(12);
        box->adjustSize();
        const QRect around = over ? over->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
        box->move(around.center() - box->rect().center());
        box->show();
        s.box = box;
    }
    // Handling events inside a paint could start a second one, so such a call leaves the box
    // undrawn for now.
    if (!painting())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitForServerOver()
{
    Sign& s = sign();
    if (s.box)
        s.box->close();
    s.cursor.reset();
}
