#include "app/dialogs/ModalOwner.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool shownModal(const QWidget* w)
{
    return w->isWindow() && w->isModal() && w->windowType() != Qt::Popup;
}

bool minimised(const QWidget* w)
{
    return w->windowState() & Qt::WindowMinimized;
}

// The owner the window manager knows: the window it is transient for.
QWidget* ownerOf(const QWidget* modal)
{
    const QWindow* handle = modal->windowHandle();
    const QWindow* owner = handle ? handle->transientParent() : nullptr;
    if (!owner)
        return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == owner)
            return w;
    return nullptr;
}

void own(QWidget* modal)
{
    QWidget* owner = ModalOwnerFor(modal);
    QWindow* handle = modal->windowHandle();
    if (!owner || !handle || !owner->windowHandle() || handle->transientParent() == owner->windowHandle())
        return;
    handle->setTransientParent(owner->windowHandle());
}

// A window manager that minimises a dialog on its own (or a call that asks
// for it) would leave its owner blocked with the dialog out of sight; one
// that takes the owner down with it is left to do so.
void keepInSight(QWidget* modal)
{
    QTimer::singleShot(0, modal, [w = QPointer<QWidget>(modal)] {
        if (!w || !w->isVisible() || !shownModal(w) || !minimised(w))
            return;
        if (const QWidget* owner = ownerOf(w); owner && owner->isVisible() && minimised(owner))
            return;
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
        w->activateWindow();
    });
}

class ModalOwners : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped: the window
        // manager learns the owner with the window.
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::WindowStateChange)
            if (auto* w = qobject_cast<QWidget*>(watched); w && shownModal(w)) {
                if (type == QEvent::Show)
                    own(w);
                else if (minimised(w))
                    keepInSight(w);
            }
        return false;
    }
};

} // namespace

QWidget* ModalOwnerFor(const QWidget* modal)
{
    // Its own parent where that is on the screen, else the window it was
    // opened from: the one with the keyboard, or the modal window on top.
    if (const QWidget* parent = modal->parentWidget(); parent && parent->window()->isVisible())
        return parent->window();
    for (QWidget* candidate : {QApplication::activeWindow(), QApplication::activeModalWidget()})
        if (candidate && candidate != modal && candidate->isVisible())
            return candidate->window();
    return nullptr;
}

void InstallModalOwners(QApplication& app)
{
    const QString name = QStringLiteral("ModalOwners");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* owners = new ModalOwners(&app);
    owners->setObjectName(name);
    app.installEventFilter(owners);
}
