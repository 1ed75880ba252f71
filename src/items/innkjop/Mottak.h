#pragma once
#include <QString>
#include <functional>
#include <optional>

class Table;

// "Varemottak": goods that came, against an order or none. Each line is one
// transaction: the item's stock raised (from the order's unit into its own),
// "Bestillt" lowered by what the order said, "SistInn" and the cost price set,
// the order line's received quantity and the order's version, and the stock
// history's row (cause "mottak", the order's number in its line column).
namespace innkjop {

enum class Kostpris {
    Siste, // the price of the order line received
    Snitt, // the average of the stock before and what came, weighed by quantity
};
// From the setting "Mottak_Kostpris": "snitt" is the average, anything else the last price.
Kostpris KostprisFraOppsett();

struct Mottak {
    int nr = 0;         // the order; 0: none
    qint64 versjon = 0; // of the order as it was read
    QString varenr;
    double antall = 0;  // in the order line's unit; without an order in the item's own
    bool overTillatt = false; // the user agreed to take more than was ordered
};

struct MottakSvar {
    enum class Utfall {
        Lagret,
        Avvist, // nothing saved; melding says why
        Over,   // more than the order's rest: nothing saved until the user agrees
    } utfall = Utfall::Avvist;
    QString melding;
    qint64 versjon = 0;  // the order's version after the line
    bool lukket = false; // everything of the order has come
};

// The item of a code typed or scanned: the item with that number, else the
// one with that supplier's number, in the whole register. nullopt with the
// reason when there is none, several, or the register cannot be read.
std::optional<QString> FinnVarenr(Table& items, const QString& kode, QString* error);

// Receives one line. foerLagring, when given, runs once every change is made
// and before the commit (a test stops the process there).
MottakSvar MottaVare(Table& items, const Mottak& m, Kostpris kostpris, const std::function<void()>& foerLagring = {});

} // namespace innkjop
