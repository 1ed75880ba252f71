#pragma once
#include "data/engine/TableDef.h"
#include "data/engine/Value.h"

#include <optional>

// How field values read and parse as text in the user's locale.
namespace fieldformat {

// "0.00", "####.##": fixed decimals ('0') and optional ones ('#') after the point.
QString formatNumber(double v, const QString& format);
QString displayText(const FieldDef& f, const Value& v);
QString editText(const FieldDef& f, const Value& v);
QString plainText(const FieldDef& f, const Value& v);
// The text as a value of the field's type; nullopt when it does not fit.
std::optional<Value> parse(const FieldDef& f, const QString& text);
// Any value made to fit the field: whole numbers rounded and range-checked,
// texts kept whole. nullopt when it cannot fit: a text longer than the field
// or with a character outside the Western code page, a number out of range.
std::optional<Value> coerce(const FieldDef& f, const Value& v);
// Why coerce refuses the value, in the user's words, naming the field.
QString refusal(const FieldDef& f, const Value& v);
// Why parse refuses a typed text, in the same words.
QString textRefusal(const FieldDef& f, const QString& text);
// The field as a message names it: its title in quotes where one is
// declared (what the grid shows), else its name.
QString fieldInMessage(const FieldDef& f);
// The two texts of a truth field: "JA;NEI" or the defaults.
QString booleanText(const FieldDef& f, bool v);

} // namespace fieldformat
