#pragma once
#include "items/import/PrisPlan.h"

#include <QStringList>
#include <functional>

class Table;

// Writes a plan to the register in one transaction: all of it, or, after a
// failure or a cancel, nothing, and the window's table as it stood.
namespace prisfil {

struct Resultat {
    int lagtTil = 0, endret = 0, uendret = 0, avvist = 0;
};

enum class Utfall { Lagret, Avbrutt, Feilet };

// The statements an import sends, for n items at a time, "?" for each
// value. endre: the written columns (skrevne) of each item by its row key,
// only while every column the plan read holds what it read, with the row
// keys of those it changed back. finnes: those of n item numbers
// already in the register. settInn: new items, each with its columns and
// then the register's other new-record fields.
class Setninger {
public:
    Setninger(Table& varer, const NyVare& ny);
    QString endre(int n) const;
    // One item's values of endre(n), in the order the statement takes them.
    void endreVerdier(const Endring& e, int n, std::vector<Value>& ut) const;
    QString finnes(int n) const;
    QString settInn(int n) const;
    const std::vector<int>& skrevne() const { return skrevne_; }
    // Items one change statement carries: many on a server, where each
    // statement waits for its answer over the network; one on the embedded
    // engine, whose planner would join a list of many by scanning the table.
    int endreBunt() const { return endreBunt_; }
    static constexpr int kBunt = 200; // items a statement carries at most

private:
    QString tabell_, rowKey_, rowKeyType_;
    std::vector<int> skrevne_;
    QStringList typer_, kolonner_, settInnKolonner_;
    std::vector<QString> sjekker_, sjekker1_; // in a list of many, and of one
    QString sets_, enkelSets_;
    int endreBunt_ = 1;
};

// fremdrift(done, total) is asked now and then; false cancels. An item that
// changed in the register since the plan was made stops it all (feil says
// which), so nothing the preview did not show is ever written. The stock is
// not written, so the stock history gets no row.
Utfall utfoerPlan(Table& varer, const Plan& plan, const NyVare& ny, const std::function<bool(int, int)>& fremdrift,
                  Resultat* resultat, QString* feil);

} // namespace prisfil
