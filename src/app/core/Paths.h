#pragma once
#include <QString>

// Where the program keeps its files, known before anything else is set up.

// $APPDATA/Skarvona/ when APPDATA is set, else the platform's per-user data
// folder + Skarvona/; native separators, ending with one.
QString DataRoot();
// Appends the native separator when missing.
QString WithTrailingSeparator(const QString& path);
// A folder kind ("data\\ff2") as a relative native path ("data/ff2").
QString KindToRelativePath(const QString& kind);
// ext is given without its "."; only the part after the last "/" or "\\" changes.
QString ChangeExt(const QString& name, const QString& ext);
