#pragma once
#include "app/Setting.h"

// The item register window and the item editor.
namespace ini {
// The register last chosen in the item register window's selector.
inline const Setting VarerDatabaseMappe = StandardKey(QStringLiteral("Varer_Database_Mappe"));
// Where the item editor's drawing files are opened and chosen from.
inline const Setting DokumentBane = StandardKey(QStringLiteral("DokumentBane"));
} // namespace ini
