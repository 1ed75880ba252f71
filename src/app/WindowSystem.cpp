/*
 * Tells whether the process has a widget application, keeps the hourglass up for a scope and
 * closes modal windows on a timer. BusyCursor leaves the cursor alone without such an application.
 */
#include "app/WindowSystem.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTimer>
#include <cstdio>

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
    // Override cursors form a stack, so only an object that pushed one may pop one.
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}

void CloseWaitingWindows(int intervalMs)
{
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [] {
        // Takes one window per tick; a modal window beneath it waits for a later tick.
        if (QWidget* w = QApplication::activeModalWidget()) {
            QStringList texts;
            for (QLabel* l : w->findChildren<QLabel*>())
                texts << l->text();
            std::fprintf(stderr, "window: %s: %s\n", qPrintable(w->windowTitle()), qPrintable(texts.join(QLatin1Char('|'))));
            w->close();
        }
    });
    watch->start(intervalMs);
}
