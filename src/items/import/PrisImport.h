#pragma once
#include "items/import/PrisPlan.h"

#include <QStringList>
#include <functional>
#include <span>

class StoreDialect;
class Table;

// Writes a plan to the register in one transaction: all of it, or, after a
// failure or a cancel, nothing, and the window's table as it stood.
namespace prisfil {

struct Resultat {
    int lagtTil = 0, endret = 0, uendret = 0, avvist = 0;
    bool vist = true; // the register's window read the saved prices
};

enum class Utfall { Lagret, Avbrutt, Feilet };

// The statements an import sends for n items at a time, with their values.
// endre: the written columns (skrevne) of each item by its row key, only
// while every column the plan read holds what it read; which it could not
// change, ikkeEndret tells from the row keys it answers with. finnes: those
// of n item numbers already in the register. settInn: new items, each with
// its columns and then the register's other new-record fields. On a server
// each column of the items goes as one list; on the embedded engine each
// value has its "?".
class Setninger {
public:
    Setninger(Table& varer, const NyVare& ny);
    QString endre(int n) const;
    // The changes in the order of their row keys, as endreVerdier takes them:
    // a list then covers one stretch of the table.
    static std::vector<const Endring*> iNoekkelorden(const std::vector<Endring>& endrede);
    void endreVerdier(std::span<const Endring* const> endringer, std::vector<Value>& ut) const;
    // The first of the items that endre did not change, or none.
    const Endring* ikkeEndret(std::span<const Endring* const> endringer, const std::vector<qint64>& svar) const;
    QString finnes(int n) const;
    void finnesVerdier(std::span<const Endring> nye, std::vector<Value>& ut) const;
    QString settInn(int n) const;
    void settInnVerdier(std::span<const Endring> nye, std::vector<Value>& ut) const;
    const std::vector<int>& skrevne() const { return skrevne_; }
    // Items one statement carries. A server takes thousands in lists: each
    // statement waits for its answer over the network. The embedded engine
    // takes one change, as its planner would join many by scanning the
    // table, and kBunt new items.
    int endreBunt() const { return lister_ ? kListe : 1; }
    int nyeBunt() const { return lister_ ? kListe : kBunt; }
    static constexpr int kBunt = 200;   // values in "?" each, at most
    static constexpr int kListe = 5000; // items in lists, at most

private:
    // The values of one column of the items, as they are bound.
    template <typename Items, typename Av>
    void kolonne(const Items& items, const Av& av, std::vector<Value>& ut) const;
    const StoreDialect& d_;
    bool lister_ = false;
    QString tabell_, rowKey_, rowKeyType_;
    std::vector<int> skrevne_;
    QStringList typer_, kolonner_, settInnKolonner_, settInnTyper_;
    std::vector<Value> ovrige_; // the other new-record fields' values
    std::vector<QString> sjekker_, sjekker1_; // in a list of many, and of one
    QString sets_, enkelSets_;
};

// fremdrift(done, total) is asked now and then; false cancels. An item that
// changed in the register since the plan was made stops it all (feil says
// which), so nothing the preview did not show is ever written. The stock is
// not written, so the stock history gets no row.
Utfall utfoerPlan(Table& varer, const Plan& plan, const NyVare& ny, const std::function<bool(int, int)>& fremdrift,
                  Resultat* resultat, QString* feil);

} // namespace prisfil
