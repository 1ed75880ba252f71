#include "ModuleBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainBooking.h"
#include "data/datafile.h"
#include "data/schema/Schema.h"

#include <cstdio>

using namespace bench;

void RunBookingCase(const Run& run, TDataFiler& module)
{
    if (!run.wants("book"))
        return;
    // The plain booking tells the history's trigger who and why, as ours does.
    int k = 0;
    compareInTurn(run.name, "book", {[] {}, [&] {
        for (int i = 0; i < 100; ++i) {
            module.FinnVareNr(benchdata::itemNumber((k += 7919) % benchdata::kItems));
            module.BokfoerUttak(1);
        }
    }}, {[] {}, [&] {
        for (int i = 0; i < 100; ++i)
            PlainBooking(run, benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8(), true);
    }}, " (the stock history's cause told on both sides)", 7, 100);
}

namespace {

// The columns the engine reads of a line: the row key, then the stored fields.
QByteArray lineColumns()
{
    QByteArrayList out{"\"_rowkey\""};
    for (const FieldDef* f : SuiteCatalog().find(QStringLiteral("VAREUTAK"))->storedFields())
        out << '"' + f->name.toUtf8() + '"';
    return out.join(", ");
}

} // namespace

// The search of the main window's "Finn vare" over the lines by item number:
// a hit stands on the first line with the number in one keyed statement; a
// miss counts the lines, those before the number and those with it, and
// stands on the line the halving ends on. The plain side sends the same
// statements, as the engine words them, through the C API.
void RunFinnVareCases(const Run& run, TDataFiler& module)
{
    if (!run.wants("finnvare") && !run.wants("finnvare_miss"))
        return;
    Base& base = run.base;
    // The item-number index that the search makes on first use, there for both sides.
    module.FinnVare(benchdata::itemNumber(0));
    const QByteArray select = "SELECT " + lineColumns() + " FROM " + run.lines() + " WHERE ";
    const QByteArray forward = run.pg() ? " ORDER BY \"VARENR\" NULLS FIRST, \"_rowkey\" LIMIT 1"
                                        : " ORDER BY \"VARENR\", \"_rowkey\" LIMIT 1";
    const QByteArray backward = run.pg() ? " ORDER BY \"VARENR\" DESC NULLS LAST, \"_rowkey\" DESC LIMIT 1"
                                         : " ORDER BY \"VARENR\" DESC, \"_rowkey\" DESC LIMIT 1";
    const QByteArray equal = "\"VARENR\" = " + base.placeholder(1);
    const QByteArray before = "(\"VARENR\" < " + base.placeholder(1) + " OR \"VARENR\" IS NULL)";
    if (run.wants("finnvare")) {
        const QByteArray wanted = benchdata::itemNumber(77777).toUtf8();
        compare(run.name, "finnvare", [&] {
            if (!module.FinnVare(QString::fromUtf8(wanted)))
                std::fprintf(stderr, "%s.finnvare: not found\n", run.name);
        }, [&] { base.run(select + equal + forward, {wanted}); }, run.overLines().constData());
    }
    if (run.wants("finnvare_miss")) {
        // Between two numbers that are there, so the halving ends beside it.
        const QByteArray missing = benchdata::itemNumber(77777).toUtf8() + "X";
        compare(run.name, "finnvare_miss", [&] {
            if (module.FinnVare(QString::fromUtf8(missing)))
                std::fprintf(stderr, "%s.finnvare_miss: found\n", run.name);
        }, [&] {
            base.run(select + equal + forward, {missing});
            base.run("SELECT COUNT(*) FROM " + run.lines(), {});
            base.run("SELECT COUNT(*) FROM " + run.lines() + " WHERE " + before, {missing});
            base.run("SELECT COUNT(*) FROM " + run.lines() + " WHERE " + equal, {missing});
            base.run(select + before + backward, {missing});
        }, run.overLines().constData());
    }
}
