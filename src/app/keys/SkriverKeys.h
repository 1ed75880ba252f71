#pragma once
#include "app/Setting.h"

// The printers and the page layout of the prints.
namespace ini {
inline const Setting SkriverIndex = StandardKey(QStringLiteral("Skriver_Index")); // -1: the system's default
inline const Setting SkriverVisDialog = StandardKey(QStringLiteral("Skriver_VisDialog"));
inline const Setting SkriverOrientering = StandardKey(QStringLiteral("Skriver_Orientering"));
inline const Setting SkriverFortrykt = StandardKey(QStringLiteral("Skriver_Fortrykt"));
inline const Setting SkriverSidenummer = StandardKey(QStringLiteral("Skriver_Sidenummer"));
inline const Setting SkriverIndexBrev = StandardKey(QStringLiteral("Skriver_IndexBrev"));
inline const Setting SkriverOrienteringBrev = StandardKey(QStringLiteral("Skriver_OrienteringBrev"));
inline const Setting SkriverBrevSidenummer = StandardKey(QStringLiteral("Skriver_BrevSidenummer"));
inline const Setting SkriverFortryktHeader = StandardKey(QStringLiteral("Skriver_FortryktHeader"));
inline const Setting SkriverKonvolutt = StandardKey(QStringLiteral("Skriver_Konvolutt"));
inline const Setting SkriverLogojustering = StandardKey(QStringLiteral("Skriver_Logojustering"));
inline const Setting SkriverHeaderFont = StandardKey(QStringLiteral("Skriver_HeaderFont"));
inline const Setting SkriverFont = StandardKey(QStringLiteral("Skriver_Font"));
inline const Setting PrnLHJH = StandardKey(QStringLiteral("PrnLHJH"));
inline const Setting Girojustering = StandardKey(QStringLiteral("Girojustering"));
// The margins in millimetres. They are first written when the settings dialog
// saves; until then a margin reads as the value that dialog shows, so a fresh
// install does not print to the paper's edge. A margin set to 0 stays 0.
inline const Setting SkriverToppMarg = StandardKey(QStringLiteral("Skriver_ToppMarg"), QStringLiteral("25"));
inline const Setting SkriverBunnMarg = StandardKey(QStringLiteral("Skriver_BunnMarg"), QStringLiteral("25"));
inline const Setting SkriverVenstreMarg = StandardKey(QStringLiteral("Skriver_VenstreMarg"), QStringLiteral("25"));
inline const Setting SkriverHoyreMarg = StandardKey(QStringLiteral("Skriver_HoyreMarg"), QStringLiteral("25"));
// The preview's zoom and turn, as the user last left them.
inline const Setting PreViewZoom = StandardKey(QStringLiteral("PreViewZoom"));
inline const Setting RotatedView = StandardKey(QStringLiteral("RotatedView"));
} // namespace ini
