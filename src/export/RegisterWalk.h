#pragma once
#include <QStringList>
#include <functional>
#include <vector>

class Table;
class Value;

// The walk of the exports over a table as its window shows it (selection and
// order): a pending edit is saved, visit sees every record of the view with
// the named fields in the order named, and the table ends on its last record,
// as a walk with the cursor would leave it. The view is read without moving
// the cursor, so the grid is painted once, not once a record.
// False after the error window when the table cannot be read or lacks a
// field, and when visit stopped the walk (it has said why).
bool WalkRegister(Table& table, const QStringList& fields,
                  const std::function<bool(const std::vector<const Value*>&)>& visit);
