// Times the engine against the same work done with plain SQL through the
// databases' own C APIs, on the same data in the same process.
//   uttak-bench [--pg database@host:port [--pg-user name]] [--mysql database@host:port [--mysql-user name]
//               [--mysql-password secret]] [--only engine|module|register|main|editor|csvxml|html|mysql]
#include "BenchData.h"
#include "BenchSupport.h"
#include "CsvXmlBench.h"
#include "EditorBench.h"
#include "HtmlBench.h"
#include "MainWindowBench.h"
#include "MysqlBench.h"
#include "app/core/IniDocument.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/datafile.h"
#include "items/Velgvare.h"
#include "widgets/DbGrid.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/Tableuni.h"
#include "data/schema/Schema.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace bench;

struct SqliteBase : Base {
    sqlite3* db = nullptr;
    std::map<QByteArray, sqlite3_stmt*> cache;
    ~SqliteBase() override
    {
        for (auto& [k, s] : cache)
            sqlite3_finalize(s);
        sqlite3_close(db);
    }
    bool failed(const QByteArray& sql) const
    {
        std::fprintf(stderr, "sqlite: %s\n  in %s\n", sqlite3_errmsg(db), sql.constData());
        return false;
    }
    // Steps through the rows of the statement, handing each to take.
    template <class Take>
    bool each(const QByteArray& sql, const std::vector<QByteArray>& params, Take take)
    {
        auto it = cache.find(sql);
        if (it == cache.end()) {
            sqlite3_stmt* made = nullptr;
            if (sqlite3_prepare_v2(db, sql.constData(), -1, &made, nullptr) != SQLITE_OK)
                return failed(sql);
            it = cache.emplace(sql, made).first;
        }
        sqlite3_stmt* s = it->second;
        for (size_t i = 0; i < params.size(); ++i)
            if (sqlite3_bind_text(s, int(i) + 1, params[i].constData(), int(params[i].size()), SQLITE_STATIC) != SQLITE_OK)
                return failed(sql);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            take(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE || failed(sql);
    }
    bool run(const QByteArray& sql, const std::vector<QByteArray>& params) override
    {
        return each(sql, params, [](sqlite3_stmt* s) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    sink = sink + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))).size();
                else
                    sink = sink + sqlite3_column_double(s, c);
            }
        });
    }
    bool rows(const QByteArray& sql, const std::vector<QByteArray>& params,
              const std::function<void(const Row&)>& take) override
    {
        Row row;
        return each(sql, params, [&](sqlite3_stmt* s) {
            row.resize(size_t(sqlite3_column_count(s)));
            for (int c = 0; c < int(row.size()); ++c)
                row[size_t(c)] = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
            take(row);
        });
    }
    QByteArray placeholder(int) const override { return "?"; }
    QByteArray falseText() const override { return "0"; }
    QByteArray beginText() const override { return "BEGIN IMMEDIATE"; }
};

struct PgBase : Base {
    PGconn* conn = nullptr;
    std::map<QByteArray, QByteArray> prepared;
    ~PgBase() override { PQfinish(conn); }
    bool failed(const QByteArray& sql) const
    {
        std::fprintf(stderr, "pg: %s  in %s\n", PQerrorMessage(conn), sql.constData());
        return false;
    }
    // Reads the results of the statement row by row, handing each to take.
    template <class Take>
    bool each(const QByteArray& sql, const std::vector<QByteArray>& params, Take take)
    {
        auto it = prepared.find(sql);
        if (it == prepared.end()) {
            const QByteArray name = "b" + QByteArray::number(int(prepared.size()) + 1);
            PGresult* r = PQprepare(conn, name.constData(), sql.constData(), int(params.size()), nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                return failed(sql);
            it = prepared.emplace(sql, name).first;
        }
        std::vector<const char*> values;
        for (const QByteArray& p : params)
            values.push_back(p.constData());
        if (!PQsendQueryPrepared(conn, it->second.constData(), int(values.size()), values.data(), nullptr, nullptr, 0))
            return failed(sql);
        PQsetSingleRowMode(conn);
        bool ok = true;
        while (PGresult* r = PQgetResult(conn)) {
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                for (int row = 0; row < PQntuples(r); ++row)
                    take(r, row);
            } else if (status != PGRES_COMMAND_OK) {
                ok = failed(sql);
            }
            PQclear(r);
        }
        return ok;
    }
    bool run(const QByteArray& sql, const std::vector<QByteArray>& params) override
    {
        return each(sql, params, [](PGresult* r, int row) {
            for (int c = 0; c < PQnfields(r); ++c)
                sink = sink + QString::fromUtf8(PQgetvalue(r, row, c)).size();
        });
    }
    bool rows(const QByteArray& sql, const std::vector<QByteArray>& params,
              const std::function<void(const Row&)>& take) override
    {
        Row out;
        return each(sql, params, [&](PGresult* r, int row) {
            out.resize(size_t(PQnfields(r)));
            for (int c = 0; c < int(out.size()); ++c)
                out[size_t(c)] = QByteArray(PQgetvalue(r, row, c), PQgetlength(r, row, c));
            take(out);
        });
    }
    QByteArray placeholder(int n) const override { return "$" + QByteArray::number(n); }
    QByteArray falseText() const override { return "f"; }
    QByteArray beginText() const override { return "BEGIN"; }
};

struct Bench {
    const char* name;
    Engine& engine;
    QString alias;
    Base& base;
    QByteArray table; // qualified SQL name prefix for the base ("" or "schema".)
    QString only;     // one group of cases, or all when empty
    QByteArray placeholder(int n) const { return base.placeholder(n); }
    bool wants(const char* group) const { return only.isEmpty() || only == QLatin1String(group); }

    std::unique_ptr<Table> open(const char* tableName)
    {
        auto t = std::make_unique<Table>(engine);
        t->databaseName = alias;
        t->tableName = QString::fromLatin1(tableName);
        if (!t->open())
            std::fprintf(stderr, "open %s: %s\n", tableName, qPrintable(t->lastError()));
        return t;
    }

    void runAll()
    {
        const QByteArray lines = table + "\"VAREUTAK\"";
        const QByteArray items = table + "\"Varer\"";
        if (wants("engine"))
            runEngine(lines, items);
        runModule(lines, items);
    }

    // The cursor alone: open, filter with sums, walk, find, save, append.
    void runEngine(const QByteArray& lines, const QByteArray& items)
    {
        report(name, "open", medianMs([&] {
            auto t = open("VAREUTAK");
            for (int i = 0; i < 50 && !t->eof(); ++i) {
                readAll(*t);
                t->next();
            }
            sink = sink + double(t->recordCount());
        }), medianMs([&] {
            base.run("SELECT COUNT(*) FROM " + lines, {});
            base.run("SELECT * FROM " + lines + " ORDER BY \"_rowkey\" LIMIT 50", {});
        }));

        auto t = open("VAREUTAK");
        const QString filter = QStringLiteral("PROSJEKTNR=1200 AND AVLEST=FALSE");
        report(name, "filter_sum", medianMs([&] {
            t->setFilterText(filter);
            t->setFiltered(true);
            const std::vector<double> s = t->sums({QStringLiteral("ANTALL"), QStringLiteral("TOTAL")});
            sink = sink + s[0] + s[1];
            t->setFiltered(false);
        }), medianMs([&] {
            base.run("SELECT SUM(\"ANTALL\"), SUM(\"TOTAL\") FROM " + lines + " WHERE \"PROSJEKTNR\" = " + placeholder(1)
                         + " AND \"AVLEST\" = " + placeholder(2),
                     {"1200", base.falseText()});
        }));

        const double before = rssMb();
        double peak = before;
        report(name, "walk", medianMs([&] {
            t->first();
            qint64 n = 0;
            while (!t->eof()) {
                readAll(*t);
                t->next();
                if ((++n & 0xffff) == 0)
                    peak = std::max(peak, rssMb());
            }
            peak = std::max(peak, rssMb());
        }, 3), medianMs([&] { base.run("SELECT * FROM " + lines + " ORDER BY \"_rowkey\"", {}); }, 3),
               qPrintable(QStringLiteral(" view_mb=%1").arg(peak - before, 0, 'f', 1)));

        auto v = open("Varer");
        int k = 0;
        report(name, "find", medianMs([&] {
            for (int i = 0; i < 200; ++i) {
                v->findKey({Value::text(benchdata::itemNumber((k += 7919) % benchdata::kItems))});
                readAll(*v);
            }
        }) / 200, medianMs([&] {
            for (int i = 0; i < 200; ++i)
                base.run("SELECT * FROM " + items + " WHERE \"Varenr\" = " + placeholder(1),
                         {benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8()});
        }) / 200);

        t->first();
        t->moveBy(5000);
        const qint64 key = t->bookmark().key;
        int q = 0;
        report(name, "save", medianMs([&] {
            for (int i = 0; i < 100; ++i) {
                t->edit();
                t->fieldByName(QStringLiteral("ANTALL"))->setAsFloat(++q % 50);
                t->post();
            }
        }) / 100, medianMs([&] {
            for (int i = 0; i < 100; ++i)
                base.run("UPDATE " + lines + " SET \"ANTALL\" = " + placeholder(1) + " WHERE \"_rowkey\" = " + placeholder(2),
                         {QByteArray::number(++q % 50), QByteArray::number(key)});
        }) / 100);

        report(name, "append", medianMs([&] {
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
        }, 3), medianMs([&] {
            for (int i = 0; i < 1000; ++i)
                base.run("INSERT INTO " + lines + " (\"VARENR\", \"ANTALL\", \"SUM\", \"PROSJEKTNR\") VALUES ("
                             + placeholder(1) + ", " + placeholder(2) + ", " + placeholder(3) + ", " + placeholder(4) + ")",
                         {"NY", "2", "10", "1"});
        }, 3), " (1000 records)");
        t->close();
        v->close();
    }

    // The item register window over the 100,000 items: opening with its first
    // rows painted, a text walk that only the last item matches, and the selections.
    void runRegister(const QByteArray& items)
    {
        const QByteArray last = benchdata::itemNumber(benchdata::kItems - 1).toUtf8();
        base.run("UPDATE " + items + " SET \"Interntekst\" = 'unik hylle' WHERE \"Varenr\" = " + placeholder(1), {last});
        TVareUttakForm form;
        Table& t = *DataFiler()->table(QStringLiteral("VareRegister"));
        report(name, "register_open", medianMs([&] {
            CloseTable(t);
            form.show();
            form.grab(); // the first rows, painted
            form.hide();
        }), medianMs([&] {
            base.run("SELECT COUNT(*) FROM " + items, {});
            base.run("SELECT * FROM " + items + " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 64", {});
        }), " (100,000 items)");

        SetIndex(t, QStringLiteral("VARENR"));
        const QByteArray find = QByteArray(name) == "pg" ? "strpos" : "instr";
        report(name, "register_search", medianMs([&] {
            form.LetITekst(QStringLiteral("UNIK HYLLE"), false);
            if (t.fieldByName(QStringLiteral("Varenr"))->asString() != QString::fromUtf8(last))
                std::fprintf(stderr, "register_search: wrong item\n");
        }, 3), medianMs([&] {
            base.run("SELECT * FROM " + items + " WHERE " + find + "(upper(\"Varenr\"), " + placeholder(1) + ") > 0 OR "
                         + find + "(upper(\"Tekst\"), " + placeholder(2) + ") > 0 OR " + find
                         + "(upper(\"Interntekst\"), " + placeholder(3) + ") > 0 ORDER BY \"Varenr\", \"_rowkey\" LIMIT 1",
                     {"UNIK HYLLE", "UNIK HYLLE", "UNIK HYLLE"});
        }, 3), " (100,000 items, only the last matches)");

        // Each selection as the grid shows it: filter, count and the first rows.
        const std::pair<TVareUttakForm::Utvalg, QByteArray> selections[] = {
            {TVareUttakForm::PaaLager, "\"PaaLager\" > 0"},
            {TVareUttakForm::UnderMinimum, "\"PaaLager\" < \"Minimum\""},
            {TVareUttakForm::IkkePaaLager, "\"PaaLager\" <= 0"},
            {TVareUttakForm::UtSiste3Mnd, "\"SistUt\" >= '2026-09-23 00:00:00.000'"},
        };
        double slowest = 0, itsBase = 1;
        for (const auto& [u, where] : selections) {
            const double ours = medianMs([&] {
                form.SetUtvalg(u);
                form.DBGrid->model()->data(form.DBGrid->model()->index(0, 0));
                form.SetUtvalg(TVareUttakForm::AlleVarer);
            });
            const double plain = medianMs([&] {
                base.run("SELECT COUNT(*) FROM " + items + " WHERE " + where, {});
                base.run("SELECT * FROM " + items + " WHERE " + where + " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 64", {});
                base.run("SELECT COUNT(*) FROM " + items, {});
            });
            if (ours > slowest) {
                slowest = ours;
                itsBase = plain;
            }
        }
        report(name, "register_select", slowest, itsBase, " (the slowest selection and back to all, 100,000 items)");
    }

    // The data module's booking and item-number search on the same data, and
    // the windows over it.
    void runModule(const QByteArray& lines, const QByteArray& items)
    {
        TDataFiler module(engine);
        module.table(QStringLiteral("VareTable"))->databaseName = alias;
        module.table(QStringLiteral("VareRegister"))->databaseName = alias;
        OpenTable(*module.table(QStringLiteral("VareTable")));
        OpenTable(*module.table(QStringLiteral("VareRegister")));
        if (wants("module"))
            runBooking(module, lines, items);
        if (wants("register"))
            runRegister(items);
        if (wants("main"))
            RunMainWindowCases(name, base, lines, items);
        if (wants("module"))
            runFinnVare(module, lines);
        if (wants("editor"))
            RunEditorCases(name, base, items, table + "\"Varer2\"");
        if (wants("csvxml"))
            RunCsvXmlCases(name, base, items, table + "\"Varer2\"");
        if (wants("html"))
            RunHtmlCases(name, base, items, table + "\"Varer2\"");
        if (wants("mysql"))
            RunMysqlCases(name, base, items, table + "\"Varer2\"");
    }

    void runBooking(TDataFiler& module, const QByteArray& lines, const QByteArray& items)
    {
        int k = 0;
        report(name, "book", medianMs([&] {
            for (int i = 0; i < 100; ++i) {
                module.FinnVareNr(benchdata::itemNumber((k += 7919) % benchdata::kItems));
                module.BokfoerUttak(1);
            }
        }) / 100, medianMs([&] {
            for (int i = 0; i < 100; ++i) {
                const QByteArray nr = benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8();
                base.run("SELECT * FROM " + items + " WHERE \"Varenr\" = " + placeholder(1), {nr});
                // The stock change and the line in one transaction, as a booking is.
                base.run(base.beginText(), {});
                base.run("UPDATE " + items + " SET \"PaaLager\" = \"PaaLager\" - 1, \"SistUt\" = " + placeholder(1)
                             + " WHERE \"Varenr\" = " + placeholder(2),
                         {"2026-12-22 00:00:00.000", nr});
                base.run("INSERT INTO " + lines + " (\"DATO\", \"VARENR\", \"TEKST1\", \"SUM\", \"ANTALL\", \"ENHET\", \"TOTAL\") VALUES ("
                             + placeholder(1) + ", " + placeholder(2) + ", 'Vare', 10, 1, 'stk', 10)",
                         {"2026-12-22 00:00:00.000", nr});
                base.run("COMMIT", {});
            }
        }) / 100);
    }

    void runFinnVare(TDataFiler& module, const QByteArray& lines)
    {
        const QByteArray wanted = benchdata::itemNumber(77777).toUtf8();
        report(name, "finnvare", medianMs([&] { module.FinnVare(QString::fromUtf8(wanted)); }), medianMs([&] {
            base.run("SELECT * FROM " + lines + " WHERE \"VARENR\" = " + placeholder(1)
                         + " ORDER BY \"VARENR\", \"_rowkey\" LIMIT 1",
                     {wanted});
        }), " (1,000,000 lines)");
    }
};

bool prepareTables(Engine& engine, const QString& alias)
{
    for (const char* name : {"VAREUTAK", "Varer"}) {
        Table t(engine);
        t.databaseName = alias;
        t.tableName = QString::fromLatin1(name);
        if (!t.open()) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(t.lastError()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The register cases paint a real window, off screen unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Nobody answers windows here: one that waits is reported and closed, never a hang.
    CloseWaitingWindows(500);
    QString pgServer, pgUser = QStringLiteral("postgres"), only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--pg"))
            pgServer = args[i + 1];
        if (args[i] == QLatin1String("--pg-user"))
            pgUser = args[i + 1];
        if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }
    QTemporaryDir dir;
    QString err;
    // The data module reads its settings through the frame, in a folder of its own.
    qputenv("APPDATA", dir.path().toLocal8Bit());
    EnvironmentStartup({QStringLiteral("-autologon")});

    {
        Engine engine;
        engine.catalog = &SuiteCatalog();
        engine.aliasFile = dir.filePath(QStringLiteral("ALIASER.INI"));
        engine.setActive(true, &err);
        engine.backend()->addAlias(QStringLiteral("Bench"), dir.filePath(QStringLiteral("data")), &err);
        if (!prepareTables(engine, QStringLiteral("Bench")))
            return 1;
        SqliteBase base;
        sqlite3_open(QDir(dir.filePath(QStringLiteral("data"))).filePath(QStringLiteral("tabeller.sqlite")).toUtf8().constData(),
                     &base.db);
        // The same durability as the engine's: a commit returns once it is on disk.
        sqlite3_exec(base.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        std::fprintf(stderr, "filling the embedded database...\n");
        if (!benchdata::fillSqlite(base.db, &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return 1;
        }
        Bench{"sqlite", engine, QStringLiteral("Bench"), base, "", only}.runAll();
    }

    if (!pgServer.isEmpty()) {
        Engine engine;
        engine.catalog = &SuiteCatalog();
        engine.protocol = Engine::tcpIp();
        engine.serverName = pgServer;
        engine.userName = pgUser;
        if (!engine.setActive(true, &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return 1;
        }
        engine.backend()->addAlias(QStringLiteral("bench"), QString(), &err);
        if (!prepareTables(engine, QStringLiteral("bench")))
            return 1;
        PostgresConnection::Address a;
        PostgresBackend::parseServerName(pgServer, &a);
        PgBase base;
        const QByteArray conninfo = "dbname=" + a.database.toUtf8() + " host=" + a.host.toUtf8() + " port="
                                    + QByteArray::number(a.port) + " user=" + pgUser.toUtf8();
        base.conn = PQconnectdb(conninfo.constData());
        std::fprintf(stderr, "filling the server database...\n");
        if (!benchdata::fillPostgres(base.conn, QStringLiteral("bench"), &err)) {
            std::fprintf(stderr, "%s\n", qPrintable(err));
            return 1;
        }
        Bench{"pg", engine, QStringLiteral("bench"), base, "\"bench\".", only}.runAll();
        PQclear(PQexec(base.conn, "DROP SCHEMA bench CASCADE"));
    }
    EnvironmentShutdown();
    return 0;
}
