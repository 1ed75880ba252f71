#pragma once
#include <QString>

class Fremdrift;
class QWidget;
class Table;

// The item register as delimited text for a spreadsheet, over the register
// table as its window shows it (selection and order): Windows Western code
// page, CR LF, numbers in the user's locale without thousands separators. A
// field that holds the separator, a double quote or a line break is quoted
// (inner quotes doubled), so it stays one field. A text that a spreadsheet
// would take for a formula (=, +, -, @, tab or carriage return first) gets a
// leading apostrophe; numbers never do. Neither moves the table's cursor;
// false after the message when the file was not written (or the user
// stopped it through fremdrift), and the file that was there stays.

// "varer.csv": number, text, sales price, stock, unit of every item.
bool PrislisteCsv(Table& varer, const QString& fileName, const QString& separator, Fremdrift* fremdrift = nullptr);
// "varelager.csv": number, text, cost price, stock, unit, and a last line with
// the stock's total value at cost ("1234.50").
bool LagerlisteCsv(Table& varer, const QString& fileName, const QString& separator, Fremdrift* fremdrift = nullptr);

// The menu entries: a save dialog for spreadsheets proposing the file in the
// "export" folder (a name without suffix gets ".csv"), then the list; a
// cancel does nothing. True when a file was written.
bool PrislisteForRegneark(QWidget* parent, Table& varer, const QString& separator);
bool LagerlisteForRegneark(QWidget* parent, Table& varer, const QString& separator);
