#pragma once
#include <QString>
#include <memory>

class Engine;
class Table;

// Finds the item of a scanned code in the register as a window shows it (its
// database and selection): by "Varenr" exactly, or else by "LeverVarenr"
// exactly; one read tells whether one item or several have it. The window's
// order and place stay as they are until the item is found: a window browsing
// in the order of "Varenr" is searched and moved in that one read, otherwise
// the search runs through cursors of its own.
class SkanneOppslag {
public:
    enum class Utfall { Funnet, Ingen, Flere, Feil };
    struct Treff {
        Utfall utfall = Utfall::Ingen;
        qint64 key = 0;        // with Funnet: the item's record
        bool framme = false;   // with Funnet: the window stands on it already
        bool levervarenr = false; // found (or several) by the supplier's number
        QString feil;          // with Feil
    };

    explicit SkanneOppslag(Engine& engine);
    ~SkanneOppslag();
    Treff finn(Table& shown, const QString& kode);

private:
    struct Felt;
    // true: decided (found, several or an error); false: no item has it there.
    bool finnI(Felt& felt, const Table& shown, const QString& kode, Treff& treff);
    static bool finnIVinduet(Table& shown, const QString& kode, Treff& treff);

    Engine& engine_;
    std::unique_ptr<Felt> varenr_, levervarenr_;
};
