#pragma once
#include <QString>

struct sqlite3;

// SQLite's own upper() knows only A to Z. The function uttak_holds(text,
// sought) is 1 when the text in upper case as the program makes it
// (QString::toUpper: æøå, and ß as SS) holds sought, else 0, so a search in
// SQL finds what a search over the records would; an empty field is an
// empty text, as a record's is.
namespace sqliteupper {

inline constexpr const char* kFunction = "uttak_holds";
// False with error when the connection refuses the function.
bool registerOn(sqlite3* db, QString* error);

} // namespace sqliteupper
