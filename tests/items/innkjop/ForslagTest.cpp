/*
 * Works out purchase proposals from stock figures and checks which items are proposed, how many,
 * in what unit, at what price and whether the line starts out as taken. The database tests set up
 * items, let LagForslag read the current selection, and then group and sum the lines it returns.
 * The quantity arithmetic is also tested without a database, on figures chosen to provoke rounding
 * errors.
 */
#include "InnkjopFixture.h"

#include "data/tabell/Tableuni.h"
#include "items/innkjop/Forslag.h"

#include <cmath>

using namespace innkjop;

namespace {

class ForslagTest : public InnkjopFixture {};

// Points into the vector passed in, so the result is valid only while that vector lives unchanged.
// Null means the item was not proposed.
const ForslagLinje* linjeAv(const std::vector<ForslagLinje>& f, const char* nr)
{
    for (const ForslagLinje& l : f)
        if (l.varenr == QLatin1String(nr))
            return &l;
    return nullptr;
}

// Each case an item of its own; one proposal over all of them.
TEST_P(ForslagTest, ProposesWhatBringsItemsUpToTheirOrderLevel)
{
    const struct Case {
        const char* nr;
        const char* why;
        Felter felter;
        double nivaa, minste, pakning; // nivaa < 0: no record of its own
        // Stock plus what is on order is held against Minimum, and equal counts as low: A04 with 5
        // against 5 is proposed, A03 with 2 + 4 against 5 is not. A11 has no Minimum and is left
        // out.
        bool med;                       // proposed at all
        // The target is the larger of order level and Minimum, less stock and orders: 10 - 2 - 2 =
        // 6 in A02, 4 - 1 = 3 in A12. The smallest quantity applies before packs, so A09 goes from
        // 2 to 7 to 10.
        double antall;
        const char* enhet;
        // Price for one of the units ordered. A05 orders (3 - 1) * 100 = 200 m at the supplier's
        // own 0.5; A06 has no supplier price, so the item's is divided: 20 / 10 = 2.
        double pris;
        // False among the proposed items for A04, whose quantity is 0, and A10, which has no
        // supplier.
        bool tattMed;
    } cases[] = {
        {"A01", "under its level", {{"PaaLager", "2"}, {"Minimum", "5"}, {"Levernr", "1"}, {"LeverNavn", "Berg"}, {"Innpris", "4"}},
         10, 0, 0, true, 8, "stk", 4, true},
        {"A02", "on order already counts", {{"PaaLager", "2"}, {"Bestillt", "2"}, {"Minimum", "5"}, {"Levernr", "1"}, {"LeverNavn", "Berg"}},
         10, 0, 0, true, 6, "stk", 0, true},
        {"A03", "on order lifts it above its level", {{"PaaLager", "2"}, {"Bestillt", "4"}, {"Minimum", "5"}, {"Levernr", "1"}},
         10, 0, 0, false, 0, "", 0, false},
        {"A04", "exactly at the level, no order level", {{"PaaLager", "5"}, {"Minimum", "5"}, {"Levernr", "1"}, {"LeverNavn", "Berg"}},
         -1, 0, 0, true, 0, "stk", 0, false},
        {"A05", "supplier's unit", {{"PaaLager", "1"}, {"Minimum", "2"}, {"Variabel", "100"}, {"LeverEnhet", "m"},
                                    {"LeverInnpris", "0,5"}, {"Innpris", "50"}, {"Levernr", "2"}, {"LeverNavn", "Aas"}},
         3, 0, 0, true, 200, "m", 0.5, true},
        {"A06", "supplier's unit priced from the item's own", {{"PaaLager", "0"}, {"Minimum", "1"}, {"Variabel", "10"},
                                                               {"LeverEnhet", "pk"}, {"Innpris", "20"}, {"Levernr", "2"}, {"LeverNavn", "Aas"}},
         -1, 0, 0, true, 10, "pk", 2, true},
        {"A07", "smallest quantity", {{"PaaLager", "0"}, {"Minimum", "2"}, {"Levernr", "2"}, {"LeverNavn", "Aas"}},
         3, 10, 0, true, 10, "stk", 0, true},
        {"A08", "whole packs", {{"PaaLager", "0"}, {"Minimum", "2"}, {"Levernr", "2"}, {"LeverNavn", "Aas"}},
         7, 0, 5, true, 10, "stk", 0, true},
        {"A09", "smallest quantity, then packs", {{"PaaLager", "0"}, {"Minimum", "1"}, {"Levernr", "2"}, {"LeverNavn", "Aas"}},
         2, 7, 5, true, 10, "stk", 0, true},
        {"A10", "no supplier", {{"PaaLager", "0"}, {"Minimum", "4"}}, -1, 0, 0, true, 4, "stk", 0, false},
        {"A11", "no reorder level", {{"PaaLager", "0"}, {"Levernr", "1"}}, 10, 0, 0, false, 0, "", 0, false},
        {"A12", "order level under the reorder level", {{"PaaLager", "1"}, {"Minimum", "4"}, {"Levernr", "1"}, {"LeverNavn", "Berg"}},
         2, 0, 0, true, 3, "stk", 0, true},
    };
    for (const Case& c : cases) {
        vare(QLatin1String(c.nr), c.felter);
        if (c.nivaa >= 0)
            bestillingsdata(QLatin1String(c.nr), c.nivaa, c.minste, c.pakning);
    }
    QString err;
    const std::optional<std::vector<ForslagLinje>> f = LagForslag(items(), &err);
    ASSERT_TRUE(f) << err.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nr) + ": " + c.why);
        const ForslagLinje* l = linjeAv(*f, c.nr);
        // Fatal on a mismatch, so past the next check the pointer is known to be set.
        ASSERT_EQ(l != nullptr, c.med);
        if (!l)
            continue;
        EXPECT_DOUBLE_EQ(l->antall, c.antall);
        EXPECT_EQ(l->enhet, QLatin1String(c.enhet));
        EXPECT_DOUBLE_EQ(l->pris, c.pris);
        EXPECT_EQ(l->med, c.tattMed);
    }
    // By supplier name and number: none first, then "Aas", then "Berg".
    const std::vector<Leverandoer> g = Grupper(*f);
    ASSERT_EQ(g.size(), 3u);
    // A10 alone makes the group without a supplier. Aas has number 2 and Berg number 1, so this
    // order shows that the name sorts before the number.
    EXPECT_EQ(g[0].levernr, 0);
    EXPECT_EQ(g[1].navn, QStringLiteral("Aas"));
    EXPECT_EQ(g[2].navn, QStringLiteral("Berg"));
    EXPECT_DOUBLE_EQ(Sum(*f, g[1].fra, g[1].til), 200 * 0.5 + 10 * 2);
    EXPECT_DOUBLE_EQ(Sum(*f, g[2].fra, g[2].til), 8 * 4);
}

TEST_P(ForslagTest, TakesOnlyTheSelectionShown)
{
    vare(QStringLiteral("B1"), {{"PaaLager", "0"}, {"Minimum", "3"}, {"Levernr", "1"}, {"Gruppe", "ROR"}});
    vare(QStringLiteral("B2"), {{"PaaLager", "1"}, {"Minimum", "3"}, {"Levernr", "1"}, {"Gruppe", "EL"}});
    // Both items are below their Minimum, so only this filter can keep B1, with nothing in stock,
    // out of the proposal.
    ASSERT_TRUE(items().setFilterText(QStringLiteral("PAALAGER>0")));
    ASSERT_TRUE(items().setFiltered(true));
    QString err;
    const std::optional<std::vector<ForslagLinje>> f = LagForslag(items(), &err);
    ASSERT_TRUE(f) << err.toStdString();
    ASSERT_EQ(f->size(), 1u);
    EXPECT_EQ(f->front().varenr, QStringLiteral("B2"));
}

// The arithmetic alone, where the database would hide a rounding.
TEST(ForeslaattAntall, RoundsToPacksWithoutFloatingNoise)
{
    // In the second case 1 - 0.3 must give exactly seven packs of 0.1, not eight because of a
    // stray last digit. Negative stock adds to the need: 3 + 2 = 5. In the last, the factor comes
    // before the packs: 2 * 4 = 8, rounded up to 12.
    const struct {
        Grunnlag g;
        double antall;
    } cases[] = {
        {{.paaLager = 0, .minimum = 1, .nivaa = 0.7, .pakning = 0.1}, 1},
        {{.paaLager = 0.3, .minimum = 1, .nivaa = 1, .pakning = 0.1}, 0.7},
        {{.paaLager = -2, .minimum = 1, .nivaa = 3}, 5},
        {{.paaLager = 0, .minimum = 1, .nivaa = 2.5, .faktor = 1}, 2.5},
        {{.paaLager = 0, .minimum = 1, .nivaa = 2, .pakning = 6, .faktor = 4}, 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ForeslaattAntall(c.g), c.antall);
}

// Runs the TEST_P cases once on each engine; the plain arithmetic test needs no engine and runs
// once.
INSTANTIATE_TEST_SUITE_P(Backends, ForslagTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
