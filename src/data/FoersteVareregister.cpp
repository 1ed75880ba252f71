#include "data/FoersteVareregister.h"

#include "app/IniStore.h"
#include "data/engine/Table.h"

namespace {

constexpr int kRegisters = 25;

QString registerKey(int n)
{
    return QStringLiteral("Varer_databaseTekst_") + QString::number(n);
}

} // namespace

bool FoersteVareregister(const Table& register_)
{
    if (!register_.isOpen() || register_.databaseName.isEmpty())
        return true;
    for (int n = 0; n < kRegisters; ++n)
        if (IniHasKey(registerKey(n)))
            return true;
    WriteIniString(registerKey(0), register_.databaseName);
    return FlushSettingsStore();
}
