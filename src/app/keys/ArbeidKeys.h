/*
 * Ties C++ names to the key texts under which the time-keeping settings are stored. Single
 * settings are inline constants, one object shared by every file that includes them, while
 * numbered settings are functions that put n into the key text and build a new Setting at each
 * call. The functions do not check n, so a number out of range still gives a key.
 */
#pragma once
#include "app/Setting.h"

// Departments, working hours and the rates of the suite's time keeping.
namespace ini {
// n from 1 to 8.
inline Setting Avdeling(int n)
{
    // Avdeling(3) gives "Avdeling3", without the "Arbeid_" that the other keys here start with.
    return StandardKey(QStringLiteral("Avdeling%1").arg(n));
}
inline Setting ArbeidTimekonto(int n)
{
    return StandardKey(QStringLiteral("Arbeid_Timekonto%1").arg(n));
}
// The key text has "ø" where the C++ name has "oe"; the text is what must match the stored key.
inline const Setting ArbeidSykeloennskonto = StandardKey(QStringLiteral("Arbeid_Sykelønnskonto"));
inline const Setting ArbeidstidStart = StandardKey(QStringLiteral("Arbeid_ArbeidstidStart"));
inline const Setting ArbeidstidSlutt = StandardKey(QStringLiteral("Arbeid_ArbeidstidSlutt"));
// The four breaks, n from 1: when ("hh:mm") and how many minutes.
inline Setting PauseTid(int n)
{
    return StandardKey(QStringLiteral("Arbeid_PauseTid%1").arg(n));
}
// The same n joins a length to its time: PauseLengd(2) is "Arbeid_PauseLengd2" and belongs with
// "Arbeid_PauseTid2".
inline Setting PauseLengd(int n)
{
    return StandardKey(QStringLiteral("Arbeid_PauseLengd%1").arg(n));
}
inline const Setting ArbeidKostpris = StandardKey(QStringLiteral("Arbeid_Kostpris"));
inline const Setting ArbeidTimepris = StandardKey(QStringLiteral("Arbeid_Timepris"));
inline const Setting ArbeidTimepris50 = StandardKey(QStringLiteral("Arbeid_Timepris_50"));
inline const Setting ArbeidTimepris100 = StandardKey(QStringLiteral("Arbeid_Timepris_100"));
inline const Setting ArbeidReise = StandardKey(QStringLiteral("Arbeid_Reise"));
inline const Setting ArbeidKmUtpris = StandardKey(QStringLiteral("Arbeid_KmUtpris"));
inline const Setting ArbeidKmSumBil = StandardKey(QStringLiteral("Arbeid_KmSumBil"));
inline const Setting ArbeidKmSumPassasjer = StandardKey(QStringLiteral("Arbeid_KmSumPassasjer"));
inline const Setting ArbeidKmSumUtstyr = StandardKey(QStringLiteral("Arbeid_KmSumUtstyr"));
inline const Setting ArbeidKmSumHenger = StandardKey(QStringLiteral("Arbeid_KmSumHenger"));
inline const Setting ArbeidDiettpenger = StandardKey(QStringLiteral("Arbeid_Diettpenger"));
inline const Setting ArbeidBorteProsent = StandardKey(QStringLiteral("Arbeid_BorteProsent")); // "JA" or "NEI"
inline const Setting ArbeidBortetillegg = StandardKey(QStringLiteral("Arbeid_Bortetillegg"));
} // namespace ini
