/*
 * Works out what to order. LagForslag lets the database pick the items at or under their level,
 * turns each row into figures for ForeslaattAntall and a unit and price through
 * SomLeverandoerSelger, and returns the lines sorted by supplier. Grupper cuts that list into
 * index ranges that Sum can add up, and they hold only while the list keeps its order and length.
 */
#include "items/innkjop/Forslag.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "items/VarePris.h"
#include "items/innkjop/Tabeller.h"

#include <QStringList>
#include <cmath>

namespace innkjop {
namespace {

// Quantities keep three decimals: a pack of 0.1 m times 7 is 0.7, not 0.7000000000000001.
double tre(double x)
{
    return std::round(x * 1000) / 1000;
}

} // namespace

bool UnderNivaa(const Grunnlag& g)
{
    return g.minimum > 0 && g.paaLager + g.bestillt <= g.minimum;
}

double Omregning(double faktor)
{
    return varepris::omregning(faktor) ? faktor : 1;
}

// With minimum 5, order level 20, 3 in stock, 1 on order and faktor 2, 16 are missing, which is 32
// supplier units; packs of 12 make it 36. The smallest quantity is applied before the packs, so
// the result stays whole packs.
double ForeslaattAntall(const Grunnlag& g)
{
    const double mangler = std::max(g.nivaa, g.minimum) - (g.paaLager + g.bestillt);
    double antall = tre(mangler * Omregning(g.faktor));
    if (antall <= 0)
        return 0;
    antall = std::max(antall, g.minsteAntall);
    // The quotient is rounded before ceil, or a stray 3.0000000000000004 would order a fourth
    // pack.
    if (g.pakning > 0)
        antall = std::ceil(tre(antall / g.pakning)) * g.pakning;
    return tre(antall);
}

Innkjopsenhet SomLeverandoerSelger(const QString& enhet, const QString& leverEnhet, double variabel,
                                   std::optional<double> leverInnpris, double innpris)
{
    Innkjopsenhet e;
    const bool omregnet = varepris::omregning(variabel);
    e.faktor = Omregning(variabel);
    e.enhet = omregnet && !leverEnhet.isEmpty() ? leverEnhet : enhet;
    // An absent or zero supplier price gives way to the item's own: 120 for one of its unit at
    // faktor 12 is 10 for a supplier unit.
    e.pris = leverInnpris && *leverInnpris > 0 ? *leverInnpris : innpris / e.faktor;
    return e;
}

std::optional<std::vector<ForslagLinje>> LagForslag(Table& items, QString* error)
{
    if (!SikreTabeller(items, error))
        return std::nullopt;
    const Sql s(items);
    // The view's own condition stands inside, over the item table alone.
    const ViewSql::Condition view = items.viewCondition();
    // The test of UnderNivaa in SQL, with a null stock or on-order figure counted as 0.
    const QString under = s.q("Minimum") + QStringLiteral(" > 0 AND COALESCE(") + s.q("PaaLager")
                          + QStringLiteral(", 0) + COALESCE(") + s.q("Bestillt") + QStringLiteral(", 0) <= ")
                          + s.q("Minimum");
    QStringList kolonner{s.rowKey()};
    for (const char* k : {"Varenr", "Tekst", "LeverVarenr", "Levernr", "LeverNavn", "Enhet", "LeverEnhet", "Variabel",
                          "PaaLager", "Bestillt", "Minimum", "LeverInnpris", "Innpris"})
        kolonner << s.q(k);
    // The parentheses keep an OR in the view's condition from letting items past the level test.
    // The left join keeps items without a record in b. The row key ends the sort, so a doubled
    // item's rows are adjacent, as the reading below needs.
    const QString sql = QStringLiteral("SELECT v.*, ") + s.q("Bestillingsnivaa", "b") + QStringLiteral(", ")
                        + s.q("MinsteAntall", "b") + QStringLiteral(", ") + s.q("Pakning", "b") + QStringLiteral(" FROM (SELECT ")
                        + kolonner.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + s.varer() + QStringLiteral(" WHERE ")
                        + (view.sql.isEmpty() ? under : QLatin1Char('(') + view.sql + QStringLiteral(") AND ") + under)
                        + QStringLiteral(") v LEFT JOIN ") + s.data() + QStringLiteral(" b ON ") + s.q("Varenr", "b")
                        + QStringLiteral(" = ") + s.q("Varenr", "v") + QStringLiteral(" ORDER BY COALESCE(") + s.q("LeverNavn", "v")
                        + QStringLiteral(", ''), COALESCE(") + s.q("Levernr", "v") + QStringLiteral(", 0), ")
                        + s.q("Varenr", "v")
                        + QStringLiteral(", v.") + s.rowKey();
    std::vector<ForslagLinje> linjer;
    qint64 forrige = 0;
    const bool lest = s.c().query(sql, view.params, [&](const RowReader& r) {
        // An item with two records of its own data counts once, with the first.
        if (!linjer.empty() && r.integer(0) == forrige)
            return true;
        forrige = r.integer(0);
        // The indexes follow the SELECT: 0 is the row key, 1 to 13 the names in the loop above, 14
        // to 16 the three from b.
        Grunnlag g;
        g.faktor = r.real(8);
        g.paaLager = r.real(9);
        g.bestillt = r.real(10);
        g.minimum = r.real(11);
        g.nivaa = r.real(14);
        g.minsteAntall = r.real(15);
        g.pakning = r.real(16);
        ForslagLinje l;
        l.varenr = r.text(1);
        l.tekst = r.text(2);
        l.leverVarenr = r.text(3);
        l.levernr = int(r.integer(4));
        l.leverNavn = r.text(5);
        const Innkjopsenhet e = SomLeverandoerSelger(r.text(6), r.text(7), g.faktor,
                                                     r.isNull(12) ? std::nullopt : std::optional(r.real(12)), r.real(13));
        l.enhet = e.enhet;
        l.faktor = e.faktor;
        l.pris = e.pris;
        l.paaLager = g.paaLager;
        l.bestillt = g.bestillt;
        l.minimum = g.minimum;
        l.antall = ForeslaattAntall(g);
        // An item exactly at its minimum with no higher order level gets 0; its line stays in the
        // list but is not taken along, as is one without a supplier.
        l.med = l.antall > 0 && l.levernr != 0;
        linjer.push_back(std::move(l));
        return true;
    }, error);
    if (!lest)
        return std::nullopt;
    return linjer;
}

std::vector<Leverandoer> Grupper(const std::vector<ForslagLinje>& linjer)
{
    std::vector<Leverandoer> grupper;
    for (size_t i = 0; i < linjer.size(); ++i) {
        const ForslagLinje& l = linjer[i];
        // Only neighbours are compared, so the lines must come sorted by supplier; otherwise one
        // supplier gets several groups.
        if (grupper.empty() || grupper.back().levernr != l.levernr || grupper.back().navn != l.leverNavn)
            grupper.push_back({l.levernr, l.leverNavn, i, i});
        grupper.back().til = i + 1;
    }
    return grupper;
}

double Sum(const std::vector<ForslagLinje>& linjer, size_t fra, size_t til)
{
    double sum = 0;
    for (size_t i = fra; i < til; ++i)
        if (linjer[i].med)
            sum += linjer[i].sum();
    return sum;
}

} // namespace innkjop
