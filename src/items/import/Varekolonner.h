#pragma once
#include "data/engine/Value.h"

#include <QString>
#include <vector>

class Table;

// The columns of the item register an import reads and writes, in this
// order; the first eleven are those a price file can give (prisfil::Felt).
namespace prisfil {

enum Kolonne {
    KVarenr, KLeverVarenr, KTekst, KLeverInnpris, KInnpris, KRabatt, KEnhet, KLeverEnhet, KVariabel, KGruppe, KLevernr,
    KDirektekost, KPaaslag, KPaaslagProsent, KIBestilling, KInklMva, KFraktpris, KKostpris, KUtpris, KLeverKostpris,
    KLeverUtpris,
    kAntallKolonner
};
QString kolonneNavn(int k);
// Whether an import may write the column: the item's number, its mark-up
// settings and the supplier-unit inputs stay as the editor left them.
bool skrivbar(int k);

using Verdier = std::vector<Value>; // one item's columns, in the order above

struct Vare {
    qint64 rad = 0; // the row key
    Verdier v;
};

// Every item of the register's table, whatever the window's view shows.
bool lesVarer(Table& t, std::vector<Vare>* ut, QString* feil);

// What a new item holds before the file's values: the register's own
// new-record values (its rule's defaults), every stored field that has one.
// The window's table gives them by a record inserted and cancelled at once.
struct NyVare {
    Verdier v;                                      // the columns above
    std::vector<std::pair<QString, Value>> ovrige;  // other fields with a value
};
NyVare nyVare(Table& t);

} // namespace prisfil
