/*
 * Checks a mapping from file columns to register fields and keeps it in the user's settings, one
 * section for each name. Reading and saving both find the section through oppsettSeksjon, so names
 * that reduce to the same section share one mapping. Columns count from 0 in memory and from 1 in
 * the settings. Saving a mapping also records it as the one used last.
 */
#include "items/import/Prisoppsett.h"

#include "app/IniStore.h"
#include "app/keys/PrisfilKeys.h"

#include <algorithm>

namespace prisfil {

QString feltNavn(Felt f)
{
    // Indexed by the enum's value, so the order must be that of Felt. The names are also part of
    // the settings keys for the columns: a renamed field no longer finds the columns saved under
    // its old name.
    static const char* const navn[kAntallFelt] = {"Varenr", "LeverVarenr", "Tekst", "LeverInnpris", "Innpris", "Rabatt",
                                                  "Enhet",  "LeverEnhet",  "Variabel", "Gruppe",   "Levernr"};
    return QLatin1String(navn[int(f)]);
}

// Gives the first reason found, not all of them. The key is checked first because the next test
// looks up a column by it.
QString Prisoppsett::mangel() const
{
    if (noekkel != Felt::Varenr && noekkel != Felt::LeverVarenr)
        return QStringLiteral("Nøkkelen må være Varenr eller LeverVarenr");
    if ((*this)[noekkel] < 0)
        return QStringLiteral("Velg kolonnen med ") + feltNavn(noekkel);
    if ((*this)[Felt::LeverInnpris] >= 0 && (*this)[Felt::Innpris] >= 0)
        return QStringLiteral("Velg enten LeverInnpris eller Innpris, ikke begge");
    if ((*this)[Felt::LeverInnpris] < 0 && (*this)[Felt::Innpris] < 0)
        return QStringLiteral("Velg kolonnen med innprisen (LeverInnpris eller Innpris)");
    return {};
}

int Prisoppsett::feltTrengs() const
{
    // With columns 0, 2 and 5 mapped a line needs 6 fields. With nothing mapped the largest is -1
    // and the answer 0.
    return *std::max_element(kolonne.begin(), kolonne.end()) + 1;
}

// Each run of other characters becomes one underscore, and none is left at either end: " Rør &
// Deler (2) " gives RØR_DELER_2 after the prefix.
QString oppsettSeksjon(const QString& navn)
{
    QString rent;
    for (const QChar c : navn.trimmed().toUpper())
        if (c.isLetterOrNumber())
            rent += c;
        else if (!rent.isEmpty() && !rent.endsWith(QLatin1Char('_')))
            rent += QLatin1Char('_');
    while (rent.endsWith(QLatin1Char('_')))
        rent.chop(1);
    // An empty result means the name had no letter or digit, and callers treat it as no name.
    // Names alike in their first 40 characters here end up in the same section.
    return rent.isEmpty() ? QString() : ini::PrisfilOppsettPrefiks + rent.left(40);
}

QStringList lagredeOppsett()
{
    QStringList navn;
    for (const QString& s : IniSections(SettingsFile::User))
        if (s.startsWith(ini::PrisfilOppsettPrefiks, Qt::CaseInsensitive)) {
            // The name as the user typed it is read from inside the section, since the section's
            // own form has lost its case and signs.
            const QString n = ReadIniString(ini::PrisfilNavn(s));
            if (!n.isEmpty())
                navn << n;
        }
    navn.sort(Qt::CaseInsensitive);
    return navn;
}

// *ut is assigned only at the end, so it keeps its old value when the mapping does not exist.
bool lesOppsett(const QString& navn, Prisoppsett* ut)
{
    const QString s = oppsettSeksjon(navn);
    if (s.isEmpty())
        return false;
    // The stored name is what marks a section as a saved mapping.
    if (!IniHasKey(ini::PrisfilNavn(s)))
        return false;
    Prisoppsett o;
    o.navn = ReadIniString(ini::PrisfilNavn(s));
    // A missing or unknown value falls back to Varenr, and the number form below falls back to
    // Komma in the same way.
    o.noekkel = ReadIniString(ini::PrisfilNokkel(s)).compare(feltNavn(Felt::LeverVarenr), Qt::CaseInsensitive) == 0
                    ? Felt::LeverVarenr
                    : Felt::Varenr;
    o.tallform = ReadIniString(ini::PrisfilTallform(s)) == QStringLiteral("punktum") ? Tallform::Punktum : Tallform::Komma;
    for (int i = 0; i < kAntallFelt; ++i) {
        // Stored from 1, as the user counts columns; anything else is no column.
        const qint32 k = ReadIniInteger(ini::PrisfilKolonne(s, feltNavn(Felt(i))));
        o.kolonne[size_t(i)] = k >= 1 && k <= 1000 ? k - 1 : -1;
    }
    *ut = o;
    return true;
}

bool lagreOppsett(const Prisoppsett& o, QString* feil)
{
    const QString s = oppsettSeksjon(o.navn);
    if (s.isEmpty()) {
        *feil = QStringLiteral("Gi oppsettet et navn, for eksempel leverandørens navn");
        return false;
    }
    WriteIniString(ini::PrisfilNavn(s), o.navn.trimmed());
    WriteIniString(ini::PrisfilNokkel(s), feltNavn(o.noekkel));
    WriteIniString(ini::PrisfilTallform(s),
                   o.tallform == Tallform::Punktum ? QStringLiteral("punktum") : QStringLiteral("komma"));
    // Unmapped fields are written too, as empty text, to replace a column saved earlier under the
    // same name.
    for (int i = 0; i < kAntallFelt; ++i)
        WriteIniString(ini::PrisfilKolonne(s, feltNavn(Felt(i))),
                       o.kolonne[size_t(i)] >= 0 ? QString::number(o.kolonne[size_t(i)] + 1) : QString());
    WriteIniString(ini::PrisfilSistBrukt, o.navn.trimmed());
    if (!SaveSettings()) {
        *feil = QStringLiteral("Kan ikke lagre oppsettet i brukerens innstillinger");
        return false;
    }
    return true;
}

QString sistBrukteOppsett()
{
    return ReadIniString(ini::PrisfilSistBrukt);
}

bool merkBruktOppsett(const QString& navn)
{
    WriteIniString(ini::PrisfilSistBrukt, navn.trimmed());
    return SaveSettings();
}

} // namespace prisfil
