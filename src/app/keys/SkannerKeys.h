#pragma once
#include "app/keys/WindowKeys.h"

// The bar code scanner of the item register window.
namespace ini {
// The user's own choice, kept beside the window's place.
inline const Setting Skannemodus = WindowPlace(QStringLiteral("VAREREGISTER"), QStringLiteral("Skannemodus"));
// The longest gap between keys, in milliseconds, that still counts as a scan.
inline const Setting SkannerMaksTastePause = StandardKey(QStringLiteral("Skanner_MaksTastePause"));
} // namespace ini
