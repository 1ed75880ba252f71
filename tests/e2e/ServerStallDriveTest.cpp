/*
 * Drives the real program against a server that goes silent, once in the middle of a booking and
 * once at login, and checks how the wait looks and ends. In the first test the fixture's own
 * PostgreSQL server is stalled while the program is connected; in the second a DeafPort takes the
 * server's place. Both end in the same check of what the driver wrote down about the wait. In the
 * first test the order matters: the stall is in force before the go file is written.
 */
#include "DeafPort.h"
#include "FrameFixture.h"
#include "PrivatePostgres.h"
#include "UserRun.h"

#include "data/engine/Engine.h"

#include <gtest/gtest.h>

// The real program on a server of the test's own that stops answering, with
// a limit of 3 s: the wait ends within it with its error window, and all the
// while the windows paint under the sign that the program waits.

namespace {

// The same 3 s stand in the settings file userFolder writes and in the message "svarte ikke innen
// 3 sekunder", so the three change together.
constexpr int kLimitMs = 3000;
// The driver's own steps and the slices of the wait.
constexpr int kMarginMs = 700;
constexpr int kLongestPaintGapMs = 300;

class ServerStallDriveTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        QString why;
        // The skip returns from SetUp and the test body does not run, so a machine without a
        // usable server skips instead of failing.
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        Engine admin;
        admin.protocol = Engine::tcpIp();
        admin.serverName = server.address();
        admin.userName = PrivatePostgres::user();
        QString err;
        ASSERT_TRUE(admin.setActive(true, &err)) << err.toStdString();
        // The login strings name this alias, so it has to be there before the first program
        // starts.
        ASSERT_TRUE(admin.backend()->addAlias(kAlias, QString(), &err)) << err.toStdString();
    }

    // A user's fresh folder whose settings give the server 3 s.
    QString userFolder(const QString& name) const
    {
        const QString home = tempPath(name);
        writeFile(home + QStringLiteral("/Skarvona/etc/SKARVONA.INI"), "[STANDARD]\r\nDatabase_Tidsgrense=3\r\n");
        return home;
    }
    static QString login(const QString& address)
    {
        return PrivatePostgres::user() + QLatin1Char('|') + kAlias + QStringLiteral("|TCP/IP|") + address;
    }
    static void expectAWaitShownWithinTheLimit(const UserRun& run, const char* prefix, const char* message)
    {
        const QString p = QLatin1String(prefix) + QLatin1Char('.');
        // The bound is 3000 + 700 = 3700 ms.
        EXPECT_LT(run.seen(p + QStringLiteral("waited")).toInt(), kLimitMs + kMarginMs) << run.report();
        EXPECT_LT(run.seen(p + QStringLiteral("gap")).toInt(), kLongestPaintGapMs) << run.report();
        EXPECT_EQ(run.seen(p + QStringLiteral("sign")), QStringLiteral("Venter på serveren …")) << run.report();
        EXPECT_EQ(run.seen(p + QStringLiteral("hourglass")), QStringLiteral("1")) << run.report();
        EXPECT_TRUE(run.seen(p + QStringLiteral("message")).contains(QLatin1String(message))) << run.report();
    }

    static inline const QString kAlias = QStringLiteral("uttak_stall");
    PrivatePostgres server;
};

TEST_F(ServerStallDriveTest, ABookingOnAStalledServerEndsWithinTheLimitAndTheWindowsPaint)
{
    // Puts the item R-1 in place with a run of its own, which must end with code 0 before the
    // server is stalled.
    UserRun seed(QStringLiteral("item:R-1:Rør:2:10"), userFolder(QStringLiteral("admin")), login(server.address()));
    seed.start();
    ASSERT_TRUE(seed.finish()) << seed.report();
    ASSERT_EQ(seed.failures(), QStringList()) << seed.report();

    const QString go = tempPath(QStringLiteral("server-stopped"));
    UserRun run(QStringLiteral("stall:R-1:") + go, userFolder(QStringLiteral("user")), login(server.address()));
    run.start();
    ASSERT_TRUE(run.waitUntilSeen(QStringLiteral("stall.ready"), 30000)) << run.report();
    ASSERT_TRUE(server.stall(true));
    writeFile(go, {});
    // Kept in a variable and asserted only further down: an ASSERT here would return at once and
    // leave the server stalled and the program running.
    const bool waited = run.waitUntilSeen(QStringLiteral("stall.waited"), 30000);
    server.stall(false);
    run.finish();
    ASSERT_TRUE(waited) << run.report();
    EXPECT_EQ(run.failures(), QStringList()) << run.report();
    expectAWaitShownWithinTheLimit(run, "stall", "svarte ikke innen 3 sekunder");
}

TEST_F(ServerStallDriveTest, AStartOnAServerThatDoesNotAnswerEndsWithinTheLimitAndTheWindowsPaint)
{
    DeafPort deaf;
    ASSERT_GT(deaf.port, 0);
    UserRun run(QStringLiteral("deafstart"), userFolder(QStringLiteral("user")),
                login(QStringLiteral("uttak@127.0.0.1:") + QString::number(deaf.port)));
    run.start();
    run.finish();
    // The system keeps only the low eight bits of an exit code: 4098 = 16 * 256 + 2, so 2 is
    // expected. That is also why the result of finish, which is true only for code 0, is not
    // checked here.
    EXPECT_EQ(run.exitCode(), 4098 % 256) << "the program's code 4098, as the system keeps it" << run.report();
    EXPECT_EQ(run.failures(), QStringList()) << run.report();
    expectAWaitShownWithinTheLimit(run, "start", "Finner ikke server");
}

} // namespace
