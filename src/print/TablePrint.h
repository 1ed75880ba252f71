#pragma once
#include <QString>
#include <QStringList>

class Table;
struct FieldDef;

// The plain print of any table (Ctrl+P in a table window): the visible fields
// in columns of their display widths under a line of their titles. A window
// that narrows or sums its table says so: heading above the titles (what the
// rows are), sums below the rows (what it shows beside them).
void PrintTable(Table& table, const QString& title, const QStringList& heading = {}, const QStringList& sums = {});
// Puts PrintTable behind the table key (start-up).
void InstallTablePrint();

// Characters a field takes in the print when it declares no width.
int PrintWidth(const FieldDef& f);
// The column-title line and one record's line as PrintTable prints them.
QString TablePrintTitles(Table& table);
QString TablePrintLine(Table& table);
