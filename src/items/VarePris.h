#pragma once
#include <optional>

// The price arithmetic of the item editor, worked out whole before anything
// is written, so a record never holds a new cost price beside an old sales
// price. Field names in the comments are those of the item register.
namespace varepris {

// Half-way amounts go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
double avrund(double amount);

// Whether the supplier's unit differs from the item's own ("Variabel").
inline bool omregning(double variabel) { return variabel > 0 && variabel != 1; }

struct Hoved {
    double innpris = 0, rabatt = 0, direktekost = 0, paaslag = 0;
    bool prosent = true; // "PaaslagProsent": the markup is a percentage
    bool avrund = false; // "IBestilling": the sales price is rounded to whole kroner
};
struct HovedPriser {
    double kostpris = 0, utpris = 0;
};
// The main panel: cost price from purchase price, direct cost and discount;
// sales price from cost price and markup.
HovedPriser beregn(const Hoved& h);

// Page "Inn enhet": prices in the supplier's unit.
struct InnEnhet {
    double variabel = 0;     // supplier units in one of the item's own
    double leverInnpris = 0; // "LeverInnpris"
    double rabatt = 0;       // "Rabatt", shared with the main panel
    double direktekost = 0;  // stored in "InklMva"
    double paaslag = 0;      // stored in "Fraktpris"
    double leverPaalager = 0;
    bool prosent = true, avrund = false;
    Hoved hoved; // the main panel, for an item without conversion
};
struct InnEnhetPriser {
    bool omregnet = false;
    double leverKostpris = 0, leverUtpris = 0; // with conversion only
    double paaslag = 0, innpris = 0, direktekost = 0, kostpris = 0, utpris = 0, paaLager = 0;
};
// With conversion every price of the item's own unit comes from the
// supplier's unit, and the stock from the supplier's stock; without it the
// main-panel rule applies (paaslag, innpris, direktekost, paaLager are then
// left as they were and are not part of the answer).
InnEnhetPriser beregn(const InnEnhet& e);

// "Prisberegning": the sales price without VAT, and the markup that gives it
// from the cost price, from a price that includes VAT. mvaSats applies when
// flagg is 0, mva12Sats when it is 1, none for any other flagg. nullopt when
// a percentage markup would divide by a cost price of 0.
struct FraInklMva {
    double utpris = 0, paaslag = 0;
};
std::optional<FraInklMva> fraInklMva(double prisInklMva, int flagg, double mvaSats, double mva12Sats, double kostpris,
                                     bool prosent);

} // namespace varepris
