#pragma once
#include <QString>
#include <functional>

class Engine;
class Table;

// What the program adds to a table of the suite where it opens (a trigger, a
// column), beside what the engine did there before: make runs for every table
// that applies. Without warn a make that fails fails the open (the
// administrator's set-up); with it the table opens all the same and warn is
// told why, after what (a staff member who may not change the table). What
// make found or made is not looked for again on the same connection while it
// knows the table's schema.
namespace vedaapning {

void Legg(Engine& engine, std::function<bool(const Table&)> applies, std::function<bool(Table&, QString* error)> make,
          std::function<QString(const Table&)> what, std::function<void(const QString& why)> warn);

} // namespace vedaapning
