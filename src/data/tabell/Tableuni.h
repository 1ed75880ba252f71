#pragma once
#include <QString>
#include <Qt>
#include <functional>

class Table;

// The uniform table operations. Windows and record rules open, close, filter,
// edit and delete through these, never on the table directly: each one
// defaults what can be defaulted, writes the "DB: " log lines and turns a
// failure into the error window instead of passing it to the caller.

// The commands of the table keys that upper layers provide (table print, HTML
// page, table information); an empty slot does nothing.
struct TableKeyHandlers {
    std::function<void(Table&, const QString& title)> printTable;
    std::function<void(Table&)> writeHtmlPage;
    std::function<void(Table&)> showTableInfo;
};

TableKeyHandlers& TableKeys();
void ResetTableKeys();

// The engine knows no index options; anything but none is refused.
enum TableIndexOption : int { IndexNoOptions = 0 };

// reason: the engine's own words (a full disk, a lost server), shown on a
// line of its own under the two texts and written with them to the log.
void TableError(int number, const QString& text1, const QString& text2, const QString& reason = QString());
// What the last error window said, in one line: the command line has no window.
QString LastTableError();

// The database a table opens on: its own, else the default one.
QString TableDatabase(const Table& table);
bool OpenTable(Table& table);
void CloseTable(Table& table);
void ReopenTable(Table& table);
// The view read again after a change saved outside it. A read that fails
// changes no data: it is logged, and the view keeps what it showed.
bool RereadTable(Table& table);
// 0 read-only, 1 read-write, 2 exclusive; 3 closes an open table, else opens it.
bool OpenTableMode(Table& table, int mode);
// atEnd: the list then stands on the last record of the view (a caller that totals it next).
bool SetTableFilter(Table& table, const QString& filter, bool atEnd = false);

bool EditRecord(Table& table);
bool PostRecord(Table& table);
bool InsertRecord(Table& table);
bool FirstRecord(Table& table);
bool NextRecord(Table& table);
bool PriorRecord(Table& table);
bool LastRecord(Table& table);
void AskSaveChanges(Table& table);

void SetIndex(Table& table, const QString& name);
// fields: field names separated by ";".
void AddTableIndex(Table& table, const QString& name, const QString& fields, int options = IndexNoOptions);

bool ConfirmDelete();
void DeleteRecord(Table& table);
bool SaveNewRecords();
void EmptyWholeTable(Table& table);
bool LockTableUntilOk(Table& table);
bool ChooseTableDatabase(Table& table);

// True when the key was the table's; modifiers must match exactly.
bool TableKeyDown(Table& table, int key, Qt::KeyboardModifiers modifiers);
