#include "MainWindowBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainWindows.h"
#include "WindowQueries.h"
#include "data/datafile.h"
#include "data/tabell/Tableuni.h"
#include "widgets/DbGrid.h"
#include "widgets/DbGridModel.h"
#include "withdrawal/Vareutak.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlDatabase>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

constexpr int kMarked = 10000;       // lines of the project that the bulk cases work on
const QString kProject = QStringLiteral("9999");

struct Case {
    const char* name;
    Base& base;
    QByteArray lines;
    QByteArray items;
    // Goes by the first letter of the run's name alone, so a run on another engine must not have a
    // name that starts with p.
    bool pg() const { return name[0] == 'p'; }
    QByteArray boolean(bool on) const { return pg() ? (on ? "t" : "f") : (on ? "1" : "0"); }
    QByteArray p(int n) const { return base.placeholder(n); }

    // Puts the table on the first line that matches the filter, but with the filter switched off
    // again: the bookmark carries the position over. The filter's text stays set, so only the
    // current line tells what a following button click starts from.
    void stand(Table& t, const QString& filter)
    {
        SetTableFilter(t, filter);
        t.first();
        const Table::Bookmark at = t.bookmark();
        t.setFiltered(false);
        t.gotoBookmark(at);
    }

    // Opening the main window over the lines: the window made and shown, the
    // first rows painted; against a plain table window made anew over the
    // same query, of the size of the window's grid.
    void firstPaint(const Run& run, Table& t)
    {
        QSize grid;
        const double ours = medianMs([&] {
            CloseTable(t);
            TVareVindu w;
            w.show();
            w.grab();
            grid = w.VareGrid->size();
        }, 5);
        int failed = 0;
        const double plain = PlainTableMs(QSqlDatabase::database(run.qt, false), LinesShown(run), grid,
                                          true, 5, &failed);
        const double sql = medianMs([&] {
            base.run("SELECT COUNT(*) FROM " + lines, {});
            base.run("SELECT * FROM " + lines + " ORDER BY \"_rowkey\" LIMIT 64", {});
        }, 5);
        if (failed > 0)
            std::fprintf(stderr, "%s.main_first_paint: the plain window's query failed\n", name);
        const QByteArray over = run.overLines();
        report(name, "main_first_paint", ours, plain,
               (over.chopped(1) + "; the count and first rows in plain SQL " + QByteArray::number(sql, 'f', 3) + " ms)")
                   .constData());
    }

    // Each filter button with its sums, from a line of project 1200, against
    // what the window shows of it in SQL: the sums with the count (the sums
    // read every line of the view anyway), and the view's last rows, where
    // the sums leave the list.
    void summer(TVareVindu& w, Table& t, const QByteArray& over)
    {
        stand(t, QStringLiteral("PROSJEKTNR=1200"));
        const Table::Bookmark line = t.bookmark();
        const LinjeTekster texts = CurrentLineTexts(t);
        const QByteArray date = t.fieldByName(QStringLiteral("DATO"))->asDateTime().toString(
            pg() ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
        const QByteArray project = texts.prosjekt.toUtf8(), varenr = texts.varenr.toUtf8();
        const std::pair<FilterKnapp, std::pair<QByteArray, std::vector<QByteArray>>> buttons[] = {
            {FilterKnapp::FilterAv, {"", {}}},
            {FilterKnapp::IkkeAvlest, {"\"PROSJEKTNR\" = " + p(1) + " AND \"AVLEST\" = " + p(2), {project, boolean(false)}}},
            {FilterKnapp::Avleste, {"\"PROSJEKTNR\" = " + p(1) + " AND \"AVLEST\" = " + p(2), {project, boolean(true)}}},
            {FilterKnapp::TilleggIkkeAvlest,
             {"\"PROSJEKTNR\" = " + p(1) + " AND \"TILLEGG\" = " + p(2) + " AND \"AVLEST\" = " + p(3),
              {project, boolean(true), boolean(false)}}},
            {FilterKnapp::TilleggAvlest,
             {"\"PROSJEKTNR\" = " + p(1) + " AND \"TILLEGG\" = " + p(2) + " AND \"AVLEST\" = " + p(3),
              {project, boolean(true), boolean(true)}}},
            {FilterKnapp::Prosjekt, {"\"PROSJEKTNR\" = " + p(1), {project}}},
            {FilterKnapp::Ordre, {"\"PROSJEKTNR\" = " + p(1) + " AND \"SYSTEMNR\" = " + p(2), {project, "0"}}},
            {FilterKnapp::Utstyr, {"\"UTSTYRNR\" = " + p(1), {"0"}}},
            {FilterKnapp::Avdeling, {"\"TIMETYPE2\" = " + p(1), {"0"}}},
            {FilterKnapp::Dato, {"\"DATO\" = " + p(1), {date}}},
            {FilterKnapp::Varenr, {"\"VARENR\" = " + p(1), {varenr}}},
            {FilterKnapp::UtenPris, {"\"VARENR\" = '' OR \"TOTAL\" = 0", {}}},
        };
        double ours = 0, plain = 0, worst = 0;
        const char* worstName = "";
        for (const auto& [button, sql] : buttons) {
            const double o = medianPreparedMs([&] {
                // Back on the line, with the last button's filter still set but switched off.
                t.setFiltered(false);
                t.gotoBookmark(line);
            }, [&] { w.FilterClick(button); }, 3);
            const QByteArray where = sql.first.isEmpty() ? QByteArray() : " WHERE " + sql.first;
            const double b = medianMs([&] {
                base.run("SELECT SUM(\"ANTALL\"), SUM(\"TOTAL\"), COUNT(*) FROM " + lines + where, sql.second);
                base.run("SELECT * FROM " + lines + where + " ORDER BY \"_rowkey\" DESC LIMIT 64", sql.second);
            }, 3);
            ours += o;
            plain += b;
            std::printf("  %s.summer.%s ours_ms=%.3f base_ms=%.3f ratio=%.2f\n", name, FilterKnappInfoOf(button).name, o, b, o / b);
            if (o / b > worst) {
                worst = o / b;
                worstName = FilterKnappInfoOf(button).name;
            }
        }
        w.FilterClick(FilterKnapp::FilterAv);
        report(name, "summer", ours, plain,
               qPrintable(QStringLiteral(" (the twelve buttons with their sums, %1; worst button %2 at %3)")
                              .arg(QString::fromUtf8(over.mid(2, over.size() - 3)), QString::fromLatin1(worstName))
                              .arg(worst, 0, 'f', 2)));
    }

    // Another connection's line reaching the window: from the commit of the
    // plain side's insert (a connection of its own) until the grid has its
    // row, over a project that held no line; the median and the slowest of
    // 20. The embedded engine asks its file every 500 ms while the window is active.
    void notifyLatency(Table& t)
    {
        TVareVindu w;
        w.show();
        w.activateWindow();
        ReopenTable(t);
        SetTableFilter(t, QStringLiteral("PROSJEKTNR=777777"));
        DbGridModel* grid = w.VareGrid->gridModel();
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            // Handles what is still pending from the last round, so that it does not disturb the
            // new count. Each round adds a line to the same project, so the wait compares with the
            // count just before the insert.
            QCoreApplication::processEvents();
            const int before = grid->rowCount();
            base.run("INSERT INTO " + lines + " (\"VARENR\", \"ANTALL\", \"SUM\", \"PROSJEKTNR\") VALUES ("
                         + p(1) + ", " + p(2) + ", " + p(3) + ", " + p(4) + ")",
                     {"NY", "1", "10", "777777"});
            // Starts when the insert has returned, so the time of the statement itself is not
            // counted.
            QElapsedTimer clock;
            clock.start();
            // Gives up after 5 seconds; such a round enters the list with at least 5,000 ms and
            // makes the result OVER.
            while (grid->rowCount() == before && clock.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
            // repaint() draws at once, so the time includes painting the grid.
            w.VareGrid->viewport()->repaint();
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        SetTableFilter(t, QString());
        std::sort(times.begin(), times.end());
        const double limit = pg() ? 200.0 : 600.0; // the embedded engine: one interval of its poll, and the reload
        // Of 20 sorted times, index 10 is the upper of the two middle ones. The verdict goes by
        // the slowest round, not by the median.
        std::printf("%s.notify_latency median_ms=%.1f max_ms=%.1f limit_ms=%.0f %s (commit to the grid's new row, 20 lines)\n",
                    name, times[times.size() / 2], times.back(), limit, times.back() < limit ? "ok" : "OVER");
        std::fflush(stdout);
    }

    // 10,000 lines of a filtered view marked as read, against one update of
    // the view's lines; the two take turns.
    void markAll(TVareVindu& w, Table& t)
    {
        auto unread = [&] {
            base.run("UPDATE " + lines + " SET \"AVLEST\" = " + p(1) + " WHERE \"PROSJEKTNR\" = " + p(2),
                     {boolean(false), kProject.toUtf8()});
        };
        int left = 0;
        compareInTurn(name, "mark_all", {[&] {
            unread();
            stand(t, QStringLiteral("PROSJEKTNR=") + kProject);
            w.FilterClick(FilterKnapp::IkkeAvlest);
        }, [&] {
            w.MerkAlleSomAvlest();
            left += t.isEmpty() ? 0 : 1;
        }}, {unread, [&] {
            base.run("UPDATE " + lines + " SET \"AVLEST\" = " + p(1) + " WHERE \"PROSJEKTNR\" = " + p(2) + " AND \"AVLEST\" = "
                         + p(3),
                     {boolean(true), kProject.toUtf8(), boolean(false)});
        }}, " (10,000 lines of a filtered view)", 3, 1);
        if (left > 0)
            std::fprintf(stderr, "%s.mark_all: %d runs left lines unread\n", name, left);
        w.FilterClick(FilterKnapp::FilterAv);
    }

    // The register's cost price on 10,000 lines priced otherwise, against one
    // update from the register; the two take turns.
    void costPrices(TVareVindu& w, Table& t)
    {
        auto unpriced = [&] {
            base.run("UPDATE " + lines + " SET \"SUM\" = 0, \"TOTAL\" = 0 WHERE \"PROSJEKTNR\" = " + p(1), {kProject.toUtf8()});
        };
        compareInTurn(name, "cost_prices", {[&] {
            unpriced();
            stand(t, QStringLiteral("PROSJEKTNR=") + kProject);
            w.FilterClick(FilterKnapp::Prosjekt);
            t.first();
        }, [&] { w.OppdaterKostPriser(); }}, {unpriced, [&] {
            base.run("UPDATE " + lines + " AS l SET \"SUM\" = v.\"Kostpris\", \"TOTAL\" = v.\"Kostpris\" * l.\"ANTALL\" FROM "
                         + items + " AS v WHERE v.\"Varenr\" = l.\"VARENR\" AND l.\"PROSJEKTNR\" = " + p(1),
                     {kProject.toUtf8()});
        }}, " (10,000 lines)", 3, 1);
        base.rows("SELECT COUNT(*) FROM " + lines + " WHERE \"PROSJEKTNR\" = " + p(1) + " AND \"SUM\" = 0", {kProject.toUtf8()},
                  [&](const Base::Row& r) {
                      if (r[0] != "0")
                          std::fprintf(stderr, "%s.cost_prices: %s lines left unpriced\n", name, r[0].constData());
                  });
        w.FilterClick(FilterKnapp::FilterAv);
    }
};

} // namespace

void RunMainWindowCases(const Run& run)
{
    Table& t = *DataFiler()->table(QStringLiteral("VareTable"));
    Case c{run.name, run.base, run.lines(), run.items()};
    if (run.wants("main_first_paint"))
        c.firstPaint(run, t);
    if (run.wants("notify_latency"))
        c.notifyLatency(t);
    // Returns before the lines are moved to another project, so a run without these cases leaves
    // their PROSJEKTNR as it was.
    if (!run.wants("summer") && !run.wants("mark_all") && !run.wants("cost_prices"))
        return;

    // The first 10,000 lines make one project of their own for the bulk cases.
    run.base.run("UPDATE " + run.lines() + " SET \"PROSJEKTNR\" = " + c.p(1) + " WHERE \"_rowkey\" <= " + c.p(2),
                 {kProject.toUtf8(), QByteArray::number(kMarked)});
    TVareVindu w;
    w.show();
    ReopenTable(t);
    // The button toggles: this click turns the sums on for summer, and the second one turns them
    // off again. Both come even when summer is not wanted, so the bulk cases start from the same
    // state.
    w.SumPanelKnapp->click();
    if (run.wants("summer"))
        c.summer(w, t, run.overLines());
    w.SumPanelKnapp->click(); // the bulk cases are timed without the sums
    if (run.wants("mark_all"))
        c.markAll(w, t);
    if (run.wants("cost_prices"))
        c.costPrices(w, t);
}
