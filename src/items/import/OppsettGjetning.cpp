/*
 * Guesses which column of a price file holds which field, and how its numbers are written.
 * gjettOppsett tries the title row first, falls back on the content of one record when the titles
 * gave no item number of either kind, and last hands the price column to gjettTallform. A record
 * with a non-empty grunn is passed over at each step, and nothing is kept between calls.
 */
#include "items/import/OppsettGjetning.h"

#include <QRegularExpression>

namespace prisfil {
namespace {

// Titles the wholesalers use, in lower case, for each field.
struct Tittel {
    Felt felt;
    const char* navn;
};
const Tittel kTitler[] = {
    {Felt::Varenr, "varenr"},           {Felt::Varenr, "varenummer"},       {Felt::Varenr, "artikkelnr"},
    {Felt::Varenr, "artikkelnummer"},   {Felt::Varenr, "nrf-nr"},           {Felt::Varenr, "nrf"},
    {Felt::LeverVarenr, "levervarenr"}, {Felt::LeverVarenr, "lev.varenr"},  {Felt::LeverVarenr, "leverandørens varenr"},
    {Felt::Tekst, "tekst"},             {Felt::Tekst, "varetekst"},         {Felt::Tekst, "beskrivelse"},
    {Felt::Tekst, "varenavn"},          {Felt::LeverInnpris, "leverinnpris"}, {Felt::Innpris, "innpris"},
    {Felt::Innpris, "pris"},            {Felt::Innpris, "nettopris"},       {Felt::Innpris, "bruttopris"},
    {Felt::Rabatt, "rabatt"},           {Felt::Enhet, "enhet"},             {Felt::LeverEnhet, "leverenhet"},
    {Felt::Variabel, "variabel"},       {Felt::Variabel, "omregningsfaktor"}, {Felt::Gruppe, "gruppe"},
    {Felt::Gruppe, "varegruppe"},       {Felt::Levernr, "levernr"},         {Felt::Levernr, "leverandørnr"},
};

bool erTall(const QString& s)
{
    // At least one digit is required, so an empty cell is not a number; "1 234,50" and "-5" are,
    // "12 stk" is not.
    static const QRegularExpression re(QStringLiteral("^\\s*-?[0-9][0-9 .,\\x{00A0}]*\\s*$"));
    return re.match(s).hasMatch();
}

const Post* forste(const std::vector<Post>& poster, size_t fra)
{
    for (size_t i = fra; i < poster.size(); ++i)
        if (poster[i].grunn.isEmpty())
            return &poster[i];
    return nullptr;
}

} // namespace

Prisoppsett gjettOppsett(const std::vector<Post>& poster, bool overskrift)
{
    Prisoppsett o;
    if (overskrift && !poster.empty() && poster[0].grunn.isEmpty()) {
        const QStringList& t = poster[0].felt;
        for (int k = 0; k < t.size(); ++k) {
            const QString navn = t[k].trimmed().toLower();
            // The title must match in full. The first column to claim a field keeps it: with
            // "nettopris" in column 2 and "pris" in column 5, Innpris stays 2.
            for (const Tittel& tittel : kTitler)
                if (navn == QString::fromUtf8(tittel.navn) && o[tittel.felt] < 0) {
                    o[tittel.felt] = k;
                    break;
                }
        }
        if (o[Felt::Varenr] < 0 && o[Felt::LeverVarenr] >= 0)
            o.noekkel = Felt::LeverVarenr;
        // Only one price column may remain, and the supplier's price wins over the item's own.
        if (o[Felt::Innpris] >= 0 && o[Felt::LeverInnpris] >= 0)
            o[Felt::Innpris] = -1;
    }
    const Post* data = forste(poster, overskrift ? 1 : 0);
    if (o[Felt::Varenr] < 0 && o[Felt::LeverVarenr] < 0 && data) {
        o[Felt::Varenr] = 0;
        // Column 0 is already taken as the item number. A record "1001", "Kabel", "12,50", "7"
        // gives Tekst 1 and Innpris 2; the last number is ignored, as a price is already found.
        for (int k = 1; k < data->felt.size(); ++k) {
            if (erTall(data->felt[k]) && o[Felt::Innpris] < 0 && o[Felt::LeverInnpris] < 0)
                o[Felt::Innpris] = k;
            else if (!erTall(data->felt[k]) && o[Felt::Tekst] < 0)
                o[Felt::Tekst] = k;
        }
    }
    o.tallform = gjettTallform(poster, overskrift, o[o.prisfelt()]);
    return o;
}

Tallform gjettTallform(const std::vector<Post>& poster, bool overskrift, int kolonne)
{
    if (kolonne < 0)
        return Tallform::Komma;
    // The sign that stands last with fewer than three digits after it is the decimal sign.
    static const QRegularExpression punktum(QStringLiteral("\\.[0-9]{1,2}$|^[^,]*\\.[0-9]{4,}$"));
    // Four or more digits after the sign also settle it, since a thousands group has three.
    // "12,5000" is therefore Komma, while "1.234" fits neither pattern and leaves the decision to
    // a later record.
    static const QRegularExpression komma(QStringLiteral(",[0-9]{1,2}$|^[^.]*,[0-9]{4,}$"));
    // The first record that decides ends the search, and no record from index 200 on is looked at.
    for (size_t i = overskrift ? 1 : 0; i < poster.size() && i < 200; ++i) {
        const Post& p = poster[i];
        if (!p.grunn.isEmpty() || kolonne >= p.felt.size())
            continue;
        const QString s = p.felt[kolonne].trimmed();
        if (punktum.match(s).hasMatch())
            return Tallform::Punktum;
        if (komma.match(s).hasMatch())
            return Tallform::Komma;
    }
    return Tallform::Komma;
}

} // namespace prisfil
