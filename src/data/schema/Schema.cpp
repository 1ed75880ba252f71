/*
 * Fills a catalog by calling one registration function per table group, and builds the shared
 * instance from those same calls.
 */
#include "data/schema/Schema.h"
#include "data/schema/SchemaBuilder.h"

void RegisterSuiteTables(Catalog& catalog)
{
    RegisterPersonalTables(catalog);
    RegisterUtstyrTables(catalog);
    RegisterTimerTables(catalog);
    RegisterDokumentTables(catalog);
    RegisterVareTables(catalog);
    RegisterFirmaTables(catalog);
    RegisterRegnskapTables(catalog);
    RegisterReiseTables(catalog);
    RegisterProsjektTables(catalog);
    RegisterSalgTables(catalog);
    RegisterInnkjopTables(catalog);
}

const Catalog& SuiteCatalog()
{
    // Immutable once built, so one shared instance needs no reset.
    static const Catalog catalog = [] {
        // C++ runs this initialiser once, and threads that arrive during the first call wait until
        // it is done.
        Catalog c;
        RegisterSuiteTables(c);
        return c;
    }();
    return catalog;
}
