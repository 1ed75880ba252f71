#pragma once
#include <QString>
#include <functional>

class Engine;
class Table;

// Every booking gives its withdrawal line a key of its own, made by the
// client (a UUID in the column "UTTAKSID" of "VAREUTAK", unique on the
// server), so that a booking sent twice is stored once. Lines of other
// programs and older ones have none. The column is no declared field: the
// suite's programs share the table's format, and a user who may not change
// a table made before the column still books, without keys.
namespace uttaksid {

// Adds the column (and on the server its unique index), where it is missing, to
// "VAREUTAK" when it opens (not read-only), beside what the engine did there
// before. Without warn one that cannot be added fails the open (the
// administrator's set-up); with it warn is told, and the table opens all the same.
void Installer(Engine& engine, std::function<void(const QString& why)> warn = {});

// The key of a new booking.
QString Ny();

// The key onto the line the booking saved last, in its transaction: a server
// gets it with the next statement. Nothing where the table has no column.
bool Merk(Table& lines, const QString& key, QString* error);

} // namespace uttaksid
