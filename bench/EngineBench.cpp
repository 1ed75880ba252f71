// Times the engine against the same work done with plain SQL through the
// databases' own C APIs, on the same data in the same process; see
// BenchOptions.h for the command line.
#include "BenchData.h"
#include "BenchOptions.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "CApiBase.h"
#include "CsvXmlBench.h"
#include "DataCache.h"
#include "EditorBench.h"
#include "EngineSetup.h"
#include "LoadBench.h"
#include "GrowthTable.h"
#include "HistoryBench.h"
#include "HtmlBench.h"
#include "ImportBench.h"
#include "MainWindowBench.h"
#include "ModuleBench.h"
#include "MysqlBench.h"
#include "RegisterBench.h"
#include "ScanBench.h"
#include "StartupBench.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/tabell/Tableuni.h"
#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "plain/PlainSource.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

void RunInnkjopCases(const bench::Run& run, TDataFiler& module); // InnkjopBench.cpp

namespace {

using namespace bench;

// Holds references to the run and the engine, so both must outlive it; runCases uses it as a
// temporary for that reason. The engine side finds its data by alias, the plain side by the table
// names that run hands out.
struct Bench {
    const Run& run;
    Engine& engine;
    QString alias;

    // The filter is set before the table opens, so the opening itself is done with the filter on.
    // A step that fails is printed with the table's last error, and the table is still returned,
    // so a caller gets an object and never null.
    std::unique_ptr<Table> open(const char* tableName, const QString& filter = {})
    {
        auto t = std::make_unique<Table>(engine);
        t->databaseName = alias;
        t->tableName = QString::fromLatin1(tableName);
        if (!filter.isEmpty() && (!t->setFilterText(filter) || !t->setFiltered(true)))
            std::fprintf(stderr, "filter %s: %s\n", qPrintable(filter), qPrintable(t->lastError()));
        if (!t->open())
            std::fprintf(stderr, "open %s: %s\n", tableName, qPrintable(t->lastError()));
        return t;
    }

    // A table opened as a grid shows it: the count and the first 50 records,
    // over all lines or those of one project that are not read yet.
    void opening(const char* caseName, const QString& filter, const QByteArray& where,
                 const std::vector<QByteArray>& params)
    {
        if (!run.wants(caseName))
            return;
        Base& base = run.base;
        // With an empty condition the clause is empty too, and the same two statements then cover
        // the whole table. That is how "open" and "filter" share this code.
        const QByteArray clause = where.isEmpty() ? QByteArray() : " WHERE " + where;
        // As a window opens a view: its first rows, and a count that stops
        // where the grid's first rows end.
        compare(run.name, caseName, [&] {
            // The table is made and opened inside the timed part, since the opening is what the
            // case measures.
            auto t = open("VAREUTAK", filter);
            // A filter may leave fewer than 50 records, so the end of the table stops the loop as
            // well.
            for (int i = 0; i < 50 && !t->eof(); ++i) {
                readAll(*t);
                t->next();
            }
            bool whole = true;
            sink = sink + double(t->countAtMost(256, &whole).value_or(0));
        }, [&] {
            // The inner select stops at 257, one more than the engine's limit of 256, which is
            // enough to tell "exactly 256" from "more". With 300 matching lines it counts 257;
            // with 40 it counts 40.
            base.run("SELECT COUNT(*) FROM (SELECT 1 FROM " + run.lines() + clause + " LIMIT 257) AS c", params);
            base.run("SELECT * FROM " + run.lines() + clause + " ORDER BY \"_rowkey\" LIMIT 50", params);
        }, run.overLines().constData());
    }

    // The cursor alone: open, filter, sums, walk, find, save, append.
    void runEngine()
    {
        Base& base = run.base;
        const char* name = run.name;
        const QByteArray lines = run.lines();
        const QString filter = QStringLiteral("PROSJEKTNR=1200 AND AVLEST=FALSE");
        // Placeholders and the false value are asked of the base, so that one statement text
        // serves both databases. The order here must match that of params: the project first, then
        // the flag.
        const QByteArray where = "\"PROSJEKTNR\" = " + base.placeholder(1) + " AND \"AVLEST\" = " + base.placeholder(2);
        const std::vector<QByteArray> params{"1200", base.falseText()};
        opening("open", {}, {}, {});
        opening("filter", filter, where, params);

        // One open table serves the four cases that follow, and their order matters. The sum takes
        // its filter off again, so the walk goes over all lines. Appending comes last because both
        // its sides add lines to the table that the earlier cases read.
        auto t = open("VAREUTAK");
        if (run.wants("filter_sum"))
            compare(name, "filter_sum", [&] {
                t->setFilterText(filter);
                t->setFiltered(true);
                const std::vector<double> s = t->sums({QStringLiteral("ANTALL"), QStringLiteral("TOTAL")});
                sink = sink + s[0] + s[1];
                // Left on, the filter would cut down the walk and move the record that the save
                // case picks.
                t->setFiltered(false);
            }, [&] {
                base.run("SELECT SUM(\"ANTALL\"), SUM(\"TOTAL\") FROM " + lines + " WHERE " + where, params);
            }, run.overLines().constData());

        if (run.wants("walk")) {
            // The memory figure is growth over this starting point. The peak starts out equal to
            // it, so the difference cannot fall below zero.
            const double before = rssMb();
            double peak = before;
            const double ours = medianMs([&] {
                t->first();
                qint64 n = 0;
                while (!t->eof()) {
                    readAll(*t);
                    t->next();
                    // True at each 65,536th record only: asking for the memory at each record
                    // would weigh on the time being measured. A walk over 100,000 lines asks once
                    // on the way, at record 65,536, and once more after the loop.
                    if ((++n & 0xffff) == 0)
                        peak = std::max(peak, rssMb());
                }
                peak = std::max(peak, rssMb());
            }, 3);
            const double plain = medianMs([&] { base.run("SELECT * FROM " + lines + " ORDER BY \"_rowkey\"", {}); }, 3);
            report(name, "walk", ours, plain, (run.overLines() + " view_mb=" + QByteArray::number(peak - before, 'f', 1)).constData());
        }

        if (run.wants("find")) {
            auto v = open("Varer");
            // Both sides step the same counter on, so neither starts again from the numbers the
            // other has just looked up. The stride of 7919 makes neighbouring lookups land far
            // apart, and the remainder keeps them within the items there are.
            int k = 0;
            compare(name, "find", [&] {
                for (int i = 0; i < 200; ++i) {
                    v->findKey({Value::text(benchdata::itemNumber((k += 7919) % benchdata::kItems))});
                    readAll(*v);
                }
            }, [&] {
                for (int i = 0; i < 200; ++i)
                    base.run("SELECT * FROM " + run.items() + " WHERE \"Varenr\" = " + base.placeholder(1),
                             {benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8()});
            }, "", 7, 200);
        }

        if (run.wants("save")) {
            t->first();
            t->moveBy(5000);
            // The key ties the two sides to one record: the engine edits the record it stands on,
            // and the plain update names that record by its row key.
            const qint64 key = t->bookmark().key;
            // Counts on through both sides' turns, so the value written differs from the one
            // before it: 1, 2 and so on to 49, then 0, then 1 again. A save that changes nothing
            // would not be the same work.
            int q = 0;
            compareInTurn(name, "save", {[] {}, [&] {
                for (int i = 0; i < 100; ++i) {
                    t->edit();
                    t->fieldByName(QStringLiteral("ANTALL"))->setAsFloat(++q % 50);
                    t->post();
                }
            }}, {[] {}, [&] {
                for (int i = 0; i < 100; ++i)
                    base.run("UPDATE " + lines + " SET \"ANTALL\" = " + base.placeholder(1) + " WHERE \"_rowkey\" = "
                                 + base.placeholder(2),
                             {QByteArray::number(++q % 50), QByteArray::number(key)});
            }}, "", 7, 100);
        }

        if (run.wants("append"))
            compareInTurn(name, "append", {[] {}, [&] {
                // Controls are off for the whole batch and on again within the timed part, so
                // whatever enableControls has to do is counted in the figure.
                t->disableControls();
                for (int i = 0; i < 1000; ++i) {
                    t->append();
                    t->fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("NY"));
                    t->fieldByName(QStringLiteral("ANTALL"))->setAsFloat(2);
                    t->fieldByName(QStringLiteral("SUM"))->setAsFloat(10);
                    t->fieldByName(QStringLiteral("PROSJEKTNR"))->setAsFloat(1);
                    t->post();
                }
                t->enableControls();
            }}, {[] {}, [&] {
                // One statement for each record, with the same four values as the engine's side
                // sets. Gathering them in a single insert would be different work from a thousand
                // posts.
                for (int i = 0; i < 1000; ++i)
                    base.run("INSERT INTO " + lines + " (\"VARENR\", \"ANTALL\", \"SUM\", \"PROSJEKTNR\") VALUES ("
                                 + base.placeholder(1) + ", " + base.placeholder(2) + ", " + base.placeholder(3) + ", "
                                 + base.placeholder(4) + ")",
                             {"NY", "2", "10", "1"});
            }}, " (1000 records)", 3, 1);
        t->close();
    }

    // The data module over the same data, and the windows over it.
    void runModule()
    {
        // Lives as long as this function. Cases that are not handed the module may still need it:
        // RunHtmlCases, for one, reaches its tables through DataFiler(). It therefore has to exist
        // before the first case starts.
        TDataFiler module(engine);
        // The alias must be in place before the tables open below, as it decides which database
        // they are looked for in.
        module.table(QStringLiteral("VareTable"))->databaseName = alias;
        module.table(QStringLiteral("VareRegister"))->databaseName = alias;
        OpenTable(*module.table(QStringLiteral("VareTable")));
        OpenTable(*module.table(QStringLiteral("VareRegister")));
        if (run.only.wantsGroup(run.name, "module"))
            RunBookingCase(run, module);
        if (run.only.wantsGroup(run.name, "register")) {
            RunRegisterCases(run);
            RunScanBookCase(run);
        }
        if (run.only.wantsGroup(run.name, "main"))
            RunMainWindowCases(run);
        // The "module" group comes in two parts, the booking case above and these, so its name is
        // tested twice.
        if (run.only.wantsGroup(run.name, "module"))
            RunFinnVareCases(run, module);
        if (run.only.wantsGroup(run.name, "history"))
            RunHistoryCases(run, module);
        if (run.only.wantsGroup(run.name, "editor"))
            RunEditorCases(run);
        if (run.only.wantsGroup(run.name, "csvxml"))
            RunCsvXmlCases(run);
        if (run.only.wantsGroup(run.name, "html"))
            RunHtmlCases(run);
        if (run.only.wantsGroup(run.name, "mysql"))
            RunMysqlCases(run);
        if (run.only.wantsGroup(run.name, "innkjop"))
            RunInnkjopCases(run, module);
        if (run.only.wantsGroup(run.name, "import"))
            RunImportCases(run, module);
    }

    void runAll()
    {
        if (run.only.wantsGroup(run.name, "engine"))
            runEngine();
        // The module is set up once if at least one of these groups is wanted, and runModule then
        // tests each group itself. Without the break, a selection of "html" and "mysql" would run
        // both groups twice. A group added to runModule has to be added to this list too, or
        // choosing it alone runs nothing.
        for (const char* group : {"module", "register", "main", "history", "editor", "csvxml", "html", "mysql", "import", "innkjop"})
            if (run.only.wantsGroup(run.name, group)) {
                runModule();
                break;
            }
    }
};

// The cases of one backend, with the plain Qt side's connection open on the
// same data; the start-up case last, in processes of its own.
bool runCases(const Run& run, Engine& engine, const QString& alias, const PlainSource& plain, const PgServer* server)
{
    QString err;
    if (!plain.open(run.qt, &err)) {
        std::fprintf(stderr, "%s: the plain Qt side cannot connect: %s\n", run.name, qPrintable(err));
        // Done on the failing path as well: the connection's name is the same for each size of a
        // backend, and the next size needs it free.
        QSqlDatabase::removeDatabase(run.qt);
        return false;
    }
    // The temporary Bench and the tables its cases opened are gone at the end of this statement,
    // before the plain connection is taken out of Qt's list.
    Bench{run, engine, alias}.runAll();
    QSqlDatabase::removeDatabase(run.qt);
    RunStartupCase(run, server);
    RunLoadCase(run, server);
    return true;
}

bool runSqlite(const Selection& only, qint64 lines, const QDir& dir)
{
    const QString folder = dir.filePath(QStringLiteral("sqlite-") + QString::number(lines));
    QString err;
    benchdata::Copy copy;
    if (!benchdata::SqliteCopy(lines, folder, &copy, &err)) {
        std::fprintf(stderr, "sqlite data: %s\n", qPrintable(err));
        return false;
    }
    std::fprintf(stderr, "%s\n", qPrintable(benchdata::Describe("sqlite", lines, copy)));
    // Stays false unless the cases were reached and went through. The block below ends the engine
    // and the plain base before the folder with their database file is removed.
    bool ok = false;
    {
        std::unique_ptr<Engine> engine = SqliteEngine(QDir(folder).filePath(QStringLiteral("ALIASER.INI")), &err);
        SqliteBase base;
        const QString file = QDir(folder).filePath(QStringLiteral("tabeller.sqlite"));
        if (engine && engine->backend()->addAlias(QStringLiteral("Bench"), folder, &err) && base.open(file)) {
            const Run run{"sqlite", base, "", only, lines, QStringLiteral("plain-sqlite")};
            // SQLite has no server, hence the null in the last place; the start-up and load cases
            // get it as it is.
            ok = runCases(run, *engine, QStringLiteral("Bench"), PlainSource{QStringLiteral("QSQLITE"), file, {}, {}, 0}, nullptr);
        } else if (!err.isEmpty()) {
            std::fprintf(stderr, "sqlite: %s\n", qPrintable(err));
        }
    }
    // Millions of lines are gigabytes: the copy goes as soon as it has served.
    QDir(folder).removeRecursively();
    return ok;
}

bool runPostgres(const Selection& only, qint64 lines, const PgServer& server)
{
    // The process number, as in uttak_bench_run_4711, keeps two benchmarks on one server out of
    // each other's database. Within one run the sizes use the same name in turn.
    const QString database = QStringLiteral("uttak_bench_run_") + QString::number(::getpid());
    QString err;
    benchdata::Copy copy;
    if (!benchdata::PostgresCopy(server, lines, database, &copy, &err)) {
        std::fprintf(stderr, "pg data: %s\n", qPrintable(err));
        return false;
    }
    std::fprintf(stderr, "%s\n", qPrintable(benchdata::Describe("pg", lines, copy)));
    // The block ends the engine and the plain base before the drop below, because PostgreSQL
    // refuses to drop a database that still has sessions.
    bool ok = false;
    {
        std::unique_ptr<Engine> engine = ServerEngine(server, database, &err);
        PgBase base;
        if (engine && base.open(server.conninfo(database))) {
            const Run run{"pg", base, "\"bench\".", only, lines, QStringLiteral("plain-pg")};
            ok = runCases(run, *engine, QStringLiteral("bench"),
                          PlainSource{QStringLiteral("QPSQL"), database, server.host, server.user, server.port}, &server);
        } else if (!err.isEmpty()) {
            std::fprintf(stderr, "pg: %s\n", qPrintable(err));
        }
    }
    // A database that cannot be dropped makes the run count as failed, even when its cases went
    // well, since it would stay behind on the server.
    if (!benchdata::DropPostgres(server, database, &err)) {
        std::fprintf(stderr, "pg: %s\n", qPrintable(err));
        return false;
    }
    return ok;
}

} // namespace

// Returns 0 when each run went well, 1 when a run failed or there is no temporary folder, and 2
// when the command line cannot be used.
int main(int argc, char** argv)
{
    // The window cases paint real windows, off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform plugin while this object is made, so the variable above has to be
    // set first.
    QApplication app(argc, argv);
    BenchOptions options;
    QString err;
    if (!ParseBenchOptions(app.arguments(), &options, &err)) {
        std::fprintf(stderr, "uttak-bench: %s\n%s", qPrintable(err), kBenchUsage);
        return 2;
    }
    Selection only(options.only);
    // The limit is put on before the check below, so that the check judges the selection as it
    // will be used.
    if (options.sizes)
        only.limitTo({QStringLiteral("engine"), QStringLiteral("module")});
    if (!only.valid() || !only.selectsAny()) {
        std::fprintf(stderr, "uttak-bench: --only %s: %s\n%s", qPrintable(options.only),
                     only.valid() ? "selects no case" : qPrintable(only.errorText()), kBenchUsage);
        return 2;
    }
    // The server's name is taken apart before any data is made: a mistyped one ends the program at
    // once and not after the SQLite runs.
    PgServer server;
    if (!options.pgServer.isEmpty() && !PgServer::parse(options.pgServer, options.pgUser, &server)) {
        std::fprintf(stderr, "uttak-bench: --pg %s: not database@host:port\n", qPrintable(options.pgServer));
        return 2;
    }
    // Nobody answers windows here: one that waits is reported and closed, never a hang.
    CloseWaitingWindows(500);
    // Holds both the settings and the SQLite copies, so it has to last until the end of main, when
    // its destructor removes what is left.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "uttak-bench: no temporary folder: %s\n", qPrintable(dir.errorString()));
        return 1;
    }
    // The data module reads its settings through the frame, in a folder of its own.
    qputenv("APPDATA", dir.path().toLocal8Bit());
    // Has to come after APPDATA is set, or the settings would be looked for in the folder of
    // whoever runs the benchmark.
    EnvironmentStartup({QStringLiteral("-autologon")});

    const std::vector<qint64> sizes =
        options.sizes ? std::vector<qint64>{100000, 1000000, 10000000} : std::vector<qint64>{benchdata::kLines};
    bool ok = true;
    for (qint64 lines : sizes) {
        SetLines(lines);
        // The run stands to the left of "&& ok" so that it is made even after an earlier one
        // failed. If 100,000 lines fail, 1,000,000 are still tried, and the exit code is 1 all the
        // same.
        if (only.wantsBackend("sqlite"))
            ok = runSqlite(only, lines, QDir(dir.path())) && ok;
    }
    if (!options.pgServer.isEmpty() && only.wantsBackend("pg"))
        for (qint64 lines : sizes) {
            // Set anew here, since the SQLite loop has left it at its last size.
            SetLines(lines);
            ok = runPostgres(only, lines, server) && ok;
        }
    if (options.sizes)
        PrintGrowthTable(Results(), sizes);
    EnvironmentShutdown();
    return ok ? 0 : 1;
}
