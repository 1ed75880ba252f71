#include "ModuleBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "data/datafile.h"

using namespace bench;

void RunBookingCase(const Run& run, TDataFiler& module)
{
    if (!run.wants("book"))
        return;
    Base& base = run.base;
    int k = 0;
    compare(run.name, "book", [&] {
        for (int i = 0; i < 100; ++i) {
            module.FinnVareNr(benchdata::itemNumber((k += 7919) % benchdata::kItems));
            module.BokfoerUttak(1);
        }
    }, [&] {
        for (int i = 0; i < 100; ++i) {
            const QByteArray nr = benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8();
            base.run("SELECT * FROM " + run.items() + " WHERE \"Varenr\" = " + base.placeholder(1), {nr});
            // The stock change and the line in one transaction, as a booking is.
            base.run(base.beginText(), {});
            base.run("UPDATE " + run.items() + " SET \"PaaLager\" = \"PaaLager\" - 1, \"SistUt\" = " + base.placeholder(1)
                         + " WHERE \"Varenr\" = " + base.placeholder(2),
                     {"2026-12-22 00:00:00.000", nr});
            base.run("INSERT INTO " + run.lines() + " (\"DATO\", \"VARENR\", \"TEKST1\", \"SUM\", \"ANTALL\", \"ENHET\", \"TOTAL\") VALUES ("
                         + base.placeholder(1) + ", " + base.placeholder(2) + ", 'Vare', 10, 1, 'stk', 10)",
                     {"2026-12-22 00:00:00.000", nr});
            base.run("COMMIT", {});
        }
    }, "", 7, 100);
}

void RunFinnVareCases(const Run& run, TDataFiler& module)
{
    if (!run.wants("finnvare"))
        return;
    Base& base = run.base;
    const QByteArray wanted = benchdata::itemNumber(77777).toUtf8();
    compare(run.name, "finnvare", [&] { module.FinnVare(QString::fromUtf8(wanted)); }, [&] {
        base.run("SELECT * FROM " + run.lines() + " WHERE \"VARENR\" = " + base.placeholder(1)
                     + " ORDER BY \"VARENR\", \"_rowkey\" LIMIT 1",
                 {wanted});
    }, run.overLines().constData());
}
