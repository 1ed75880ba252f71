#include "data/FoersteVareregister.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

namespace {

constexpr int kRegisters = 25;

} // namespace

bool FoersteVareregister(const Table& register_, const Session& session)
{
    for (int n = 0; n < kRegisters; ++n)
        if (IniHasKey(ini::VarerDatabaseTekst(n)))
            return true;
    const QString alias = TableDatabase(register_);
    QString error;
    // A database that cannot be asked now is asked again at the next start.
    if (!session.knowsAlias(alias, &error).value_or(false))
        return true;
    WriteIniString(ini::VarerDatabaseTekst(0), alias);
    return SaveSettings();
}
