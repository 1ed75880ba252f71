/*
 * Looks a code up as an item number first and, only when no record has it, as the supplier's
 * number. The first step reads the shown table itself if that is browsing in item number order,
 * and otherwise a private cursor; the second step uses another private cursor. Both cursors are
 * made on the first call, kept between calls, and brought into line with the shown table before a
 * search. Several hits or an error end the search just as a single hit does.
 */
#include "items/SkanneOppslag.h"

#include "data/engine/Table.h"

struct SkanneOppslag::Felt {
    QString index; // empty: the register's own order, by "Varenr"
    QStringList fields;
    Table table;
    Felt(Engine& engine, QString indexName, QStringList indexFields)
        : index(std::move(indexName)), fields(std::move(indexFields)), table(engine)
    {
    }

    // Open on the shown table's database, with its selection.
    bool follow(const Table& shown, QString* err)
    {
        // Closing here sends a change of database through the open branch below, which also
        // selects the index again.
        if (table.isOpen() && table.databaseName != shown.databaseName)
            table.close();
        if (!table.isOpen()) {
            table.databaseName = shown.databaseName;
            table.tableName = shown.tableName;
            if (!table.open())
                return failed(err);
            // The supplier's number gets an index of its own on first use, as a
            // title click makes one; without it the search would run in another order.
            if (!index.isEmpty() && !table.setIndexName(index)
                && !(table.addIndex(index, fields) && table.setIndexName(index))) {
                failed(err);
                table.close();
                return false;
            }
        }
        // The filter is off while its text changes and then takes the shown table's own state, so
        // an unfiltered window gives an unfiltered search.
        if (table.filterText() != shown.filterText() || table.filtered() != shown.filtered()) {
            if (!table.setFiltered(false) || !table.setFilterText(shown.filterText())
                || !table.setFiltered(shown.filtered()))
                return failed(err);
        }
        return true;
    }
    // Answers false whatever happened, so a caller can store the error and return in one
    // statement; err must not be null.
    bool failed(QString* err) const
    {
        *err = table.lastError();
        return false;
    }
};

SkanneOppslag::SkanneOppslag(Engine& engine) : engine_(engine) {}

SkanneOppslag::~SkanneOppslag() = default;

SkanneOppslag::Treff SkanneOppslag::finn(Table& shown, const QString& kode)
{
    if (!varenr_) {
        varenr_ = std::make_unique<Felt>(engine_, QString(), QStringList{});
        levervarenr_ = std::make_unique<Felt>(engine_, QStringLiteral("LEVERVARENR"),
                                              QStringList{QStringLiteral("LeverVarenr")});
    }
    Treff treff;
    const QStringList order = shown.indexFields();
    const bool iVinduet = shown.state() == Table::State::Browse && !order.isEmpty()
                          && order.first().compare(QLatin1String("Varenr"), Qt::CaseInsensitive) == 0;
    if (iVinduet ? finnIVinduet(shown, kode, treff) : finnI(*varenr_, shown, kode, treff))
        return treff;
    // Set before the search, so it is also true when nothing is found or the read fails: test
    // utfall first.
    treff.levervarenr = true;
    finnI(*levervarenr_, shown, kode, treff);
    return treff;
}

namespace {

// What a search of one number in a table found; true when it decided.
bool avgjort(Table& t, const QString& kode, SkanneOppslag::Treff& treff)
{
    // No value is an error, 0 is no hit, 1 a sole hit and more than 1 several; only 0 lets the
    // caller go on.
    const std::optional<int> n = t.findSoleKey({Value::text(kode)});
    if (!n) {
        treff.utfall = SkanneOppslag::Utfall::Feil;
        treff.feil = t.lastError();
        return true;
    }
    if (*n == 0)
        return false;
    treff.utfall = *n > 1 ? SkanneOppslag::Utfall::Flere : SkanneOppslag::Utfall::Funnet;
    treff.key = *n == 1 ? t.bookmark().key : 0;
    return true;
}

} // namespace

bool SkanneOppslag::finnIVinduet(Table& shown, const QString& kode, Treff& treff)
{
    if (!avgjort(shown, kode, treff))
        return false;
    treff.framme = treff.utfall == Utfall::Funnet;
    return true;
}

bool SkanneOppslag::finnI(Felt& felt, const Table& shown, const QString& kode, Treff& treff)
{
    QString err;
    if (!felt.follow(shown, &err)) {
        treff.utfall = Utfall::Feil;
        treff.feil = err;
        return true;
    }
    return avgjort(felt.table, kode, treff);
}
