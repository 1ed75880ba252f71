/*
 * Spreads a new purchase price to the prices that depend on it, in the item's own values, with the
 * arithmetic left to varepris. The conversion factor chooses between the supplier's unit and the
 * item's own.
 */
#include "items/import/PrisBeregning.h"

#include "items/VarePris.h"

namespace prisfil {

void beregnPriser(Verdier& v, int prisfelt, bool beregn)
{
    if (!beregn)
        return;
    const double pris = v[size_t(prisfelt)].toFloat();
    auto tall = [&](int k) { return v[size_t(k)].toFloat(); };
    const bool prosent = v[KPaaslagProsent].toBoolean(), avrund = v[KIBestilling].toBoolean();
    const double variabel = tall(KVariabel);
    if (varepris::omregning(variabel)) {
        // A price in the item's own unit is divided by the factor: 50 with a factor of 0.1 becomes
        // 500.
        const double leverInnpris = prisfelt == KLeverInnpris ? pris : pris / variabel;
        varepris::InnEnhet e;
        e.variabel = variabel;
        e.leverInnpris = leverInnpris;
        e.rabatt = tall(KRabatt);
        // Here direct cost and mark-up are read from KInklMva and KFraktpris; KDirektekost and
        // KPaaslag are results and are overwritten below.
        e.direktekost = tall(KInklMva);
        e.paaslag = tall(KFraktpris);
        e.prosent = prosent;
        e.avrund = avrund;
        const varepris::InnEnhetPriser p = varepris::beregn(e);
        v[KLeverInnpris] = Value::real(leverInnpris);
        v[KLeverKostpris] = Value::real(p.leverKostpris);
        v[KLeverUtpris] = Value::real(p.leverUtpris);
        v[KPaaslag] = Value::real(p.paaslag);
        v[KInnpris] = Value::real(p.innpris);
        v[KDirektekost] = Value::real(p.direktekost);
        v[KKostpris] = Value::real(p.kostpris);
        v[KUtpris] = Value::real(p.utpris);
        return;
    }
    // In this branch KDirektekost and KPaaslag are inputs and stay as they were.
    v[KInnpris] = Value::real(pris);
    const varepris::HovedPriser p =
        varepris::beregn(varepris::Hoved{pris, tall(KRabatt), tall(KDirektekost), tall(KPaaslag), prosent, avrund});
    v[KKostpris] = Value::real(p.kostpris);
    v[KUtpris] = Value::real(p.utpris);
}

} // namespace prisfil
