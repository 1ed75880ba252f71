#pragma once
#include "data/engine/TableDef.h"

// Adds every table of the suite, group by group.
void RegisterSuiteTables(Catalog& catalog);

// The process-wide catalog of the suite's tables, filled on first use and
// never changed afterwards.
const Catalog& SuiteCatalog();
