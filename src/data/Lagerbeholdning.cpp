#include "data/Lagerbeholdning.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/LagerbevegelseTabell.h"

namespace lagerbevegelse {

std::optional<Utsnitt> UtsnittAv(Table& items, const QString& varenr, const QDate& fra, const QDate& til, QString* error)
{
    // The item's oldest row has the highest key (the history counts its keys
    // down), found at the end of the item's index entries. The order by the
    // item number too, which the range keeps, lets no plan walk the table's
    // own key from its end instead, as one planned for a common item would.
    const QString history = items.sqlNameOf(kTabell);
    bool finnes = false;
    Utsnitt u;
    if (!items.connection()->query(QStringLiteral("SELECT \"Tid\", \"Beholdning\" - \"Endring\" FROM ") + history
                                       + QStringLiteral(" WHERE \"Varenr\" >= ? AND \"Varenr\" <= ?"
                                                        " ORDER BY \"Varenr\" DESC, \"_rowkey\" DESC LIMIT 1"),
                                   {Value::text(varenr), Value::text(varenr)}, [&](const RowReader& r) {
                                       finnes = true;
                                       u.forste = SqlConnection::read(r, 0, ColumnKind::DateTime).toDateTime().date();
                                       u.foer.inngaaende = r.isNull(1) ? 0 : r.real(1);
                                       return false;
                                   }, error))
        return std::nullopt;
    u.slutt.inngaaende = u.foer.inngaaende;
    // Each row holds the stock after its change: the newest one before a day
    // ends tells the stock then, found from the newest end of the item's index
    // entries without adding any up (planned for the item: a plan kept for
    // any item could gather and sort all the rows of one that has most of
    // them; ordered by the item number too, as above). A day before the oldest
    // change has none yet; both days are read together.
    struct Dag {
        QDate dag;
        Beholdning* b;
    };
    std::vector<Dag> dager;
    for (const Dag& d : {Dag{fra.isValid() ? fra.addDays(-1) : QDate(), &u.foer}, Dag{til, &u.slutt}})
        if (finnes && d.dag.isValid() && d.dag >= u.forste)
            dager.push_back(d);
    if (dager.empty())
        return u;
    QStringList columns;
    std::vector<Value> params;
    for (const Dag& d : dager) {
        columns << QStringLiteral("(SELECT COALESCE(\"Beholdning\", 0) FROM ") + history
                       + QStringLiteral(" WHERE \"Varenr\" >= ? AND \"Varenr\" <= ? AND \"Tid\" < ?"
                                        " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 1)");
        params.insert(params.end(),
                      {Value::text(varenr), Value::text(varenr), Value::dateTime(QDateTime(d.dag.addDays(1), QTime(0, 0)))});
    }
    // A day with no row before its end has the stock the history started from.
    if (!items.connection()->queryPlannedForValues(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")), params,
                                                   [&](const RowReader& r) {
                                                       for (int i = 0; i < int(dager.size()); ++i)
                                                           if (!r.isNull(i))
                                                               dager[size_t(i)].b->endringer = r.real(i) - u.foer.inngaaende;
                                                       return false;
                                                   },
                                                   error))
        return std::nullopt;
    return u;
}

std::optional<std::vector<Avvik>> KontrollerLagerbeholdning(Table& items, QString* error)
{
    std::vector<Avvik> found;
    // A sum of many changes may differ from the stock in its last digits.
    const bool ok = items.connection()->query(
        QStringLiteral("SELECT v.\"Varenr\", v.\"Tekst\", COALESCE(v.\"PaaLager\", 0), COALESCE(h.s, 0) FROM ")
            + items.sqlNameOf(kVarer) + QStringLiteral(" v LEFT JOIN (SELECT \"Varenr\", SUM(\"Endring\") AS s FROM ")
            + items.sqlNameOf(kTabell)
            + QStringLiteral(" GROUP BY \"Varenr\") h ON h.\"Varenr\" = v.\"Varenr\""
                             " WHERE ABS(COALESCE(v.\"PaaLager\", 0) - COALESCE(h.s, 0)) > 0.000001 * (1 + ABS(COALESCE(v.\"PaaLager\", 0)))"
                             " ORDER BY v.\"Varenr\", v.\"_rowkey\""),
        {}, [&](const RowReader& r) {
            found.push_back({r.text(0), r.text(1), r.real(2), r.real(3)});
            return true;
        },
        error);
    if (!ok)
        return std::nullopt;
    return found;
}

} // namespace lagerbevegelse
