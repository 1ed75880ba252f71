#pragma once
#include <Qt>

// The title bar of the program's own windows, as each window is drawn: which
// buttons it has, and no others. Qt's defaults would add minimise and
// maximise to every window that does not say otherwise.
enum class TitleButtons {
    None,          // "no title-bar buttons"
    Close,         // a dialog or tool window frame: the close button only
    MinimiseClose, // minimise and close, never maximise
};

// The window flags for a window of this kind (Qt::Dialog, Qt::Tool,
// Qt::Window). fixedSize: a fixed border, which some platforms draw narrower.
Qt::WindowFlags TitleBar(Qt::WindowType kind, TitleButtons buttons, bool fixedSize = false);
