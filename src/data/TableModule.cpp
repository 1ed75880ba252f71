/*
 * Holds the program's one set of table hooks, made on first call.
 */
#include "data/TableModule.h"

TableModuleHooks& TableModule()
{
    static TableModuleHooks hooks;
    return hooks;
}
