#include "data/Lagerbeholdning.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/LagerbevegelseTabell.h"

namespace lagerbevegelse {

std::optional<Utsnitt> UtsnittAv(Table& items, const QString& varenr, const QDate& fra, const QDate& til, QString* error)
{
    // The item's oldest row has the highest key (the history counts its keys
    // down), found at the end of the item's index entries. Each row holds the
    // stock after its change: the newest one before a day ends tells the
    // stock then, found from the newest end of the item's entries without
    // adding any up; a day before the oldest change has none yet, and one
    // with no row before its end has the stock the history started from.
    // Ordered by the item number too, which the range keeps, no plan walks the
    // table's own key from an end instead, as one made for a common item
    // would; planned for the item, as a plan kept for any item could gather
    // and sort all the rows of one that has most of them.
    const QString history = items.sqlNameOf(kTabell);
    const QString stockAtEnd = QStringLiteral("CASE WHEN e.\"Tid\" < ? THEN (SELECT COALESCE(\"Beholdning\", 0) FROM ") + history
                               + QStringLiteral(" WHERE \"Varenr\" >= ? AND \"Varenr\" <= ? AND \"Tid\" < ?"
                                                " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 1) END");
    std::vector<Value> params;
    const auto stockAt = [&](const QDate& dag) {
        if (!dag.isValid())
            return QStringLiteral("NULL");
        const Value end = Value::dateTime(QDateTime(dag.addDays(1), QTime(0, 0)));
        params.insert(params.end(), {end, Value::text(varenr), Value::text(varenr), end});
        return stockAtEnd;
    };
    QString sql = QStringLiteral("SELECT e.\"Tid\", e.\"Beholdning\" - e.\"Endring\", ");
    sql += stockAt(fra.isValid() ? fra.addDays(-1) : QDate());
    sql += QStringLiteral(", ") + stockAt(til);
    sql += QStringLiteral(" FROM (SELECT \"Tid\", \"Beholdning\", \"Endring\" FROM ") + history
           + QStringLiteral(" WHERE \"Varenr\" >= ? AND \"Varenr\" <= ? ORDER BY \"Varenr\" DESC, \"_rowkey\" DESC LIMIT 1) e");
    params.insert(params.end(), {Value::text(varenr), Value::text(varenr)});
    Utsnitt u;
    if (!items.connection()->queryPlannedForValues(sql, params, [&](const RowReader& r) {
            u.forste = SqlConnection::read(r, 0, ColumnKind::DateTime).toDateTime().date();
            const double foer = r.isNull(1) ? 0 : r.real(1);
            u.foer.inngaaende = u.slutt.inngaaende = foer;
            u.foer.endringer = r.isNull(2) ? 0 : r.real(2) - foer;
            u.slutt.endringer = r.isNull(3) ? 0 : r.real(3) - foer;
            return false;
        }, error))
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
