#pragma once
#include "items/import/PrisfilCsv.h"
#include "items/import/Prisoppsett.h"
#include "items/import/Varekolonner.h"

#include <span>
#include <vector>

struct TableDef;

// What an import would do, worked out before anything is written: the
// preview shows it, and the apply writes exactly it.
namespace prisfil {

struct Valg {
    bool leggTilNye = true;
    bool oppdaterTekst = false;
    bool beregnPriser = true; // false: only the purchase price is stored
};

struct Endring {
    int linje = 0;
    qint64 rad = 0; // the item's row key; 0 for a new item
    Verdier foer;   // as the register holds it (a new item: its new-record values)
    Verdier etter;
    int prisfelt = KInnpris;
    double gammelPris() const { return foer[size_t(prisfelt)].toFloat(); }
    double nyPris() const { return etter[size_t(prisfelt)].toFloat(); }
    // The change in per cent; NaN where the old price was 0 or none.
    double prosent() const;
};

struct Avvist {
    int linje = 0;
    QString grunn;
};

struct Plan {
    std::vector<Endring> nye, endrede, uendrede;
    std::vector<Avvist> avviste; // by line
    // New items that are not added (the choice, or no item number to give them).
    int nyeIkkeLagtTil = 0;
};

// poster: the file's records after its header line. Each line gives every
// item with its key (first line wins a key given twice); a line that cannot
// be read is refused with why. The changed are sorted by the size of the
// change, the largest first, those without an old price before them.
Plan lagPlan(std::span<const Post> poster, const Prisoppsett& oppsett, const Valg& valg, const std::vector<Vare>& varer,
             const NyVare& ny, const TableDef& def);

} // namespace prisfil
