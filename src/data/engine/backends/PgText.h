#pragma once
#include "data/engine/Value.h"

#include <QLatin1String>

// Values in the text the database server reads.
namespace pgtext {

// A number as the server reads it back exactly: an integer in full, a double
// as the shortest text that gives the same double.
struct Number {
    char text[32];
    int size = 0;
    QLatin1String view() const { return QLatin1String(text, size); }
};
Number number(const Value& integerOrFloat);

} // namespace pgtext
