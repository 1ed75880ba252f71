#pragma once
#include <QString>
#include <optional>
#include <vector>

class Table;

// "Bestillingsforslag": what to order of the items the register window shows.
namespace innkjop {

// An item's figures as the proposal weighs them. Stock, on order and the two
// levels in the item's own unit; the smallest quantity and the pack in the
// unit it is ordered in; faktor ("Variabel") supplier units in one of its own.
struct Grunnlag {
    double paaLager = 0, bestillt = 0;
    double minimum = 0; // the reorder level; none (0) takes no part
    double nivaa = 0;   // the order level; below "Minimum" (or none) it is "Minimum"
    double minsteAntall = 0, pakning = 0;
    double faktor = 0;
};

// At or under the reorder level, counting what is on order already.
bool UnderNivaa(const Grunnlag& g);
// Supplier units in one of the item's own: 1 without a conversion.
double Omregning(double faktor);
// The quantity, in the unit it is ordered in, that brings stock and what is on
// order up to the order level: at least the smallest quantity, and rounded up
// to whole packs. 0 when nothing is missing.
double ForeslaattAntall(const Grunnlag& g);

// How an item is bought: in the supplier's unit with a conversion, else its
// own, at the supplier's price ("LeverInnpris", of the supplier's unit), else
// at its purchase price ("Innpris", of its own unit) turned into that unit.
struct Innkjopsenhet {
    QString enhet;
    double faktor = 1, pris = 0;
};
Innkjopsenhet SomLeverandoerSelger(const QString& enhet, const QString& leverEnhet, double variabel,
                                   std::optional<double> leverInnpris, double innpris);

struct ForslagLinje {
    QString varenr, tekst, leverVarenr;
    int levernr = 0; // 0: the item names no supplier
    QString leverNavn;
    QString enhet; // of the order: the supplier's with a conversion
    double faktor = 1;
    double paaLager = 0, bestillt = 0, minimum = 0;
    double antall = 0; // proposed, editable
    double pris = 0;   // one of enhet
    bool med = true;
    double sum() const { return antall * pris; }
};

// The items of the view the register table shows (its selection) at or
// under their level, by supplier ("LeverNavn", "Levernr") and item number.
// nullopt with the reason when the register cannot be read.
std::optional<std::vector<ForslagLinje>> LagForslag(Table& items, QString* error);

// One supplier's lines of a proposal, [fra, til) in its order.
struct Leverandoer {
    int levernr = 0;
    QString navn;
    size_t fra = 0, til = 0;
};
std::vector<Leverandoer> Grupper(const std::vector<ForslagLinje>& linjer);
// The total of the lines taken along (all, or one supplier's).
double Sum(const std::vector<ForslagLinje>& linjer, size_t fra, size_t til);

} // namespace innkjop
