#pragma once
#include "app/Setting.h"

// How the data controls and grids behave.
namespace ini {
// Other machines' commits shown in the grids as they come: on unless it is 0.
inline const Setting OppdaterAutomatisk = StandardKey(QStringLiteral("Oppdater_Automatisk"));
} // namespace ini
