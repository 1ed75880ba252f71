/*
 * Runs the booking client as separate processes against one item and then counts, through an
 * engine of the test's own, what the database holds. The same tests run on the embedded engine, on
 * a server, and on the embedded engine with the items in a second database. SetUp writes the
 * settings, registers the aliases and creates the item; only then are clients started. One test
 * lets them finish, the other kills one in the middle of its work. In both, stock and withdrawal
 * lines must agree.
 */
#include "FrameFixture.h"

#include "app/kt_reg.h"
#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/schema/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>

#include <csignal>

namespace {

// The embedded engine with the item register in a database file of its own.
const QString kAcrossFiles = QStringLiteral("Single User, two files");

// Several client processes book withdrawals of the same item at once.
class ReliabilityTest : public FrameFixture, public ::testing::WithParamInterface<QString> {
protected:
    bool onServer() const { return GetParam() == Engine::tcpIp(); }
    // This is the test's own label, not a protocol of the engine; the engine then keeps its
    // default protocol, and just the settings and the extra alias differ.
    bool acrossFiles() const { return GetParam() == kAcrossFiles; }
    QString itemAlias() const { return acrossFiles() ? QStringLiteral("Lager2") : alias; }

    void SetUp() override
    {
        FrameFixture::SetUp();
        // A skip returns from SetUp before admin exists, but TearDown still runs and therefore
        // tests admin for null.
        if (onServer() && qEnvironmentVariableIsEmpty("UTTAK_TEST_PG"))
            GTEST_SKIP() << "no test server";
        // On a server the alias gets a random ending, so that runs sharing the server do not meet
        // in the same schema.
        alias = onServer() ? QStringLiteral("uttak_") + QUuid::createUuid().toString(QUuid::Id128).left(10)
                           : QStringLiteral("Tindravik");
        QByteArray ini = "[STANDARD]\r\nautologon=1\r\nDatabase_Varer_\xc5pnes=1\r\nNet_Alias=" + alias.toLatin1() + "\r\n";
        if (onServer())
            ini += "Net_Protokoll=TCP/IP\r\nNet_Servernavn=" + qgetenv("UTTAK_TEST_PG") + "\r\n";
        if (acrossFiles())
            ini += "Database_Vareregister_Mappe=Lager2\r\n";
        // The clients read this file at their start, so it has to be complete before client() is
        // called.
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), ini);

        admin = std::make_unique<Engine>();
        admin->catalog = &SuiteCatalog();
        admin->aliasFile = dataRoot() + QStringLiteral("etc/ALIASER.INI");
        if (onServer()) {
            admin->protocol = Engine::tcpIp();
            admin->serverName = qEnvironmentVariable("UTTAK_TEST_PG");
            admin->userName = QStringLiteral("postgres");
        }
        QString err;
        ASSERT_TRUE(admin->setActive(true, &err)) << err.toStdString();
        ASSERT_TRUE(admin->backend()->addAlias(alias, dataRoot() + QStringLiteral("data/ff2"), &err));
        if (acrossFiles()) {
            ASSERT_TRUE(admin->backend()->addAlias(itemAlias(), dataRoot() + QStringLiteral("data/lager2"), &err));
        }
        Table items(*admin);
        items.databaseName = itemAlias();
        items.tableName = QStringLiteral("Varer");
        ASSERT_TRUE(items.open()) << items.lastError().toStdString();
        ASSERT_TRUE(items.append());
        items.fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("SKRUE-1"));
        items.fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("Skrue"));
        items.fieldByName(QStringLiteral("Enhet"))->setAsString(QStringLiteral("stk"));
        items.fieldByName(QStringLiteral("Kostpris"))->setAsFloat(2.5);
        items.fieldByName(QStringLiteral("PaaLager"))->setAsFloat(kStock);
        ASSERT_TRUE(items.post());
    }

    void TearDown() override
    {
        // On a server the data lies outside the test folder, so the schema is dropped here with
        // all its tables while admin is still connected.
        if (onServer() && admin && admin->active()) {
            QString err;
            if (SqlConnection* c = admin->backend()->connection(alias, &err))
                c->exec(QStringLiteral("DROP SCHEMA \"") + alias.toLower() + QStringLiteral("\" CASCADE"), {}, &err);
        }
        // Closes the database before the base fixture takes down the folder it lies in.
        admin.reset();
        FrameFixture::TearDown();
    }

    // Starts a client that books the item count times, one piece at a time. APPDATA leads it to
    // this test's settings, and the offscreen platform lets it run without a display. The caller
    // owns the process; destroying a QProcess that still runs kills it.
    std::unique_ptr<QProcess> client(int count)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), appData());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(workFolder());
        QStringList args{QStringLiteral("SKRUE-1"), QString::number(count)};
        if (onServer())
            args << QStringLiteral("--user") << QStringLiteral("postgres");
        p->start(QStringLiteral(UTTAK_BOOKCLIENT), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Returns the total so far, not the number since the last call. The output is collected in
    // seen, so a word split between two reads is still counted once it is complete.
    static int reported(QProcess& p, QByteArray& seen)
    {
        seen += p.readAllStandardOutput();
        return int(seen.count("booked "));
    }

    // Stock left and withdrawal lines of the item, as the database holds them.
    void holdings(double* stock, int* lines, bool* totalsRight)
    {
        // The tables are opened anew, so the figures come from the database. The register holds
        // one item, and the opened table stands on it.
        Table items(*admin);
        items.databaseName = itemAlias();
        items.tableName = QStringLiteral("Varer");
        ASSERT_TRUE(items.open());
        *stock = items.fieldByName(QStringLiteral("PaaLager"))->asFloat();
        Table booked(*admin);
        booked.databaseName = alias;
        booked.tableName = QStringLiteral("VAREUTAK");
        ASSERT_TRUE(booked.open());
        *lines = 0;
        *totalsRight = true;
        // One wrong line turns totalsRight false for good. It is also true when there are no
        // lines, so callers check the count as well. One piece at 2.5 makes 2.5, which a double
        // holds exactly.
        booked.forEach([&](const std::vector<Value>& row) {
            ++*lines;
            const TableDef& d = *booked.def();
            const double total = row[size_t(d.fieldIndex(QStringLiteral("TOTAL")))].toFloat();
            const QString nr = row[size_t(d.fieldIndex(QStringLiteral("VARENR")))].toText();
            *totalsRight = *totalsRight && total == 2.5 && nr == QStringLiteral("SKRUE-1");
            return true;
        });
    }

    // More than the 2000 pieces the longest run can take, so the stock does not reach zero.
    static constexpr double kStock = 5000;
    std::unique_ptr<Engine> admin;
    QString alias;
};

TEST_P(ReliabilityTest, ClientsBookingAtOnceLoseNothing)
{
    // Four clients with 250 bookings each on a server, one with 1000 on the embedded engine; the
    // sum is 1000 either way.
    const int clients = onServer() ? 4 : 1;
    const int each = 1000 / clients;
    std::vector<std::unique_ptr<QProcess>> running;
    for (int i = 0; i < clients; ++i)
        running.push_back(client(each));
    int total = 0;
    // Waiting for them one after another does not hold up the others, which go on booking
    // meanwhile.
    for (auto& p : running) {
        ASSERT_TRUE(p->waitForFinished(240000));
        QByteArray seen;
        total += reported(*p, seen);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    EXPECT_EQ(total, 1000);
    double stock = 0;
    int lines = 0;
    bool totalsRight = false;
    holdings(&stock, &lines, &totalsRight);
    EXPECT_EQ(lines, 1000);
    EXPECT_DOUBLE_EQ(stock, kStock - 1000);
    EXPECT_TRUE(totalsRight);
}

TEST_P(ReliabilityTest, AKilledClientLeavesEverySavedBookingWhole)
{
    // Far more bookings than the 100 waited for, so that the client is still at work when it is
    // killed.
    auto p = client(2000);
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    while (reported(*p, seen) < 100 && clock.elapsed() < 60000)
        p->waitForReadyRead(1000);
    ::kill(pid_t(p->processId()), SIGKILL);
    ASSERT_TRUE(p->waitForFinished(10000));
    // Reads once more after the end, since bookings reported just before the kill may still lie in
    // the pipe.
    const int said = reported(*p, seen);
    ASSERT_GE(said, 100);
    if (acrossFiles()) {
        // A booking cut off between the two files gets its stock when the program starts again.
        EnvironmentStartup({QStringLiteral("-autologon")});
        Engine engine;
        TDataFiler module(engine);
        module.DataFilerCreate();
    }

    double stock = 0;
    int lines = 0;
    bool totalsRight = false;
    holdings(&stock, &lines, &totalsRight);
    EXPECT_GE(lines, said) << "every booking reported saved is there";
    // One line more than reported is allowed: the kill may fall after a booking was saved and
    // before it was printed.
    EXPECT_LE(lines, said + 1);
    EXPECT_TRUE(totalsRight);
    // A booking is one transaction: stock is taken for exactly the lines kept, wherever the kill fell.
    EXPECT_EQ(kStock - stock, lines);
    // And the stock history holds one row for each of them, summing to the stock.
    QString err;
    // The history lies with the items, so it is reached through itemAlias. The starting stock of
    // 5000 is a row in it too: with 100 bookings the sum is 5000 - 100 = 4900, while the count
    // below takes only the withdrawals.
    SqlConnection* c = admin->backend()->connection(itemAlias(), &err);
    ASSERT_NE(c, nullptr) << err.toStdString();
    Value sum, taken;
    const QString history = admin->backend()->tableSqlName(itemAlias(), QStringLiteral("Lagerbevegelser"));
    ASSERT_TRUE(c->queryValue(QStringLiteral("SELECT SUM(\"Endring\") FROM ") + history, {}, &sum, &err)) << err.toStdString();
    ASSERT_TRUE(c->queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + history + QStringLiteral(" WHERE \"Aarsak\" = 'uttak'"), {},
                              &taken, &err));
    EXPECT_DOUBLE_EQ(sum.toFloat(), stock);
    EXPECT_EQ(taken.toInteger(), lines);
    if (!onServer()) {
        QString err, result;
        SqlConnection* c = admin->backend()->connection(alias, &err);
        ASSERT_NE(c, nullptr);
        // SQLite answers with the single row ok when it finds no damage; returning false stops
        // after the first row.
        c->query(QStringLiteral("PRAGMA integrity_check"), {}, [&](const RowReader& r) { result = r.text(0); return false; }, &err);
        EXPECT_EQ(result, QStringLiteral("ok"));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so the parameter texts,
// which may hold spaces or a slash, are mapped to plain words.
INSTANTIATE_TEST_SUITE_P(Backends, ReliabilityTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp(), kAcrossFiles),
                         [](const auto& info) {
                             return info.param == Engine::singleUser() ? "SQLite"
                                    : info.param == Engine::tcpIp()    ? "PostgreSQL"
                                                                       : "SQLiteTwoFiles";
                         });

} // namespace
