/*
 * Checks the price arithmetic on plain structs and numbers, with no register or window behind it.
 * A purchase price runs through beregn to a cost price and a sales price, either in the item's own
 * unit (Hoved) or from a supplier unit (InnEnhet) by way of a conversion factor. fraInklMva goes
 * the opposite way, from a price with VAT to sales price and markup.
 */
#include "items/VarePris.h"

#include <gtest/gtest.h>

using namespace varepris;

TEST(VarePrisTest, MainPanelPricesAndRounding)
{
    struct Case {
        Hoved in;
        double kostpris, utpris;
    };
    // 100 less 10 % is 90, plus 5 is a cost price of 95. The markup of 20 then gives 95 * 1.2 =
    // 114 as a percentage, or 95 + 20 = 115 as an amount.
    const Case cases[] = {
        {{100, 10, 5, 20, true, false}, 95, 114},
        {{100, 10, 5, 20, false, false}, 95, 115},
        {{100, 0, 0, 12.5, false, true}, 100, 112}, // 112.5: the even neighbour
        {{100, 0, 0, 13.5, false, true}, 100, 114},
        {{0, 50, 0, 0, true, true}, 0, 0},
    };
    for (const Case& c : cases) {
        const HovedPriser p = beregn(c.in);
        EXPECT_DOUBLE_EQ(p.kostpris, c.kostpris) << c.in.innpris << " " << c.in.paaslag;
        EXPECT_DOUBLE_EQ(p.utpris, c.utpris) << c.in.innpris << " " << c.in.paaslag;
    }
    EXPECT_EQ(avrund(-2.5), -2);
    EXPECT_EQ(avrund(0.5), 0);
}

TEST(VarePrisTest, SupplierUnitPricesConvertWhenTheFactorIsInForce)
{
    InnEnhet e;
    e.variabel = 10;
    e.leverInnpris = 2;
    e.paaslag = 50;
    e.leverPaalager = 35;
    InnEnhetPriser p = beregn(e);
    EXPECT_TRUE(p.omregnet);
    EXPECT_DOUBLE_EQ(p.leverKostpris, 2);
    EXPECT_DOUBLE_EQ(p.leverUtpris, 3);
    EXPECT_DOUBLE_EQ(p.kostpris, 20);
    EXPECT_DOUBLE_EQ(p.utpris, 30);
    EXPECT_DOUBLE_EQ(p.paaslag, 50) << "a percentage is the same in both units";
    EXPECT_DOUBLE_EQ(p.paaLager, 3.5);

    e.prosent = false;
    // 2 + 0.25 is 2.25 per supplier unit, times 10 is 22.5, so an amount is multiplied by the
    // factor where a percentage is not.
    e.paaslag = 0.25; // an amount per supplier unit
    p = beregn(e);
    EXPECT_DOUBLE_EQ(p.paaslag, 2.5);
    EXPECT_DOUBLE_EQ(p.utpris, 22.5);

    // 1, 0 or less: no conversion, the main panel's rule.
    for (double v : {1.0, 0.0, -3.0}) {
        e.variabel = v;
        e.hoved = {100, 10, 5, 20, true, false};
        p = beregn(e);
        EXPECT_FALSE(p.omregnet) << v;
        EXPECT_DOUBLE_EQ(p.kostpris, 95) << v;
        EXPECT_DOUBLE_EQ(p.utpris, 114) << v;
        EXPECT_FALSE(omregning(v));
    }
}

TEST(VarePrisTest, SalesPriceWorkedBackFromAPriceWithVat)
{
    // 125 / 1.25 = 100, which is 25 % above the cost price of 80.
    const auto standard = fraInklMva(125, 0, 25, 12, 80, true);
    ASSERT_TRUE(standard);
    EXPECT_DOUBLE_EQ(standard->utpris, 100);
    EXPECT_DOUBLE_EQ(standard->paaslag, 25);
    EXPECT_DOUBLE_EQ(fraInklMva(112, 1, 25, 12, 80, false)->utpris, 100);
    EXPECT_DOUBLE_EQ(fraInklMva(112, 1, 25, 12, 80, false)->paaslag, 20);
    EXPECT_DOUBLE_EQ(fraInklMva(125, 2, 25, 12, 100, true)->utpris, 125) << "Flagg 2 carries no tax";
    EXPECT_FALSE(fraInklMva(125, 0, 25, 12, 0, true)) << "no percentage of a cost price of 0";
    EXPECT_TRUE(fraInklMva(125, 0, 25, 12, 0, false));
}
