#pragma once
#include "plain/PlainTable.h"

#include <QByteArray>

namespace bench {

struct Run;

// The columns a grid shows of a table: its visible fields in declared
// order, quoted, as the plain side selects them.
QByteArray ShownColumns(const char* table);
// The queries behind what the windows show, for the plain Qt side: the lines
// in the order the main window opens them, the register by item number
// (empty numbers first, as the engine orders them); the first rows and the
// count as the open case's plain side reads them.
GridQuery LinesShown(const Run& run);
GridQuery ItemsShown(const Run& run);

} // namespace bench
