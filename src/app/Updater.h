#pragma once
#include <QString>

QString UpdaterFileName();
// Starts the updater of the program's own folder and asks the program to end;
// an updater that is missing or that others could have changed is not run,
// and the program goes on. True when it was started.
bool StartUpdate();
