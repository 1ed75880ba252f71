/*
 * Both readers look the field up by name on each call and turn a null lookup into an empty string
 * or 0.
 */
#include "print/ListFields.h"

#include "data/engine/Table.h"

QString ListText(Table& t, const char* field)
{
    const Field* f = t.fieldByName(QLatin1String(field));
    return f ? f->editText() : QString();
}

double ListNumber(Table& t, const char* field)
{
    const Field* f = t.fieldByName(QLatin1String(field));
    return f ? f->asFloat() : 0;
}
