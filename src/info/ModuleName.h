#pragma once
#include <QString>

// The name of the suite's module this run is, shown in the heading of the
// system information window. Empty at start; the first window that claims it
// keeps it.
QString ModuleName();
void ClaimModuleName(const QString& name);
void ResetModuleName();
