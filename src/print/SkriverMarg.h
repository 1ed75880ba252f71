#pragma once
#include <QString>

// The print margins in millimetres: "Skriver_VenstreMarg", "Skriver_ToppMarg",
// "Skriver_HoyreMarg" and "Skriver_BunnMarg". The keys are first written when
// the settings dialog saves; until then a margin reads as the value that
// dialog shows, so a fresh install does not print to the paper's edge. A
// margin set to 0 stays 0.
inline constexpr int kStandardMarg = 25;

int SkriverMarg(const QString& key);
