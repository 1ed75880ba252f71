/*
 * Tests receiving goods on an order: how stock, quantity on order, cost, history and the order
 * itself change together, or not at all. SetUp stores one item, sendt makes and sends an order for
 * it, and motta receives on that order with the version the caller holds. A caller that receives
 * twice has to copy the version from the first answer into its order. Two tests start a second
 * program on the same data, to show what a killed or a competing receipt leaves behind.
 */
#include "InnkjopFixture.h"

#include "app/IniStore.h"
#include "app/keys/InnkjopKeys.h"
#include "items/innkjop/Bestillinger.h"
#include "items/innkjop/Mottak.h"
#include "items/innkjop/Tabeller.h"
#include "WaitUntil.h"

#include <QProcess>
#include <memory>

using namespace innkjop;

namespace {

// Works on the item R1 throughout. Orders count in metres and the register in rolls, so quantities
// in the order are a hundred times those in stock.
class MottakTest : public InnkjopFixture {
protected:
    // An order of one line, sent: "R1" is bought in metres, 100 to the roll.
    Bestilling sendt(double antall = 300, double pris = 0.5)
    {
        Linje l;
        l.varenr = QStringLiteral("R1");
        l.leverVarenr = QStringLiteral("L-77");
        l.tekst = QStringLiteral("Kabel");
        l.enhet = QStringLiteral("m");
        // Divides quantities and multiplies prices on the way into the register: 300 m become 3
        // rolls, and 0.5 a metre becomes 50 a roll.
        l.faktor = 100;
        l.antall = antall;
        l.pris = pris;
        QString err;
        const std::optional<int> nr = NyBestilling(items(), 2, QStringLiteral("Aas"), {l}, &err);
        EXPECT_TRUE(nr) << err.toStdString();
        // The order is read back rather than built here, so that it carries the number and version
        // the database gave it.
        std::optional<Bestilling> b = LesBestilling(items(), nr.value_or(0), &err);
        EXPECT_TRUE(b) << err.toStdString();
        EXPECT_TRUE(SendBestilling(items(), *b, &err)) << err.toStdString();
        return *b;
    }
    void SetUp() override
    {
        InnkjopFixture::SetUp();
        if (IsSkipped())
            return;
        // One roll in stock at a cost of 40. Storing that stock writes the history row "redigert 1
        // 1 -", which the tests therefore expect ahead of any receipt.
        vare(QStringLiteral("R1"), {{"PaaLager", "1"}, {"Kostpris", "40"}, {"Variabel", "100"}, {"Minimum", "2"}});
    }
    // Sends the version in b along unchanged. With over left false, a quantity above what is
    // ordered gives the answer Over and is not stored.
    MottakSvar motta(const Bestilling& b, double antall, Kostpris k = Kostpris::Siste, bool over = false)
    {
        return MottaVare(items(), {b.nr, b.versjon, QStringLiteral("R1"), antall, over}, k);
    }
    // Another machine receiving antall of R1 on the order as read here; hold
    // as the client takes it ("-", "drep", or milliseconds before its commit).
    std::unique_ptr<QProcess> maskin(const Bestilling& b, double antall, const QString& hold)
    {
        // The caller owns the process, and QProcess kills a program that still runs when its
        // object is destroyed. A test that stops early therefore leaves no client behind.
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The client gets the test's own application data and working folder, so that both
        // programs work on the same register.
        env.insert(QStringLiteral("APPDATA"), appData());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(workFolder());
        QStringList args{QString::number(b.nr), QString::number(b.versjon), QStringLiteral("R1"), QString::number(antall),
                         hold, QStringLiteral("-autologon")};
        if (onServer())
            args << QStringLiteral("--user") << serverUser();
        p->start(QStringLiteral(UTTAK_MOTTAKCLIENT), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // The contents of the four tables a receipt can touch, as one list. Equal lists before and
    // after show that nothing was changed, added or removed in them.
    QStringList alt()
    {
        return storedRows(QStringLiteral("Varer")) + storedRows(QStringLiteral("Lagerbevegelser")) + storedRows(kBestilling)
               + storedRows(kLinje);
    }
};

TEST_P(MottakTest, OrderSentAndReceivedInTwoParts)
{
    Bestilling b = sendt();
    EXPECT_EQ(b.nr, 1);
    EXPECT_EQ(b.status, status::kSendt);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 3); // 300 m is 3 rolls
    EXPECT_EQ(historikk("R1"), QStringList{QStringLiteral("redigert 1 1 -")}); // sending moves no stock

    // 100 m is one roll: stock goes from 1 to 2 and the quantity on order from 3 to 2. The order
    // stays open, since 200 m are still to come.
    MottakSvar s = motta(b, 100);
    ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret) << s.melding.toStdString();
    EXPECT_FALSE(s.lukket);
    EXPECT_DOUBLE_EQ(stockOf("R1"), 2);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 2);
    EXPECT_DOUBLE_EQ(tall("R1", "Kostpris"), 50); // 0.50 a metre, 100 to the roll
    EXPECT_EQ(storedField("R1", "SistInn")->toDateTime().date(), QDate::currentDate());
    // Cause, change, stock after it, and the line of the order.
    EXPECT_EQ(historikk("R1").last(), QStringLiteral("mottak 1 2 1"));
    QString err;
    std::optional<Bestilling> lest = LesBestilling(items(), b.nr, &err);
    ASSERT_TRUE(lest);
    EXPECT_EQ(lest->status, status::kSendt);
    EXPECT_DOUBLE_EQ(lest->linjer.at(0).mottatt, 100);
    // The version in the answer is the stored one, so the caller can go on without reading the
    // order again.
    EXPECT_EQ(lest->versjon, s.versjon);

    // Without this the second receipt would be refused as stale.
    b.versjon = s.versjon;
    // The last 200 m are two rolls, which brings stock to 4 and the quantity on order to 0 and
    // closes the order.
    s = motta(b, 200);
    ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret) << s.melding.toStdString();
    EXPECT_TRUE(s.lukket);
    EXPECT_DOUBLE_EQ(stockOf("R1"), 4);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 0);
    EXPECT_EQ(historikk("R1").last(), QStringLiteral("mottak 2 4 1"));
    lest = LesBestilling(items(), b.nr, &err);
    EXPECT_EQ(lest->status, status::kLukket);
    ASSERT_TRUE(AapneBestillinger(items(), &err));
    EXPECT_TRUE(AapneBestillinger(items(), &err)->empty());
}

TEST_P(MottakTest, WeightedAverageCostAfterTheSetting)
{
    WriteIniString(ini::MottakKostpris, QStringLiteral("snitt"));
    ASSERT_EQ(KostprisFraOppsett(), Kostpris::Snitt);
    const Bestilling b = sendt(100, 0.7); // one roll at 70 beside one at 40
    // The average is weighted by stock: (1 * 40 + 1 * 70) / 2 = 55. Taking the last price instead
    // would give 70.
    const MottakSvar s = motta(b, 100, KostprisFraOppsett());
    ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret) << s.melding.toStdString();
    EXPECT_DOUBLE_EQ(tall("R1", "Kostpris"), 55);
}

TEST_P(MottakTest, RefusesBadInputAndSavesNothing)
{
    // In the register but not on the order, so that the refusal can only concern the order.
    vare(QStringLiteral("X9"), {{"PaaLager", "5"}});
    Bestilling b = sendt();
    // Taken after the item and the order are stored, so that the refused receipts are all that
    // lies between this and the comparison.
    const QStringList foer = storedRows(QStringLiteral("Varer")) + storedRows(QStringLiteral("Lagerbevegelser"))
                             + storedRows(kBestilling) + storedRows(kLinje);
    const struct {
        const char* why;
        Mottak m;
        const char* melding;
    } cases[] = {
        {"zero", {b.nr, b.versjon, QStringLiteral("R1"), 0}, "større enn 0"},
        {"negative", {b.nr, b.versjon, QStringLiteral("R1"), -5}, "større enn 0"},
        {"not a number", {b.nr, b.versjon, QStringLiteral("R1"), std::nan("")}, "større enn 0"},
        {"not on the order", {b.nr, b.versjon, QStringLiteral("X9"), 1}, "står ikke på bestilling 1"},
        {"no such order", {7, 1, QStringLiteral("R1"), 1}, "Finner ikke bestilling 7"},
        {"stale order", {b.nr, b.versjon - 1, QStringLiteral("R1"), 1}, "endret på en annen maskin"},
        {"not in the register", {0, 0, QStringLiteral("NEI"), 1}, "finnes ikke i vareregisteret"},
    };
    // NaN is among the cases because it compares false with any number, so a test for "0 or less"
    // alone would let it through. The stale case is one version behind, and order number 0 takes
    // the receipt past the order to the register.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const MottakSvar s = MottaVare(items(), c.m, Kostpris::Siste);
        EXPECT_EQ(s.utfall, MottakSvar::Utfall::Avvist);
        EXPECT_TRUE(s.melding.contains(QString::fromUtf8(c.melding))) << s.melding.toStdString();
    }
    // More than ordered asks first and keeps nothing until agreed.
    const MottakSvar over = motta(b, 301);
    // 301 against 300 ordered: neither refused nor stored, but a question back to the user.
    EXPECT_EQ(over.utfall, MottakSvar::Utfall::Over);
    EXPECT_TRUE(over.melding.contains(QStringLiteral("mer enn bestilt"))) << over.melding.toStdString();
    EXPECT_EQ(storedRows(QStringLiteral("Varer")) + storedRows(QStringLiteral("Lagerbevegelser")) + storedRows(kBestilling)
                  + storedRows(kLinje),
              foer);
    // The same version is still good, as the question did not change the order. 301 m are 3.01
    // rolls on top of the one in stock, hence 4.01.
    const MottakSvar tatt = motta(b, 301, Kostpris::Siste, true);
    ASSERT_EQ(tatt.utfall, MottakSvar::Utfall::Lagret) << tatt.melding.toStdString();
    EXPECT_TRUE(tatt.lukket);
    EXPECT_DOUBLE_EQ(stockOf("R1"), 4.01);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 0); // lowered by what was ordered, not below
    // A closed order takes no more.
    b.versjon = tatt.versjon;
    // The version is brought up to date first, so that the refusal comes from the closed order and
    // not from a stale reading.
    EXPECT_TRUE(motta(b, 1).melding.contains(QStringLiteral("er lukket")));
}

TEST_P(MottakTest, WithoutAnOrderStockRisesAndTheCostStays)
{
    // Without an order there is no factor and no price: the 2 counts directly in the stock's unit,
    // and the cost of 40 is kept.
    const MottakSvar s = MottaVare(items(), {0, 0, QStringLiteral("R1"), 2}, Kostpris::Siste);
    ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret) << s.melding.toStdString();
    EXPECT_DOUBLE_EQ(stockOf("R1"), 3);
    EXPECT_DOUBLE_EQ(tall("R1", "Kostpris"), 40);
    EXPECT_EQ(historikk("R1").last(), QStringLiteral("mottak 2 3 -"));
    QString err;
    EXPECT_EQ(FinnVarenr(items(), QStringLiteral("R1"), &err), QStringLiteral("R1"));
    // An unknown number gives no value and a message, where a known one gives the item's number
    // back.
    EXPECT_FALSE(FinnVarenr(items(), QStringLiteral("Q"), &err));
    EXPECT_TRUE(err.contains(QStringLiteral("finnes ikke"))) << err.toStdString();
}

TEST_P(MottakTest, TheRestCancelledClosesTheOrderAndLowersWhatIsOnOrder)
{
    Bestilling b = sendt();
    const MottakSvar s = motta(b, 100);
    ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret);
    b.versjon = s.versjon;
    QString err;
    // Two rolls are still on order here. Cancelling takes them off the item, leaves stock alone,
    // and brings b itself up to date, so its status and rest can be read without a new
    // LesBestilling.
    ASSERT_TRUE(AvsluttRest(items(), b, &err)) << err.toStdString();
    EXPECT_EQ(b.status, status::kLukket);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 0);
    EXPECT_DOUBLE_EQ(stockOf("R1"), 2);
    EXPECT_DOUBLE_EQ(b.linjer.at(0).rest(), 0);
    // Sending or cancelling again with what was read before is refused.
    b.versjon -= 1;
    // The order is closed as well, but the stale version is what the message has to name.
    EXPECT_FALSE(AvsluttRest(items(), b, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("endret på en annen maskin"))) << err.toStdString();
}

TEST_P(MottakTest, OnOrderForAnItemListsOpenOrdersOnly)
{
    const Bestilling b = sendt(250);
    QString err;
    const auto paa = BestilltAvVare(items(), QStringLiteral("R1"), &err);
    ASSERT_TRUE(paa) << err.toStdString();
    ASSERT_EQ(paa->size(), 1u);
    EXPECT_EQ(paa->front().nr, b.nr);
    // The rest is counted in the order's unit, 250 m, and not as 2.5 rolls.
    EXPECT_DOUBLE_EQ(paa->front().rest, 250);
    ASSERT_EQ(motta(b, 250).utfall, MottakSvar::Utfall::Lagret);
    // Received in full, the order is closed and no longer counts as on order.
    EXPECT_TRUE(BestilltAvVare(items(), QStringLiteral("R1"), &err)->empty());
}

TEST_P(MottakTest, AReceiptKilledBeforeItsCommitLeavesNothing)
{
    const Bestilling b = sendt();
    const QStringList foer = alt();
    const auto p = maskin(b, 100, QStringLiteral("drep"));
    ASSERT_TRUE(p->waitForFinished(30000));
    // A crash exit shows that the client was killed and did not end by itself. "venter" as its
    // whole output shows that it came as far as the wait before the commit and gave no answer
    // after it.
    ASSERT_EQ(p->exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(p->readAllStandardOutput(), "venter\n") << p->readAllStandardError().toStdString();
    // The client had made its changes without committing them, so the database must show none of
    // them.
    EXPECT_EQ(alt(), foer);
    // The order is as it was read: the receipt goes through from here after all.
    const MottakSvar s = motta(b, 100);
    ASSERT_EQ(s.utfall, MottakSvar::Utfall::Lagret) << s.melding.toStdString();
    EXPECT_DOUBLE_EQ(stockOf("R1"), 2);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 2);
    EXPECT_EQ(historikk("R1"), (QStringList{QStringLiteral("redigert 1 1 -"), QStringLiteral("mottak 1 2 1")}));
}

TEST_P(MottakTest, TwoMachinesReceivingTheSameOrderAtOnceOneWins)
{
    const Bestilling b = sendt();
    // The first holds its receipt open before the commit while the second,
    // which read the same order, tries its own.
    const auto foerste = maskin(b, 100, QStringLiteral("1500"));
    // Each read empties the process's buffer, so the pieces are collected. The word can arrive
    // split over two reads, and the later check needs the earlier text too.
    QByteArray sett;
    // The second client is not started before the first has reported that it waits. Otherwise the
    // second might be done before the first began, and the two would not overlap.
    ASSERT_TRUE(WaitUntil([&] { return (sett += foerste->readAllStandardOutput()).contains("venter"); }, 20000))
        << foerste->readAllStandardError().toStdString();
    // A different quantity tells the two apart: 50 m would move stock by half a roll.
    const auto andre = maskin(b, 50, QStringLiteral("-"));
    ASSERT_TRUE(foerste->waitForFinished(30000));
    ASSERT_TRUE(andre->waitForFinished(30000));
    sett += foerste->readAllStandardOutput();
    const QByteArray svar = andre->readAllStandardOutput();
    EXPECT_TRUE(sett.contains("lagret")) << sett.toStdString();
    // Both carry the same version. The first one's commit makes that version old, so the second is
    // refused instead of being added on top.
    EXPECT_TRUE(svar.startsWith("avvist") && QString::fromUtf8(svar).contains(QStringLiteral("endret på en annen maskin")))
        << svar.toStdString() << andre->readAllStandardError().toStdString();
    // Only the first one's receipt is booked.
    EXPECT_DOUBLE_EQ(stockOf("R1"), 2);
    EXPECT_DOUBLE_EQ(tall("R1", "Bestillt"), 2);
    EXPECT_EQ(historikk("R1"), (QStringList{QStringLiteral("redigert 1 1 -"), QStringLiteral("mottak 1 2 1")}));
    QString err;
    const std::optional<Bestilling> lest = LesBestilling(items(), b.nr, &err);
    ASSERT_TRUE(lest) << err.toStdString();
    EXPECT_DOUBLE_EQ(lest->linjer.at(0).mottatt, 100);
    // One step up, for one receipt.
    EXPECT_EQ(lest->versjon, b.versjon + 1);
}

// The same tests on both engines, as locking and rollback have to hold on either.
INSTANTIATE_TEST_SUITE_P(Backends, MottakTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
