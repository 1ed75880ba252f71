#pragma once
#include "data/engine/Value.h"

#include <QDateTime>

class TDataFiler;
class Table;

// Small pieces the record rules of the module share.
namespace regler {

Table& tableOf(const TDataFiler& m, const char* component);
LocalDateTime today(); // today's date, no time of day
void set(Table& t, const char* field, const Value& v);
// The start of a text for a field that holds a shorter copy of it by design
// (a line's item number, a sale's initials): as many characters as it takes.
Value shortened(const Table& t, const char* field, const Value& text);
double number(Table& t, const char* field);
// The current record's value, 0 when the table is closed or empty.
double currentNumber(Table& t, const char* field);
// The shared delete confirmation, in the shape of a before-delete event.
bool confirmDelete(Table&);

} // namespace regler
