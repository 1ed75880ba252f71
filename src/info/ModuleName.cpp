/*
 * Holds one name for the whole process, which the first non-empty claim fixes until a reset.
 */
#include "info/ModuleName.h"

namespace {
QString& moduleName()
{
    static QString name;
    return name;
}
} // namespace

QString ModuleName()
{
    return moduleName();
}

void ClaimModuleName(const QString& name)
{
    if (moduleName().isEmpty())
        moduleName() = name;
}

void ResetModuleName()
{
    moduleName().clear();
}
