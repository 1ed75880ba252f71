/*
 * Checks column mappings for price files and keeps them in the user's settings, one section per
 * mapping. oppsettSeksjon turns a mapping's name into its section, and both saving and loading go
 * through it, so they meet in the same place. The name last used lies in a shared section beside
 * them. Each function that touches the settings opens a UserIniScope first, and those that write
 * take their result from its end().
 */
#include "items/import/Prisoppsett.h"

#include "app/IniStore.h"

#include <algorithm>

namespace prisfil {
namespace {

const QString kPrefiks = QStringLiteral("PRISFIL ");
const QString kNavn = QStringLiteral("Navn");
// Beside the mappings, never one of them: a mapping's section has a name after the prefix.
const QString kFelles = QStringLiteral("PRISFIL");
const QString kSist = QStringLiteral("SistBrukt");
const QString kNoekkel = QStringLiteral("Nokkel");
const QString kTallform = QStringLiteral("Tallform");

QString kolonneNoekkel(Felt f)
{
    return QStringLiteral("Kolonne_") + feltNavn(f);
}

} // namespace

// The names stand in the order of Felt, which indexes them. They are also part of the stored keys,
// so a changed spelling loses that column in mappings already saved.
QString feltNavn(Felt f)
{
    static const char* const navn[kAntallFelt] = {"Varenr", "LeverVarenr", "Tekst", "LeverInnpris", "Innpris", "Rabatt",
                                                  "Enhet",  "LeverEnhet",  "Variabel", "Gruppe",   "Levernr"};
    return QLatin1String(navn[int(f)]);
}

QString Prisoppsett::mangel() const
{
    if (noekkel != Felt::Varenr && noekkel != Felt::LeverVarenr)
        return QStringLiteral("Nøkkelen må være Varenr eller LeverVarenr");
    if ((*this)[noekkel] < 0)
        return QStringLiteral("Velg kolonnen med ") + feltNavn(noekkel);
    // Exactly one of the two price fields must be mapped, as prisfelt() gives only one and would
    // pass over Innpris when both are.
    if ((*this)[Felt::LeverInnpris] >= 0 && (*this)[Felt::Innpris] >= 0)
        return QStringLiteral("Velg enten LeverInnpris eller Innpris, ikke begge");
    if ((*this)[Felt::LeverInnpris] < 0 && (*this)[Felt::Innpris] < 0)
        return QStringLiteral("Velg kolonnen med innprisen (LeverInnpris eller Innpris)");
    return {};
}

int Prisoppsett::feltTrengs() const
{
    // Columns count from 0, so fields mapped to 0, 2 and 5 need a line of 6 fields. With nothing
    // mapped the highest is -1 and the result 0.
    return *std::max_element(kolonne.begin(), kolonne.end()) + 1;
}

QString oppsettSeksjon(const QString& navn)
{
    QString rent;
    // A run of other characters becomes one underscore, and none comes first: "Rør & Deler" gives
    // "PRISFIL RØR_DELER". Names that differ only in case or punctuation therefore share a
    // section, and the last one saved holds it.
    for (const QChar c : navn.trimmed().toUpper())
        if (c.isLetterOrNumber())
            rent += c;
        else if (!rent.isEmpty() && !rent.endsWith(QLatin1Char('_')))
            rent += QLatin1Char('_');
    while (rent.endsWith(QLatin1Char('_')))
        rent.chop(1);
    return rent.isEmpty() ? QString() : kPrefiks + rent.left(40);
}

QStringList lagredeOppsett()
{
    UserIniScope scope;
    IniDocument& doc = Settings().current();
    QStringList navn;
    // The name shown is the stored one, since the section has lost its case and punctuation.
    for (const QString& s : doc.sectionNames())
        if (s.startsWith(kPrefiks, Qt::CaseInsensitive) && !doc.value(s, kNavn).isEmpty())
            navn << doc.value(s, kNavn);
    navn.sort(Qt::CaseInsensitive);
    return navn;
}

// ut is filled only when the mapping is found; on false it keeps what it had.
bool lesOppsett(const QString& navn, Prisoppsett* ut)
{
    const QString s = oppsettSeksjon(navn);
    if (s.isEmpty())
        return false;
    UserIniScope scope;
    IniDocument& doc = Settings().current();
    if (!doc.contains(s, kNavn))
        return false;
    Prisoppsett o;
    o.navn = doc.value(s, kNavn);
    o.noekkel = doc.value(s, kNoekkel).compare(feltNavn(Felt::LeverVarenr), Qt::CaseInsensitive) == 0 ? Felt::LeverVarenr
                                                                                                      : Felt::Varenr;
    o.tallform = doc.value(s, kTallform) == QStringLiteral("punktum") ? Tallform::Punktum : Tallform::Komma;
    for (int i = 0; i < kAntallFelt; ++i) {
        const auto k = IniTextToInteger(doc.value(s, kolonneNoekkel(Felt(i))));
        // Stored from 1, as the user counts columns; anything else is no column.
        o.kolonne[size_t(i)] = k && *k >= 1 && *k <= 1000 ? *k - 1 : -1;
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
    UserIniScope scope;
    IniDocument& doc = Settings().current();
    doc.setValue(s, kNavn, o.navn.trimmed());
    doc.setValue(s, kNoekkel, feltNavn(o.noekkel));
    doc.setValue(s, kTallform, o.tallform == Tallform::Punktum ? QStringLiteral("punktum") : QStringLiteral("komma"));
    // Unmapped fields are set too, so a column saved earlier under the same name does not survive.
    for (int i = 0; i < kAntallFelt; ++i)
        doc.setValue(s, kolonneNoekkel(Felt(i)), o.kolonne[size_t(i)] >= 0 ? QString::number(o.kolonne[size_t(i)] + 1) : QString());
    doc.setValue(kFelles, kSist, o.navn.trimmed());
    if (!scope.end()) {
        *feil = QStringLiteral("Kan ikke lagre oppsettet i brukerens innstillinger");
        return false;
    }
    return true;
}

QString sistBrukteOppsett()
{
    UserIniScope scope;
    return Settings().current().value(kFelles, kSist);
}

bool merkBruktOppsett(const QString& navn)
{
    UserIniScope scope;
    Settings().current().setValue(kFelles, kSist, navn.trimmed());
    return scope.end();
}

} // namespace prisfil
