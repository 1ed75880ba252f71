#pragma once
#include <QString>

// Opening what a label of the information windows shows, always through the
// shell launcher and the desktop's own opener (its text editor for a file,
// its file manager for a folder, its browser for a web page), with the
// hourglass while it starts. What is missing or cannot be opened is said in a
// message box; nothing is logged. An empty path opens nothing.
bool OpenShownPath(const QString& path);
bool OpenWebPage(const QString& address);
// A program of the program's own folder, run only when the file may be trusted.
bool RunOwnProgram(const QString& file, const QString& title);
