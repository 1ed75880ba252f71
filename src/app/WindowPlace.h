#pragma once
#include <QRect>

class QWidget;

// A window's place as the suite stores it: the outer frame, title bar and
// borders included, on the screen.

// The frame moved onto the available area so that its title bar is there
// whole: inside it when the window fits, else at its left and top edges.
QRect FrameOnScreen(const QRect& frame, const QRect& available);

// The window's outer frame: its inner geometry and the frame the window
// manager drew round it (none before it has framed the window). A window
// placed by SetOuterGeometry and not yet framed, still standing where it was
// put, gives the frame it was placed in.
QRect OuterGeometry(const QWidget* window);

// Places the window so that its outer frame is frame. Until the window manager
// has framed it, the frame of a framed window of the same kind stands in, and
// the place is set again once the window's own frame is known, so what is
// stored on closing is what was restored.
void SetOuterGeometry(QWidget* window, const QRect& frame);
