#include "app/dialogs/TitleBar.h"

Qt::WindowFlags TitleBar(Qt::WindowType kind, TitleButtons buttons, bool fixedSize)
{
    // The customise hint makes the platform take the buttons listed here and
    // no default set.
    Qt::WindowFlags flags = Qt::WindowFlags(kind) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons != TitleButtons::None)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons == TitleButtons::MinimiseClose)
        flags |= Qt::WindowMinimizeButtonHint;
    if (fixedSize)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}
