#pragma once
#include "items/import/PrisPlan.h"

#include <functional>

class Table;

// Writes a plan to the register in one transaction: all of it, or, after a
// failure or a cancel, nothing, and the window's table as it stood.
namespace prisfil {

struct Resultat {
    int lagtTil = 0, endret = 0, uendret = 0, avvist = 0;
};

enum class Utfall { Lagret, Avbrutt, Feilet };

// fremdrift(done, total) is asked now and then; false cancels. An item that
// changed in the register since the plan was made stops it all (feil says
// which), so nothing the preview did not show is ever written. The stock is
// not written, so the stock history gets no row.
Utfall utfoerPlan(Table& varer, const Plan& plan, const NyVare& ny, const std::function<bool(int, int)>& fremdrift,
                  Resultat* resultat, QString* feil);

} // namespace prisfil
