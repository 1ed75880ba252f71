/*
 * Lets five client programs book on the same three items for five seconds and then checks that
 * bookings, lines and stock agree. A lost stock update would leave too little taken, and a lost or
 * doubled line would change the record count. The suite is set up for every engine backend but
 * skips those that are not a server.
 */
#include "EngineFixture.h"
#include "LoadRun.h"
#include "ModuleFixture.h"

#include "data/tabell/Tableuni.h"

namespace {

// Several machines booking at once on the same few items of the server.
class LoadTest : public ModuleFixture {};

TEST_P(LoadTest, EveryBookingOfFiveClientsIsOneLineAndOnePieceOfStock)
{
    if (!onServer())
        GTEST_SKIP() << "many machines share a server";
    const QStringList nrs{QStringLiteral("L-1"), QStringLiteral("L-2"), QStringLiteral("L-3")};
    for (const QString& nr : nrs)
        addItem({nr, QStringLiteral("skrue"), QString(), 100000, 2});
    LoadPlan plan;
    plan.client = QStringLiteral(UTTAK_BOOKCLIENT);
    plan.appData = appData();
    plan.workFolder = workFolder();
    plan.clients = 5;
    plan.seconds = 5;
    plan.items = nrs;
    plan.startOptions = {QStringLiteral("--user"), serverUser()};
    const LoadResult r = RunLoad(plan);
    EXPECT_EQ(r.failedClients, 0) << r.failures.toStdString();
    ASSERT_GT(r.bookings(), 0);
    double taken = 0;
    for (const QString& nr : nrs)
        taken += 100000 - stockOf(nr);
    // Opened anew before counting, since the lines were written by other programs.
    ReopenTable(lines());
    EXPECT_EQ(taken, double(r.bookings()));
    EXPECT_EQ(lines().recordCount(), r.bookings());
    std::printf("%lld bookings, %.1f a second, 99 %% within %.1f ms\n", r.bookings(), r.perSecond(), r.percentileMs(99));
}

INSTANTIATE_TEST_SUITE_P(Backends, LoadTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
