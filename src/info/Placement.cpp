#include "info/Placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Before the window first shows, the window system may not know its frame
// yet; then the client area is centred.
void CentreIn(QWidget* window, const QRect& area)
{
    QRect r(QPoint(0, 0), window->frameGeometry().size());
    r.moveCenter(area.center());
    window->move(r.topLeft());
}

QWidget* MainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible() && w->objectName() == QLatin1String("VareVindu"))
            return w;
    return QApplication::activeWindow();
}

} // namespace

void CentreOverMainWindow(QWidget* window)
{
    QWidget* main = MainWindow();
    if (main && main != window)
        CentreIn(window, main->frameGeometry());
    else
        CentreOnScreen(window);
}

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        CentreIn(window, screen->availableGeometry());
}
