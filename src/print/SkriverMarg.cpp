/*
 * Reads one margin setting, with the standard margin as its fallback.
 */
#include "print/SkriverMarg.h"

#include "app/IniStore.h"

int SkriverMarg(const QString& key)
{
    return ReadIniInteger(key, kStandardMarg);
}
