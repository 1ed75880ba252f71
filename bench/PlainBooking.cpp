/*
 * Sends the statements of one booking through the base in a fixed order, with the date, price and
 * quantity fixed, so that calls differ only in the item number. With tellCause the cause travels
 * by one of two ways, chosen by run.pg(): a context row or transaction settings.
 */
#include "PlainBooking.h"

#include "BenchRun.h"
#include "BenchSupport.h"
#include "data/schema/LagerbevegelseTabell.h"

namespace bench {

namespace {

// The last argument, true, makes the setting end with the transaction, so nothing needs clearing
// afterwards.
QByteArray setting(const QString& name, const char* value)
{
    return "set_config('" + name.toUtf8() + "', '" + value + "', true)";
}

} // namespace

void PlainBooking(const Run& run, const QByteArray& nr, bool tellCause)
{
    using namespace lagerbevegelse;
    Base& base = run.base;
    const bool onContext = tellCause && !run.pg();
    const QByteArray context = run.table(kKontekst.toUtf8().constData());
    base.run("SELECT * FROM " + run.items() + " WHERE \"Varenr\" = " + base.placeholder(1), {nr});
    base.run(base.beginText(), {});
    // The context holds a single row, id 1: the first booking inserts it and later ones overwrite
    // it.
    if (onContext)
        base.run("INSERT INTO " + context + " (id, hjem, aarsak, bruker, linje, register) VALUES (1, 'bench', 'uttak', 'BENCH',"
                 " NULL, 'bench') ON CONFLICT (id) DO UPDATE SET aarsak = excluded.aarsak, bruker = excluded.bruker,"
                 " linje = excluded.linje, register = excluded.register", {});
    // The subquery gives exactly one row, so joining it leaves the number of updated items
    // unchanged.
    const QByteArray settings = tellCause && run.pg()
                                    ? " FROM (SELECT " + setting(kAarsakSetting, "uttak") + ", " + setting(kBrukerSetting, "BENCH")
                                          + ", " + setting(kLinjeSetting, "") + ", " + setting(kRegisterSetting, "bench")
                                          + ") aarsak"
                                    : QByteArray();
    base.run("UPDATE " + run.items() + " SET \"PaaLager\" = \"PaaLager\" - 1, \"SistUt\" = " + base.placeholder(1) + settings
                 + " WHERE \"Varenr\" = " + base.placeholder(2),
             {"2026-12-22 00:00:00.000", nr});
    // Cleared before the commit, so no cause is left for a later change.
    if (onContext)
        base.run("UPDATE " + context + " SET aarsak = NULL, bruker = NULL, linje = NULL, register = NULL WHERE aarsak IS NOT NULL",
                 {});
    base.run("INSERT INTO " + run.lines() + " (\"DATO\", \"VARENR\", \"TEKST1\", \"SUM\", \"ANTALL\", \"ENHET\", \"TOTAL\") VALUES ("
                 + base.placeholder(1) + ", " + base.placeholder(2) + ", 'Vare', 10, 1, 'stk', 10)",
             {"2026-12-22 00:00:00.000", nr});
    base.run("COMMIT", {});
}

} // namespace bench
