#include "data/Lagerbeholdning.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/LagerbevegelseTabell.h"

namespace lagerbevegelse {

std::optional<Beholdning> BeholdningPer(Table& items, const QString& varenr, const QDate& dag, QString* error)
{
    SqlConnection& c = *items.connection();
    const QString history = items.sqlNameOf(kTabell);
    Beholdning b;
    Value sum;
    // The oldest row has the highest key: the history counts its keys down.
    if (!c.query(QStringLiteral("SELECT \"Beholdning\" - \"Endring\" FROM ") + history
                     + QStringLiteral(" WHERE \"Varenr\" = ? ORDER BY \"_rowkey\" DESC LIMIT 1"),
                 {Value::text(varenr)}, [&](const RowReader& r) { b.inngaaende = r.real(0); return false; }, error)
        || !c.queryValue(QStringLiteral("SELECT COALESCE(SUM(\"Endring\"), 0) FROM ") + history
                             + QStringLiteral(" WHERE \"Varenr\" = ? AND \"Tid\" < ?"),
                         {Value::text(varenr), Value::dateTime(QDateTime(dag.addDays(1), QTime(0, 0)))}, &sum, error))
        return std::nullopt;
    b.endringer = sum.toFloat();
    return b;
}

std::optional<QDate> ForsteDag(Table& items, const QString& varenr, QString* error)
{
    QDate first;
    if (!items.connection()->query(QStringLiteral("SELECT MIN(\"Tid\") FROM ") + items.sqlNameOf(kTabell)
                                       + QStringLiteral(" WHERE \"Varenr\" = ?"),
                                   {Value::text(varenr)}, [&](const RowReader& r) {
                                       first = SqlConnection::read(r, 0, ColumnKind::DateTime).toDateTime().date();
                                       return false;
                                   }, error))
        return std::nullopt;
    return first;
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
