#pragma once
#include <QStringList>
#include <functional>
#include <vector>

class Fremdrift;
class Table;
class Value;

// The walk of the exports over a table as its window shows it (selection and
// order): a pending edit is saved and visit sees every record of the view with
// the named fields in the order named. The view is read without moving the
// cursor, so the table stands where the user left it (the register window's
// "V&elg" books the item the user chose) and the grid is not repainted.
// False after the error window when the table cannot be read or lacks a
// field, when visit stopped the walk (it has said why), and when the user
// stopped it through fremdrift (fremdrift->avbrutt()).
bool WalkRegister(Table& table, const QStringList& fields,
                  const std::function<bool(const std::vector<const Value*>&)>& visit, Fremdrift* fremdrift = nullptr);
