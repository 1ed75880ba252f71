#include "app/WindowPlace.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The frame lands with its title bar on the available area of its screen.
TEST(WindowPlace, FrameOnScreenKeepsTheTitleBarOnTheScreen)
{
    const QRect screen(0, 0, 1280, 1024);
    // The bottom edge stays at 30 + 994 = 1024.
    const QRect belowPanel(0, 30, 1280, 994);
    const QRect second(1280, 0, 1024, 768);
    const struct {
        const char* what;
        // A frame past the right edge is moved back until it fits: x is 1280 - 1252 = 28, or 1280
        // + 1024 - 250 = 2054 on the second screen. One that is too large starts at the top left
        // corner.
        QRect frame, available, expected;
    } cases[] = {
        {"inside", QRect(40, 50, 320, 240), screen, QRect(40, 50, 320, 240)},
        {"above the top", QRect(100, -20, 1252, 725), screen, QRect(28, 0, 1252, 725)},
        {"past the right edge", QRect(5000, 10, 250, 180), screen, QRect(1030, 10, 250, 180)},
        {"left of the screen", QRect(-300, 10, 250, 180), screen, QRect(0, 10, 250, 180)},
        {"below the bottom", QRect(10, 1000, 250, 180), screen, QRect(10, 844, 250, 180)},
        {"under a panel", QRect(10, 5, 250, 180), belowPanel, QRect(10, 30, 250, 180)},
        {"larger than the screen", QRect(-10, -10, 1400, 1100), screen, QRect(0, 0, 1400, 1100)},
        {"on the second screen", QRect(2200, 100, 250, 180), second, QRect(2054, 100, 250, 180)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameOnScreen(c.frame, c.available), c.expected) << c.what;
}

// A window placed before the window manager framed it, and closed before
// that, stands in the frame it was placed in: stored on closing, the place
// neither grows by the frame nor moves. Framed, it is there with its own frame.
TEST(WindowPlace, AWindowNotYetFramedStandsInTheFrameItWasPlacedIn)
{
    QWidget window;
    window.resize(300, 200);
    window.show(); // shown, and not yet framed: no event has been handled
    const QRect frame(40, 50, 304, 204);
    SetOuterGeometry(&window, frame);
    EXPECT_EQ(OuterGeometry(&window), frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(OuterGeometry(&window), frame);
    EXPECT_EQ(window.size(), frame.size().shrunkBy(window.windowHandle()->frameMargins()));
}

} // namespace
