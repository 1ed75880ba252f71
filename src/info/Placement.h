#pragma once

class QWidget;

// Where the information windows open.
// Over the program's main window (the withdrawal list); with none showing,
// over the active window, else in the middle of the screen.
void CentreOverMainWindow(QWidget* window);
void CentreOnScreen(QWidget* window);
