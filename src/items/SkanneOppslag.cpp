/*
 * Finds the record for a scanned code, first by item number and then by the supplier's number.
 * finn keeps one Felt for each, made on first use, and finnI searches it after follow has matched
 * its database and filter to the shown table. The searches run on these tables, so the shown one
 * keeps its place. The index and selection must be right before findKey, which is why follow comes
 * first in every lookup.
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
        // A table open on another database is closed here and reopened below under the new name.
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
                // The error is copied before the table closes. Closing makes the next lookup start
                // over from open; left open, the table would pass the isOpen test and be searched
                // in the wrong order.
                failed(err);
                table.close();
                return false;
            }
        }
        // Compared first, so repeated scans under an unchanged selection leave the filter alone.
        if (table.filterText() != shown.filterText() || table.filtered() != shown.filtered()) {
            // Filtering is off while the text changes and then takes the shown table's setting, so
            // the new text is not applied halfway.
            if (!table.setFiltered(false) || !table.setFilterText(shown.filterText())
                || !table.setFiltered(shown.filtered()))
                return failed(err);
        }
        return true;
    }
    bool failed(QString* err) const
    {
        *err = table.lastError();
        return false;
    }
};

SkanneOppslag::SkanneOppslag(Engine& engine) : engine_(engine) {}

SkanneOppslag::~SkanneOppslag() = default;

SkanneOppslag::Treff SkanneOppslag::finn(const Table& shown, const QString& kode)
{
    // Both are made together, so testing one is enough.
    if (!varenr_) {
        varenr_ = std::make_unique<Felt>(engine_, QString(), QStringList{});
        levervarenr_ = std::make_unique<Felt>(engine_, QStringLiteral("LEVERVARENR"),
                                              QStringList{QStringLiteral("LeverVarenr")});
    }
    Treff treff;
    // True means settled, by a find or by an error; a failed read does not go on to the supplier's
    // number.
    if (finnI(*varenr_, shown, kode, treff))
        return treff;
    // Set before the second search, so it is true even if that finds nothing; utfall must be
    // looked at first.
    treff.levervarenr = true;
    finnI(*levervarenr_, shown, kode, treff);
    return treff;
}

bool SkanneOppslag::finnI(Felt& felt, const Table& shown, const QString& kode, Treff& treff)
{
    auto error = [&treff](const QString& why) {
        treff.utfall = Utfall::Feil;
        treff.feil = why;
        return true;
    };
    QString err;
    if (!felt.follow(shown, &err))
        return error(err);
    Table& t = felt.table;
    const Value wanted = Value::text(kode);
    if (!t.findKey({wanted})) {
        // findKey answers false both for "not there" and for a failed read; the outcome tells them
        // apart.
        if (t.lastOutcome() == Table::Outcome::Failed)
            return error(t.lastError());
        return false;
    }
    // Counts the records sharing the code: 1 gives Funnet, 3 gives Flere. The key below is then
    // that of the record findKey reached, which relies on the count leaving the cursor there.
    const qint64 same = t.countByFirstKey(wanted, false);
    if (t.lastOutcome() == Table::Outcome::Failed)
        return error(t.lastError());
    treff.utfall = same > 1 ? Utfall::Flere : Utfall::Funnet;
    treff.key = t.bookmark().key;
    return true;
}
