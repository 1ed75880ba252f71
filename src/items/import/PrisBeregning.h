#pragma once
#include "items/import/Varekolonner.h"

// A new purchase price on an item, priced as the item editor prices it.
namespace prisfil {

// v holds the item with the file's values already in it (the new price in
// the column of prisfelt, KInnpris or KLeverInnpris). With beregn, the
// item's own mark-up, discount and direct cost give "Kostpris" and "Utpris"
// as the editor's "Oppdater priser" does: with a supplier-unit conversion
// through the supplier's unit (as on the page "Inn enhet"; a price given in
// the item's own unit is first put into the supplier's), else on the main
// panel (a supplier's price is then the item's own, the units being the
// same). The stock is never part of it. Without beregn only the price is stored.
void beregnPriser(Verdier& v, int prisfelt, bool beregn);

} // namespace prisfil
