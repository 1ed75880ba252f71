#pragma once
#include <QString>

class Table;

// A field of the current record as the plain lists print it: its edit text,
// or its number; empty and 0 for a field the table does not have.
QString ListText(Table& t, const char* field);
double ListNumber(Table& t, const char* field);
