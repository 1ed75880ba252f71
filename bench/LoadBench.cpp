/*
 * Measures booking under load: many client processes book from a few items at once, and the totals
 * on the server are then held against what the clients counted. RunLoadCase makes a database, a
 * settings file and a work folder of its own, reads the holdings before and after RunLoad, prints
 * the result and drops the database. The check relies on nothing else changing those items between
 * the two readings.
 */
#include "LoadBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "CApiBase.h"
#include "DataCache.h"
#include "EngineSetup.h"
#include "LoadRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

using namespace bench;

namespace {

constexpr int kClients = 20;
constexpr int kSeconds = 60;
constexpr int kItems = 5;

// Stock of the items and lines written of them, as the server holds them.
struct Holdings {
    double stock = 0;
    qint64 lines = 0;
};

bool holdings(Base& base, const Run& run, const std::vector<QByteArray>& nrs, Holdings* out)
{
    // One numbered placeholder per item number, used by both queries. nrs has to hold at least one
    // number, since PostgreSQL does not accept an empty IN ().
    QByteArray in;
    for (size_t i = 0; i < nrs.size(); ++i)
        in += (i ? ", " : "") + base.placeholder(int(i) + 1);
    return base.rows("SELECT SUM(\"PaaLager\") FROM " + run.items() + " WHERE \"Varenr\" IN (" + in + ")", nrs,
                     [&](const Base::Row& r) { out->stock = r[0].toDouble(); })
           && base.rows("SELECT COUNT(*) FROM " + run.lines() + " WHERE \"VARENR\" IN (" + in + ")", nrs,
                        [&](const Base::Row& r) { out->lines = r[0].toLongLong(); });
}

} // namespace

void RunLoadCase(const Run& run, const PgServer* server)
{
    if (!server || !run.wants("load_20"))
        return;
    QTemporaryDir appData;
    // The process id keeps two runs at the same time from sharing a database.
    const QString database = QStringLiteral("uttak_bench_load_") + QString::number(::getpid());
    QString err;
    benchdata::Copy copy;
    const QByteArray ini = "[STANDARD]\r\nautologon=1\r\nNet_Alias=bench\r\nVarer_databaseTekst_0=bench\r\n"
                           "Net_Protokoll=TCP/IP\r\nNet_Servernavn=" + server->serverName(database).toUtf8() + "\r\n";
    QFile settings(appData.path() + QStringLiteral("/Skarvona/etc/SKARVONA.INI"));
    PgBase base;
    // The steps run in this order and stop at the first failure: the etc folder has to exist
    // before the settings file can be opened in it, and the copy has to be made before base can
    // connect to it.
    const bool ready = appData.isValid() && QDir().mkpath(appData.path() + QStringLiteral("/Skarvona/etc"))
                       && QDir().mkpath(appData.path() + QStringLiteral("/work"))
                       && benchdata::PostgresCopy(*server, run.lineCount, database, &copy, &err)
                       && settings.open(QIODevice::WriteOnly) && settings.write(ini) == ini.size() && settings.flush()
                       && base.open(server->conninfo(database));
    settings.close();
    QStringList items;
    std::vector<QByteArray> nrs;
    for (int i = 0; i < kItems; ++i) {
        items << benchdata::itemNumber(i);
        nrs.push_back(items.last().toUtf8());
    }
    Holdings before, after;
    if (!ready || !holdings(base, run, nrs, &before)) {
        std::fprintf(stderr, "pg.load_20: cannot be made ready: %s\n", qPrintable(err));
    } else {
        LoadPlan plan;
        plan.client = QStringLiteral(UTTAK_BOOKCLIENT);
        plan.appData = appData.path();
        plan.workFolder = appData.path() + QStringLiteral("/work");
        plan.clients = kClients;
        plan.seconds = kSeconds;
        plan.items = items;
        plan.startOptions = {QStringLiteral("--user"), server->user};
        const LoadResult r = RunLoad(plan);
        if (!holdings(base, run, nrs, &after)) {
            std::fprintf(stderr, "pg.load_20: the holdings cannot be read after the run\n");
        } else {
            // Exact means one unit and one line per booking: 6,000 bookings need 6,000 more lines
            // and a stock 6,000 lower. If clients overwrote each other's stock, less would be
            // taken than written. A failed client gives MISMATCH even when the sums agree.
            const double taken = before.stock - after.stock;
            const qint64 written = after.lines - before.lines;
            std::printf("pg.load_20 bookings=%lld per_s=%.1f p50_ms=%.1f p99_ms=%.1f max_ms=%.1f failed_clients=%d "
                        "stock_taken=%.0f lines_written=%lld %s (%d clients x %d s on %d items)\n",
                        r.bookings(), r.perSecond(), r.percentileMs(50), r.percentileMs(99), r.percentileMs(100),
                        r.failedClients, taken, written,
                        taken == double(written) && written == r.bookings() && r.failedClients == 0 ? "exact" : "MISMATCH",
                        kClients, kSeconds, kItems);
            if (r.failedClients > 0)
                std::fprintf(stderr, "pg.load_20: %s\n", qPrintable(r.failures));
        }
    }
    // Also reached when the preparation or the second reading failed, so that the copy is not left
    // behind on the server in those cases.
    if (!benchdata::DropPostgres(*server, database, &err))
        std::fprintf(stderr, "pg.load_20: %s\n", qPrintable(err));
}
