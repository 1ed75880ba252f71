/*
 * Turns purchase figures into cost and sales prices without reading or writing a record. The
 * version for the supplier's unit hands over to the main-panel version when there is no
 * conversion, and both use one markup rule. Rounding comes last and touches only the sales price,
 * so cost prices keep their decimals.
 */
#include "items/VarePris.h"

#include <cfenv>
#include <cmath>

namespace varepris {

double avrund(double amount)
{
    // The default rounding mode of the machine is to the nearest, ties to even.
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, which is therefore set for this one call and
    // then put back for the caller.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(amount);
    std::fesetround(mode);
    return r;
}

namespace {

double utpris(double kostpris, double paaslag, bool prosent)
{
    // Cost 80 with markup 25 gives 100 as a percentage and 105 as an amount.
    return prosent ? kostpris * paaslag / 100 + kostpris : kostpris + paaslag;
}

} // namespace

HovedPriser beregn(const Hoved& h)
{
    HovedPriser p;
    // The discount is taken off the purchase price only: 100 less 10 percent plus direct cost 5 is
    // 95.
    p.kostpris = h.innpris + h.direktekost - h.innpris * h.rabatt / 100;
    p.utpris = utpris(p.kostpris, h.paaslag, h.prosent);
    if (h.avrund)
        p.utpris = avrund(p.utpris);
    return p;
}

InnEnhetPriser beregn(const InnEnhet& e)
{
    InnEnhetPriser p;
    if (!omregning(e.variabel)) {
        const HovedPriser h = beregn(e.hoved);
        p.kostpris = h.kostpris;
        p.utpris = h.utpris;
        return p;
    }
    const double v = e.variabel;
    p.omregnet = true;
    p.leverKostpris = e.leverInnpris - e.leverInnpris * e.rabatt / 100 + e.direktekost;
    p.leverUtpris = utpris(p.leverKostpris, e.paaslag, e.prosent);
    // A percentage is the same in both units; an amount grows with the unit.
    p.paaslag = e.prosent ? e.paaslag : e.paaslag * v;
    p.innpris = e.leverInnpris * v;
    p.direktekost = e.direktekost * v;
    p.kostpris = p.leverKostpris * v;
    p.utpris = p.leverUtpris * v;
    // Stock is divided where prices are multiplied: with v = 4, a stock of 12 becomes 3 and a
    // price of 10 becomes 40.
    p.paaLager = e.leverPaalager / v;
    if (e.avrund)
        p.utpris = avrund(p.utpris);
    return p;
}

std::optional<FraInklMva> fraInklMva(double prisInklMva, int flagg, double mvaSats, double mva12Sats, double kostpris,
                                     bool prosent)
{
    const double divisor = flagg == 0 ? 1 + mvaSats / 100 : flagg == 1 ? 1 + mva12Sats / 100 : 1;
    FraInklMva f;
    f.utpris = prisInklMva / divisor;
    if (prosent) {
        if (kostpris == 0)
            return std::nullopt;
        f.paaslag = (f.utpris - kostpris) / kostpris * 100;
    } else {
        f.paaslag = f.utpris - kostpris;
    }
    return f;
}

} // namespace varepris
