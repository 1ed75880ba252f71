#pragma once
#include <QString>

class Table;

// The withdrawal lists of the main window, over the lines its view shows (the
// filter and order in force), straight to the printer. title is the window's
// title, which names the filter. Both leave the table on its last line.

// With cost prices and the total (F8, "Vareliste med priser").
void UtskriftMedPris(Table& vareTable, const QString& title);
// Without prices (PrintKnappClick, "Vareliste uten priser").
void UtskriftUtenPris(Table& vareTable, const QString& title);

// One printed line of each list; the texts of a line of VAREUTAK as they are printed.
QString UttakLinjeMedPris(Table& vareTable);
QString UttakLinjeUtenPris(Table& vareTable);
