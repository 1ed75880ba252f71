#pragma once

class QTabWidget;
class QWidget;

namespace innkjop {

// The item editor's page "Bestilling": the item's order level, smallest
// quantity and pack (its record of "Bestillingsdata", made by the first
// change), and what is on order of it now, printable and as CSV. Its boxes
// name their data source ("datakilde") for the editor to bind.
QWidget* LagBestillingsside(QTabWidget* tabs);

} // namespace innkjop
