#include "HistoryBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainBooking.h"
#include "PlainWindows.h"
#include "data/datafile.h"
#include "data/engine/SqlConnection.h"
#include "data/tabell/Tableuni.h"
#include "items/Lagerbevegelser.h"
#include "widgets/DbGrid.h"

#include <QSqlDatabase>
#include <cstdio>

using namespace bench;

namespace {

constexpr int kChanges = 100000;

bool exec(Table& items, const QString& sql, const std::vector<Value>& params = {})
{
    QString err;
    if (items.connection()->exec(sql, params, &err))
        return true;
    std::fprintf(stderr, "history: %s\n", qPrintable(err));
    return false;
}

// The bookings of the book case, on items of their own.
void book(TDataFiler& module, int& k, int bookings = 100)
{
    for (int i = 0; i < bookings; ++i) {
        module.FinnVareNr(benchdata::itemNumber((k += 7919) % benchdata::kItems));
        module.BokfoerUttak(1);
    }
}

// The history as a register made before it has it: no trigger, no causes told.
bool historyOff(const Run& run, Table& items)
{
    items.beforeWrite = nullptr;
    items.afterWrite = nullptr;
    const QString varer = items.sqlNameOf(QStringLiteral("Varer"));
    if (run.pg())
        return exec(items, QStringLiteral("DROP TRIGGER \"Varer$lagerbevegelse\" ON ") + varer);
    for (const char* t : {"_ny", "_endret", "_slettet"})
        if (!exec(items, QStringLiteral("DROP TRIGGER \"Varer$lagerbevegelse") + QLatin1String(t) + QLatin1Char('"')))
            return false;
    return true;
}

// One item's history grown by kChanges changes, a minute apart, the newest last.
bool growHistory(const Run& run, Table& items, const QString& nr)
{
    const QString history = items.sqlNameOf(QStringLiteral("Lagerbevegelser"));
    // The history's order is the order its changes were made in: the item's
    // opening row comes before the changes made up here.
    if (!exec(items, QStringLiteral("UPDATE ") + history + QStringLiteral(" SET \"Tid\" = ? WHERE \"Varenr\" = ?"),
              {Value::dateTime(QDateTime(QDate(2019, 12, 31), QTime(12, 0))), Value::text(nr)}))
        return false;
    const QString columns = QStringLiteral(" (\"_rowkey\", \"Tid\", \"Varenr\", \"Register\", \"Aarsak\", \"Endring\","
                                           " \"Beholdning\", \"Bruker\", \"Linje\") ");
    // On the server, then the statistics that its autovacuum would make after so many rows.
    if (run.pg())
        return exec(items, QStringLiteral("INSERT INTO ") + history + columns
                               + QStringLiteral("SELECT -nextval(pg_get_serial_sequence(?, '_rowkey')), timestamp '2020-01-01'"
                                                " + i * interval '1 minute', ?, 'bench', 'uttak', -1, ? - i, 'BENCH', NULL"
                                                " FROM (SELECT i FROM generate_series(1, ?) i ORDER BY i) s"),
                    {Value::text(history), Value::text(nr), Value::integer(kChanges), Value::integer(kChanges)})
               && exec(items, QStringLiteral("ANALYZE ") + history);
    return exec(items, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO ")
                           + history + columns
                           + QStringLiteral("SELECT m - i, strftime('%Y-%m-%dT%H:%M:%f', '2020-01-01', '+' || i || ' minutes'), ?,"
                                            " 'bench', 'uttak', -1, ? - i, 'BENCH', NULL FROM n,"
                                            " (SELECT COALESCE(MIN(\"_rowkey\"), 0) AS m FROM ")
                           + history + QStringLiteral(")"),
                {Value::integer(kChanges), Value::text(nr), Value::integer(kChanges)});
}

} // namespace

void RunHistoryCases(const Run& run, TDataFiler& module)
{
    Table& items = *module.table(QStringLiteral("VareRegister"));
    if (run.wants("history_open")) {
        const QString nr = benchdata::itemNumber(benchdata::kItems / 3);
        if (growHistory(run, items, nr) && module.FinnVareNr(nr)) {
            int shownRows = 0;
            const double ours = medianMs([&] {
                TLagerbevegelser w(items);
                w.resize(760, 520);
                w.show();
                w.grab();
                shownRows = w.Grid->model()->rowCount();
            });
            int failed = 0;
            const QByteArray history = run.table("Lagerbevegelser");
            const double plain = PlainTableMs(
                QSqlDatabase::database(run.qt, false),
                {{}, QStringLiteral("SELECT \"_rowkey\", \"Tid\", \"Varenr\", \"Aarsak\", \"Endring\", \"Beholdning\", \"Bruker\","
                               " \"Linje\", \"Register\" FROM %1 WHERE \"Varenr\" = '%2' ORDER BY \"_rowkey\" LIMIT 256")
                    .arg(QString::fromUtf8(history), nr)},
                QSize(760, 420), true, 7, &failed);
            if (failed > 0)
                std::fprintf(stderr, "%s.history_open: %d plain runs failed\n", run.name, failed);
            report(run.name, "history_open", ours, plain,
                   qPrintable(QStringLiteral(" (%1 changes of one item, %2 rows in the grid; target 50 ms)")
                                  .arg(kChanges + 1)
                                  .arg(shownRows)));
        }
    }
    if (run.wants("book_with_history")) {
        int k = 17;
        // The history comes back each time the register opens. A side's first
        // booking after the change of set-up (statements made anew) is not timed.
        const auto warm = [&] { book(module, k, 1); };
        const auto historyOn = [&] {
            if (!OpenTable(items))
                std::fprintf(stderr, "history: the register did not open again\n");
            warm();
        };
        const auto withoutHistory = [&] {
            if (!historyOff(run, items))
                std::fprintf(stderr, "history: could not be turned off\n");
            warm();
        };
        compareInTurn(run.name, "book_with_history", {historyOn, [&] { book(module, k); }},
                      {withoutHistory, [&] { book(module, k); }}, " (with the history against without it; target 1.2)", 9,
                      100);
        // What the database itself asks for the history: the same turns with
        // plain bookings, the cause told with the least a client can send.
        const auto plain = [&](bool tellCause, int bookings) {
            for (int i = 0; i < bookings; ++i)
                PlainBooking(run, benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8(), tellCause);
        };
        compareInTurn(run.name, "book_with_history_plain",
                      {[&] { OpenTable(items); plain(true, 1); }, [&] { plain(true, 100); }},
                      {[&] { historyOff(run, items); plain(false, 1); }, [&] { plain(false, 100); }},
                      " (plain SQL: the same booking with the history against without it)", 9, 100);
        OpenTable(items);
    }
}
