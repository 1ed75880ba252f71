#include "data/Lagerbeholdning.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/LagerbevegelseTabell.h"

namespace lagerbevegelse {

namespace {

// The item's oldest row: the history counts its keys down, so it has the highest key.
struct Eldste {
    bool finnes = false;
    QDate dag;
    double foer = 0; // the stock before it
};

std::optional<Eldste> eldsteRad(Table& items, const QString& varenr, QString* error)
{
    Eldste e;
    // The highest key among the item's index entries: a server that expects
    // the item to be common would else walk the table's own key from its end.
    const QString history = items.sqlNameOf(kTabell);
    if (!items.connection()->query(QStringLiteral("SELECT \"Tid\", \"Beholdning\" - \"Endring\" FROM ") + history
                                       + QStringLiteral(" WHERE \"_rowkey\" = (SELECT MAX(\"_rowkey\") FROM ") + history
                                       + QStringLiteral(" WHERE \"Varenr\" = ?)"),
                                   {Value::text(varenr)}, [&](const RowReader& r) {
                                       e.finnes = true;
                                       e.dag = SqlConnection::read(r, 0, ColumnKind::DateTime).toDateTime().date();
                                       e.foer = r.isNull(1) ? 0 : r.real(1);
                                       return false;
                                   }, error))
        return std::nullopt;
    return e;
}

} // namespace

std::optional<Beholdning> BeholdningPer(Table& items, const QString& varenr, const QDate& dag, QString* error)
{
    const std::optional<Eldste> eldste = eldsteRad(items, varenr, error);
    if (!eldste)
        return std::nullopt;
    Beholdning b;
    b.inngaaende = eldste->foer;
    if (!eldste->finnes || dag < eldste->dag)
        return b;
    // Each row holds the stock after its change: the newest one before the
    // day ends tells the stock then, found from the newest end of the item's
    // rows without adding any up (planned for the item: a plan kept for any
    // item could gather and sort all the rows of one that has most of them).
    double etter = b.inngaaende;
    if (!items.connection()->queryPlannedForValues(QStringLiteral("SELECT \"Beholdning\" FROM ") + items.sqlNameOf(kTabell)
                                       + QStringLiteral(" WHERE \"Varenr\" = ? AND \"Tid\" < ? ORDER BY \"_rowkey\" LIMIT 1"),
                                   {Value::text(varenr), Value::dateTime(QDateTime(dag.addDays(1), QTime(0, 0)))},
                                   [&](const RowReader& r) {
                                       etter = r.isNull(0) ? 0 : r.real(0);
                                       return false;
                                   }, error))
        return std::nullopt;
    b.endringer = etter - b.inngaaende;
    return b;
}

std::optional<QDate> ForsteDag(Table& items, const QString& varenr, QString* error)
{
    const std::optional<Eldste> eldste = eldsteRad(items, varenr, error);
    if (!eldste)
        return std::nullopt;
    return eldste->finnes ? eldste->dag : QDate();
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
