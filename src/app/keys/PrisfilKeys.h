#pragma once
#include "app/Setting.h"

// The import of a supplier's price file.
namespace ini {
// The largest file read, in megabytes, and the change of price, in per cent,
// above which the preview marks an item.
inline const Setting PrisfilMaksMB = StandardKey(QStringLiteral("Prisfil_MaksMB"));
inline const Setting PrisfilVarselProsent = StandardKey(QStringLiteral("Prisfil_VarselProsent"));

// The saved mappings, each a section of the user's file named with this
// prefix: its name as the user gave it, the key field, the number form and
// each field's column (from 1).
inline const QString PrisfilOppsettPrefiks = QStringLiteral("PRISFIL ");
inline Setting PrisfilNavn(const QString& section)
{
    return {SettingsFile::User, section, QStringLiteral("Navn")};
}
inline Setting PrisfilNokkel(const QString& section)
{
    return {SettingsFile::User, section, QStringLiteral("Nokkel")};
}
inline Setting PrisfilTallform(const QString& section)
{
    return {SettingsFile::User, section, QStringLiteral("Tallform")};
}
inline Setting PrisfilKolonne(const QString& section, const QString& field)
{
    return {SettingsFile::User, section, QStringLiteral("Kolonne_") + field};
}
// The mapping used last, beside the mappings and never one of them.
inline const Setting PrisfilSistBrukt{SettingsFile::User, QStringLiteral("PRISFIL"), QStringLiteral("SistBrukt")};
} // namespace ini
