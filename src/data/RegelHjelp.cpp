/*
 * Gives the record rules short forms for finding tables, reading and setting fields, and
 * confirming deletes.
 */
#include "data/RegelHjelp.h"

#include "data/datafile.h"
#include "data/tabell/Tableuni.h"

namespace regler {

Table& tableOf(const TDataFiler& m, const char* component)
{
    // The name must be one the module knows, as callers get a reference and cannot test for a
    // miss.
    Table* t = m.table(QLatin1String(component));
    Q_ASSERT(t);
    return *t;
}

LocalDateTime today()
{
    return LocalDateTime::from(QDate::currentDate(), QTime(0, 0));
}

void set(Table& t, const char* field, const Value& v)
{
    t.fieldByName(QLatin1String(field))->setValue(v);
}

Value shortened(const Table& t, const char* field, const Value& text)
{
    // Null stays null instead of turning into an empty text.
    if (text.isNull())
        return text;
    return Value::text(text.toText().left(t.def()->field(QLatin1String(field))->stringSize()));
}

double number(Table& t, const char* field)
{
    return t.fieldByName(QLatin1String(field))->asFloat();
}

double currentNumber(Table& t, const char* field)
{
    if (!t.isOpen() || t.isEmpty())
        return 0;
    return number(t, field);
}

bool confirmDelete(Table&)
{
    return ConfirmDelete();
}

} // namespace regler
