#include "app/WindowSystem.h"

#include <QApplication>
#include <QCursor>

bool HaveWindowSystem()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

namespace {
bool hourglassShown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
} // namespace

BusyCursor::BusyCursor(bool keepShown) : active_(HaveWindowSystem() && !(keepShown && hourglassShown()))
{
    if (active_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}
