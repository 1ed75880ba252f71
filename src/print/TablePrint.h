#pragma once
#include <QString>

class Table;
struct FieldDef;

// The plain print of any table (Ctrl+P in a table window): the visible fields
// in columns of their display widths under a line of their titles.
void PrintTable(Table& table, const QString& title);
// Puts PrintTable behind the table key (start-up).
void InstallTablePrint();

// Characters a field takes in the print when it declares no width.
int PrintWidth(const FieldDef& f);
// The column-title line and one record's line as PrintTable prints them.
QString TablePrintTitles(Table& table);
QString TablePrintLine(Table& table);
