#pragma once
#include <QString>

class QWidget;

namespace innkjop {

struct Liste;

// A print's table as delimited text for a spreadsheet, a supplier's web shop
// or an e-mail: the column titles, the rows (a row of one cell, a group's
// title, is left out), Windows Western, ";" between fields. Texts from
// outside never become a spreadsheet's formula. Written whole or not at all.
bool ListeCsv(const Liste& liste, const QString& fileName);
// The save dialog in the "export" folder with the proposed name, then the
// file; true when it was written.
bool ListeTilRegneark(QWidget* parent, const Liste& liste, const QString& forslag);

} // namespace innkjop
