/*
 * Reads the whole item register into memory for an import and finds the values a new item starts
 * with. lesVarer builds one SELECT over the columns of Kolonne and delivers each row as a vector
 * in that order. nyVare opens a new record in the table, copies what its fields hold and cancels
 * it. Both tie an index to a register field through the names in kNavn.
 */
#include "items/import/Varekolonner.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/Field.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"

#include <QAnyStringView>
#include <QStringList>

namespace prisfil {
namespace {

// The order must be that of Kolonne. The size is fixed by kAntallKolonner, so a name left out
// would still compile and leave a null pointer at the end.
const char* const kNavn[kAntallKolonner] = {
    "Varenr",      "LeverVarenr", "Tekst",          "LeverInnpris", "Innpris",   "Rabatt",   "Enhet",
    "LeverEnhet",  "Variabel",    "Gruppe",         "Levernr",      "Direktekost", "Paaslag", "PaaslagProsent",
    "IBestilling", "InklMva",     "Fraktpris",      "Kostpris",     "Utpris",    "LeverKostpris", "LeverUtpris"};

} // namespace

// k is used as an index unchecked and must lie from 0 to kAntallKolonner - 1.
QString kolonneNavn(int k)
{
    return QLatin1String(kNavn[k]);
}

bool skrivbar(int k)
{
    return k != KVarenr && k != KPaaslagProsent && k != KIBestilling && k != KInklMva && k != KFraktpris;
}

// *ut is cleared only once every column is found in the table's definition; a refusal before that
// leaves it as it was. If the query itself fails, it may hold some of the rows.
bool lesVarer(Table& t, std::vector<Vare>* ut, QString* feil)
{
    SqlConnection* c = t.connection();
    const TableDef* def = t.def();
    Backend* b = t.engine().backend();
    if (!c || !def || !b) {
        *feil = QStringLiteral("Vareregisteret er ikke åpent");
        return false;
    }
    const StoreDialect& d = b->dialect();
    // The row key takes place 0 in the SELECT, so column k is read at k + 1.
    QStringList cols{d.rowKeyColumn()};
    std::vector<ColumnKind> kinds;
    for (int k = 0; k < kAntallKolonner; ++k) {
        const FieldDef* f = def->field(kolonneNavn(k));
        if (!f) {
            *feil = QStringLiteral("Vareregisteret mangler feltet ") + kolonneNavn(k);
            return false;
        }
        cols << d.quoteIdentifier(f->name);
        kinds.push_back(d.columnKind(f->type));
    }
    ut->clear();
    // Units, groups and the like repeat from item to item: the text of the
    // item before is shared instead of made anew.
    std::vector<Value> forrige(kAntallKolonner);
    // Compares the raw UTF-8 bytes with the last text seen in the same column and makes a QString
    // only when they differ. A NULL leaves that text in place: after "stk", NULL, "stk" the third
    // row still shares the first one's.
    const auto les = [&](const RowReader& r, int k) {
        if (kinds[size_t(k)] != ColumnKind::Text || r.isNull(k + 1))
            return SqlConnection::read(r, k + 1, kinds[size_t(k)]);
        qsizetype n = 0;
        const char* p = r.rawText(k + 1, &n);
        Value& f = forrige[size_t(k)];
        if (f.isNull() || !QAnyStringView::equal(QUtf8StringView(p, n), f.toText()))
            f = Value::text(QString::fromUtf8(p, n));
        return f;
    };
    return c->query(QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                        + t.sqlNameOf(t.tableName),
                    {},
                    [&](const RowReader& r) {
                        Vare v;
                        v.rad = r.integer(0);
                        v.v.reserve(kAntallKolonner);
                        for (int k = 0; k < kAntallKolonner; ++k)
                            v.v.push_back(les(r, k));
                        ut->push_back(std::move(v));
                        return true;
                    },
                    feil);
}

// Needs the table in Browse state, since inserting would disturb a record being edited. When it
// cannot insert, the result has all its columns without values and no message is given.
NyVare nyVare(Table& t)
{
    NyVare n;
    n.v.resize(kAntallKolonner);
    const TableDef* def = t.def();
    if (!def || t.state() != Table::State::Browse || !t.insert())
        return n;
    for (const FieldDef* f : def->storedFields()) {
        const Field* field = t.fieldByName(f->name);
        if (!field || field->value().isNull())
            continue;
        // Ends at kAntallKolonner when the field is not among the import's columns; its value then
        // goes to ovrige under the field's name.
        int k = 0;
        while (k < kAntallKolonner && kolonneNavn(k).compare(f->name, Qt::CaseInsensitive) != 0)
            ++k;
        if (k < kAntallKolonner)
            n.v[size_t(k)] = field->value();
        else
            n.ovrige.emplace_back(f->name, field->value());
    }
    // Must follow the loop, which reads its values from the record still open.
    t.cancel();
    return n;
}

} // namespace prisfil
