#include "PlainBooking.h"

#include "BenchRun.h"
#include "BenchSupport.h"

namespace bench {

void PlainBooking(const Run& run, const QByteArray& nr)
{
    Base& base = run.base;
    base.run("SELECT * FROM " + run.items() + " WHERE \"Varenr\" = " + base.placeholder(1), {nr});
    base.run(base.beginText(), {});
    base.run("UPDATE " + run.items() + " SET \"PaaLager\" = \"PaaLager\" - 1, \"SistUt\" = " + base.placeholder(1)
                 + " WHERE \"Varenr\" = " + base.placeholder(2),
             {"2026-12-22 00:00:00.000", nr});
    base.run("INSERT INTO " + run.lines() + " (\"DATO\", \"VARENR\", \"TEKST1\", \"SUM\", \"ANTALL\", \"ENHET\", \"TOTAL\") VALUES ("
                 + base.placeholder(1) + ", " + base.placeholder(2) + ", 'Vare', 10, 1, 'stk', 10)",
             {"2026-12-22 00:00:00.000", nr});
    base.run("COMMIT", {});
}

} // namespace bench
