/*
 * Keeps one hooks object, created on first use, for all callers.
 */
#include "data/tabell/TableModule.h"

TableModuleHooks& TableModule()
{
    static TableModuleHooks hooks;
    return hooks;
}
