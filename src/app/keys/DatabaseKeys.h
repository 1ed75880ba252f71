#pragma once
#include "app/Setting.h"

// The item registers, the table groups and how the tables behave.
namespace ini {
// The item registers' names, n from 0 to 24.
inline Setting VarerDatabaseTekst(int n)
{
    return StandardKey(QStringLiteral("Varer_databaseTekst_%1").arg(n));
}
inline const Setting BrukVaretillegg = StandardKey(QStringLiteral("BrukVaretillegg"));
inline const Setting StrekkVareBilde = StandardKey(QStringLiteral("StrekkVareBilde"));
// A table group's keys, "Database_<group>_<what>": "Mappe", "Åpnes",
// "Eksklusiv", "Skrivebeskyttet".
inline Setting DatabaseGroup(const QString& group, const QString& what)
{
    return StandardKey(QStringLiteral("Database_") + group + QLatin1Char('_') + what);
}
inline const Setting DatabaseSistBrukt = StandardKey(QStringLiteral("Database_SistBrukt"));
inline const Setting DatabaseAutoLukk = StandardKey(QStringLiteral("DataBase_AutoLukk"));
inline const Setting DatabaseAutoTimerSekund = StandardKey(QStringLiteral("DataBase_AutoTimerSekund"));
// "Nei" trades the wait for the disk at each save for speed.
inline const Setting DatabaseSikkerLagring = StandardKey(QStringLiteral("Database_SikkerLagring"));
// Seconds a request to the server may take.
inline const Setting DatabaseTidsgrense = StandardKey(QStringLiteral("Database_Tidsgrense"));
// A delete asks, and a new record is saved on leaving it, unless told "Nei".
inline const Setting BekreftSlett = StandardKey(QStringLiteral("Bekreft_Slett"));
inline const Setting LagreNyPost = StandardKey(QStringLiteral("LagreNyPost"));
} // namespace ini
