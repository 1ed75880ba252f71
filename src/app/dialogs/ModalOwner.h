#pragma once

class QApplication;
class QWidget;

// Every modal window belongs to the window it was opened from. The window
// manager keeps it above that window, brings it to the front when the owner
// is clicked, and minimises it only together with the owner. Qt gives a
// window without a parent (the windows made once at start-up, the dialogs
// made per call) a hidden owner of its own, under which a minimised dialog
// leaves the program blocked with nothing in sight.
//
// Installed once (again is a no-op): at each showing, a modal window whose own parent is not on
// the screen takes the active window as its owner; a modal window minimised
// while its owner is not comes back at once.
void InstallModalOwners(QApplication& app);

// The window a modal window being shown belongs to, or null when none is on
// the screen.
QWidget* ModalOwnerFor(const QWidget* modal);
