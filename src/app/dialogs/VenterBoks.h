#pragma once
#include <QtGlobal>

// The sign that the program waits for the database server: the hourglass at
// once, and after half a second a small box "Venter på serveren …" over the
// active window. Meanwhile the windows paint, but no key or click is taken:
// those wait for the answer.
void WaitingForServer(qint64 waitedMs);
void WaitForServerOver();
