#include "DeafPort.h"
#include "ModuleFixture.h"
#include "PrivatePostgres.h"

#include "data/engine/SqlConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

// A server that stops answering, on a limit of 3 s: every wait for it ends
// within the limit, the link's own making included, and the event loop keeps
// running meanwhile, under the sign that the program waits.

namespace {

constexpr int kLimitMs = 3000;
// The answer of the error window and the slices of the wait.
constexpr int kMarginMs = 700;

// The event loop as a window sees it during a wait: the longest time it did
// not run, and the sign it showed.
class LoopWatch {
public:
    LoopWatch()
    {
        clock_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longestGap = std::max(longestGap, clock_.restart());
            if (auto* box = qobject_cast<QLabel*>(widget(QStringLiteral("VenterPaaServer"))); box && box->isVisible())
                sign = box->text();
            const QCursor* c = QGuiApplication::overrideCursor();
            hourglass = hourglass || (c && c->shape() == Qt::WaitCursor);
        });
        timer_.start();
    }
    qint64 longestGap = 0;
    QString sign;
    bool hourglass = false;

private:
    static QWidget* widget(const QString& name)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name)
                return w;
        return nullptr;
    }
    QElapsedTimer clock_;
    QTimer timer_;
};

class ServerStallTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        QString why;
        if (!server.start(&why))
            GTEST_SKIP() << why.toStdString();
        ModuleFixture::SetUp();
        if (IsSkipped())
            return;
        addItem({.nr = QStringLiteral("R-1"), .tekst = QStringLiteral("rør"), .stock = 10, .cost = 2.5});
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    }
    QString serverAddress() const override { return server.address(); }
    QString serverUser() const override { return PrivatePostgres::user(); }
    QByteArray extraSettings() const override { return "Database_Tidsgrense=3\r\n"; }

    // The server stalls for the rest of the test, or until the scope ends.
    struct Stall {
        PrivatePostgres& server;
        ~Stall() { server.stall(false); }
    };

    PrivatePostgres server;
};

TEST_P(ServerStallTest, ABookingAndTheLinkMadeAnewEndWithinTheLimitWhileTheLoopRuns)
{
    ASSERT_TRUE(server.stall(true));
    Stall stall{server};
    {
        auto error = AnswerModal(QStringLiteral("Ok"));
        LoopWatch loop;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(module->BokfoerUttak(1));
        EXPECT_LT(clock.elapsed(), kLimitMs + kMarginMs) << "the booking and its message";
        ASSERT_TRUE(error->answered);
        EXPECT_EQ(error->texts.filter(QStringLiteral("svarte ikke innen 3 sekunder")).size(), 1)
            << error->texts.join('|').toStdString();
        EXPECT_LT(loop.longestGap, 300);
        EXPECT_EQ(loop.sign, QStringLiteral("Venter på serveren …"));
        EXPECT_TRUE(loop.hourglass);
    }
    // The link was given up: the next statement makes it anew, and the server takes it but says nothing.
    SqlConnection* c = lines().connection();
    ASSERT_NE(c, nullptr);
    LoopWatch loop;
    QElapsedTimer clock;
    clock.start();
    QString err;
    EXPECT_FALSE(c->exec(QStringLiteral("SELECT 1"), {}, &err));
    EXPECT_LT(clock.elapsed(), kLimitMs + kMarginMs) << err.toStdString();
    EXPECT_EQ(err, QStringLiteral("Mistet forbindelsen til databaseserveren: svarte ikke innen 3 sekunder"));
    EXPECT_LT(loop.longestGap, 300);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the sign goes with the wait";

    ASSERT_TRUE(server.stall(false));
    EXPECT_TRUE(module->FinnVareNr(QStringLiteral("R-1")) && module->BokfoerUttak(2)) << "once the server answers again";
    EXPECT_EQ(stockOf(QStringLiteral("R-1")), 8);
}

TEST_P(ServerStallTest, AConnectToAServerThatDoesNotAnswerEndsWithinTheLimit)
{
    DeafPort deaf;
    ASSERT_GT(deaf.port, 0);
    const struct {
        const char* what;
        QString address;
    } cases[] = {
        {"a port whose queue is full", QStringLiteral("uttak@127.0.0.1:") + QString::number(deaf.port)},
        {"a stalled server", server.address()},
    };
    ASSERT_TRUE(server.stall(true));
    Stall stall{server};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        e.protocol = Engine::tcpIp();
        e.serverName = c.address;
        e.userName = PrivatePostgres::user();
        e.requestTimeoutMs = kLimitMs;
        LoopWatch loop;
        QElapsedTimer clock;
        clock.start();
        QString err;
        EXPECT_FALSE(e.setActive(true, &err));
        EXPECT_LT(clock.elapsed(), kLimitMs + kMarginMs);
        EXPECT_EQ(err, QStringLiteral("Kan ikke koble til databaseserveren: svarte ikke innen 3 sekunder"));
        EXPECT_LT(loop.longestGap, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, ServerStallTest, ::testing::Values(Engine::tcpIp()));

} // namespace
