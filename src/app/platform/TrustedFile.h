#pragma once
#include <QString>

// Whether the program may run the program in file: a regular executable file
// (not a link) that, like its folder, belongs to the user or to root and that
// nobody else may change. Empty when it may; otherwise why not, in words that
// follow the file name ("kan endres av andre brukere").
QString WhyNotTrusted(const QString& file);
