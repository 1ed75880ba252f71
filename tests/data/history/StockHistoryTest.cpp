/*
 * Changes an item's stock by bookings, edits of the record and plain SQL, then compares the rows
 * of its history with what was done. The fixture adds item R-1 with stock 10 and stands the item
 * table on it, so that history begins with one row of +10 before a test does anything. The
 * module's bookings act on the item the table stands on, which is why tests search before they
 * book. The rows come back newest first, so index 0 is the latest change.
 */
#include "HistoryFixture.h"

#include "app/IniStore.h"
#include "data/Lagerbeholdning.h"
#include "data/StockCause.h"
#include "data/tabell/Tableuni.h"

namespace {

class StockHistoryTest : public HistoryFixture {
protected:
    // The base class may skip the test, for instance when a backend cannot be reached. A skip
    // there ends only the base's SetUp, so IsSkipped() has to be asked here before the module is
    // used.
    void SetUp() override
    {
        HistoryFixture::SetUp();
        if (IsSkipped())
            return;
        // This insert is itself a stock change from nothing to 10. Tests that count rows include
        // it: one booking afterwards gives two rows, not one.
        addItem({.nr = QStringLiteral("R-1"), .tekst = QStringLiteral("rør"), .stock = 10, .cost = 2.5});
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    }

    // Saves a new stock through the record, as an edit would. With converted set, the change is
    // marked as coming from a conversion and the history shows the cause "enhet" instead of
    // "redigert".
    void setStock(double stock, bool converted = false)
    {
        ASSERT_TRUE(EditRecord(items()));
        items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(stock);
        // The mark comes after the new value, because a value set after the mark makes the save
        // count as an ordinary edit again.
        if (converted)
            MarkerOmregning(items());
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
    }

    // Who the register's history names: the program's user, or the server's own login.
    QString plainUser() const { return onServer() ? serverUser() : QString(); }
    // The server side gives the alias in lower case, while the embedded engine gives it as
    // written. The expectation has to follow the backend.
    QString plainRegister() const { return onServer() ? alias.toLower() : alias; }
};

// The stock runs 10, 7, 9, 4, 12, 21, 20. Each step has its own size or cause, so a lost, doubled
// or misplaced row shows up in the comparison.
TEST_P(StockHistoryTest, EveryChangeOfTheProgramIsRecordedWithItsCauseUserAndLine)
{
    ASSERT_TRUE(module->BokfoerUttak(3));
    // Read straight after the booking, since the next booking replaces the key of the last
    // inserted line.
    const qint64 taken = lines().insertedKey();
    ASSERT_TRUE(module->BokfoerUttak(-2));
    const qint64 returned = lines().insertedKey();
    setStock(4);
    setStock(12, true);
    // A converted stock changed by hand before the save is the user's own edit.
    ASSERT_TRUE(EditRecord(items()));
    items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(20);
    MarkerOmregning(items());
    items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(21);
    ASSERT_TRUE(PostRecord(items()));
    // A save that leaves the stock alone adds nothing.
    ASSERT_TRUE(EditRecord(items()));
    items().fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("kobberrør"));
    ASSERT_TRUE(PostRecord(items()));
    // Takes stock without booking a line, so the row has the cause "uttak" but the line number 0.
    ASSERT_TRUE(module->TrekkFraLager(1));

    struct Expected {
        const char* aarsak;
        double endring, beholdning;
        qint64 linje;
    };
    // Listed newest first. In each entry the stock equals the change plus the stock of the entry
    // after it: 21 is 9 + 12. The 20 set halfway through that edit has no row, because the history
    // sees the save and not the steps before it.
    const Expected expected[] = {
        {"uttak", -1, 20, 0},     {"redigert", 9, 21, 0}, {"enhet", 8, 12, 0},    {"redigert", -5, 4, 0},
        {"retur", 2, 9, returned}, {"uttak", -3, 7, taken}, {"redigert", 10, 10, 0},
    };
    const auto rows = history(QStringLiteral("R-1"));
    // Has to stop the test on a difference, since the loop uses the same index for both lists.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].aarsak, QLatin1String(expected[i].aarsak));
        EXPECT_DOUBLE_EQ(rows[i].endring, expected[i].endring);
        EXPECT_DOUBLE_EQ(rows[i].beholdning, expected[i].beholdning);
        EXPECT_EQ(rows[i].linje, expected[i].linje);
        EXPECT_EQ(rows[i].bruker, CurrentUser());
        EXPECT_EQ(rows[i].registerNavn, alias);
    }
    // Keys of 0, or two equal keys, would let the line comparison above pass without telling the
    // two bookings apart.
    EXPECT_NE(taken, 0);
    EXPECT_NE(taken, returned);
}

TEST_P(StockHistoryTest, AChangeByPlainSqlFromAnotherClientIsUnknown)
{
    // Takes 4 from every item, and R-1 is the only one here. The stock goes from 10 to 6, to 5 by
    // the booking, and to 1 by the second update.
    const QByteArray update = "UPDATE " + sqlName(QStringLiteral("Varer")).toUtf8() + " SET \"PaaLager\" = \"PaaLager\" - 4";
    ASSERT_NO_FATAL_FAILURE(plainSql(update));
    ASSERT_TRUE(module->BokfoerUttak(1));
    // What the program told for its own change is gone with its transaction.
    ASSERT_NO_FATAL_FAILURE(plainSql(update));
    const auto rows = history(QStringLiteral("R-1"));
    ASSERT_EQ(rows.size(), 4u);
    // Rows 0 and 2 are the two plain updates, on either side of the booking in row 1. The later
    // one shows that the cause and user told for the booking do not stick to the connection's next
    // change.
    for (const Row& r : {rows[0], rows[2]}) {
        EXPECT_EQ(r.aarsak, QStringLiteral("ukjent"));
        EXPECT_EQ(r.bruker, plainUser());
        EXPECT_EQ(r.registerNavn, plainRegister());
        EXPECT_EQ(r.linje, 0);
        EXPECT_DOUBLE_EQ(r.endring, -4);
    }
    EXPECT_DOUBLE_EQ(rows[0].beholdning, 1);
    EXPECT_EQ(rows[1].aarsak, QStringLiteral("uttak"));
}

TEST_P(StockHistoryTest, ANewItemNumberMovesTheStockAndADeletedItemTakesItsStockAlong)
{
    // Number and stock change in one statement. The old number gets a row that brings it from 10
    // to 0, and the new number starts at 6, so neither history is left with stock that belongs to
    // the other.
    ASSERT_NO_FATAL_FAILURE(plainSql("UPDATE " + sqlName(QStringLiteral("Varer")).toUtf8()
                                     + " SET \"Varenr\" = 'R-9', \"PaaLager\" = 6 WHERE \"Varenr\" = 'R-1'"));
    auto old = history(QStringLiteral("R-1"));
    ASSERT_EQ(old.size(), 2u);
    EXPECT_DOUBLE_EQ(old[0].endring, -10);
    EXPECT_DOUBLE_EQ(old[0].beholdning, 0);
    ASSERT_NO_FATAL_FAILURE(plainSql("DELETE FROM " + sqlName(QStringLiteral("Varer")).toUtf8()));
    // After the delete, row 1 is the +6 from the new number and row 0 the -6 that empties it. The
    // history outlives the item it tells of.
    const auto moved = history(QStringLiteral("R-9"));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_DOUBLE_EQ(moved[1].endring, 6);
    EXPECT_DOUBLE_EQ(moved[0].endring, -6);
    EXPECT_DOUBLE_EQ(moved[0].beholdning, 0);
}

TEST_P(StockHistoryTest, ARefusedBookingLeavesNoHistory)
{
    // The answer is set up before the booking, because the error box is modal and would otherwise
    // hold the test.
    auto error = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(module->BokfoerUttak(1e308)); // a total too large to store: the line is refused
    EXPECT_TRUE(error->answered);
    // The one row left is the opening +10 from the fixture; a row for the refused booking would
    // make it two.
    EXPECT_EQ(history(QStringLiteral("R-1")).size(), 1u);
}

TEST_P(StockHistoryTest, ARegisterWithoutHistoryGetsOneThatStartsFromItsStock)
{
    // Added without a stock, so this item shows that opening rows are written only where there is
    // stock to start from.
    addItem({.nr = QStringLiteral("T-0"), .tekst = QStringLiteral("tom")});
    addItem({.nr = QStringLiteral("K-1"), .tekst = QStringLiteral("kabel"), .stock = 2.5});
    ASSERT_NO_FATAL_FAILURE(dropHistory());
    // As the program finds such a register: on a connection of its own.
    module->CloseAllFiles();
    QString err;
    engine->setActive(false, &err);
    ASSERT_TRUE(engine->setActive(true, &err)) << err.toStdString();
    // Opening the tables is what brings the history back, so the rows are looked for only after
    // this.
    ASSERT_TRUE(OpenTable(items()) && OpenTable(lines())) << items().lastError().toStdString();
    for (const auto& [nr, stock] : {std::pair{"R-1", 10.0}, std::pair{"K-1", 2.5}}) {
        SCOPED_TRACE(nr);
        const auto rows = history(QLatin1String(nr));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].aarsak, QStringLiteral("inngående"));
        EXPECT_DOUBLE_EQ(rows[0].endring, stock);
        EXPECT_DOUBLE_EQ(rows[0].beholdning, stock);
    }
    EXPECT_TRUE(history(QStringLiteral("T-0")).empty()) << "an item without stock needs no opening row";
    // The trigger is back: opening again adds nothing, a booking is recorded.
    CloseTable(items());
    // A second opening row here would make the count below three: it expects the opening row and
    // the booking alone.
    ASSERT_TRUE(OpenTable(items()));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("K-1")));
    ASSERT_TRUE(module->BokfoerUttak(1));
    const auto rows = history(QStringLiteral("K-1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].aarsak, QStringLiteral("uttak"));
}

TEST_P(StockHistoryTest, TheCheckFindsTheStockChangedBehindTheHistorysBack)
{
    addItem({.nr = QStringLiteral("K-1"), .tekst = QStringLiteral("kabel"), .stock = 0.1});
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("K-1")));
    // A negative quantity is a return, so the stock rises from 0.1 to about 0.4. 0.1 has no exact
    // binary form, and an exact comparison of the stock with the sum of the changes could report a
    // difference that is only rounding.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(module->BokfoerUttak(-0.1)); // fractions: the sum agrees within rounding
    QString err;
    auto avvik = lagerbevegelse::KontrollerLagerbeholdning(items(), &err);
    ASSERT_TRUE(avvik) << err.toStdString();
    EXPECT_TRUE(avvik->empty());

    // With the trigger off, the stock becomes 7 while the history still adds up to 10. That is the
    // difference the check has to report, and for this item only.
    ASSERT_NO_FATAL_FAILURE(withoutTrigger([this] {
        plainSql("UPDATE " + sqlName(QStringLiteral("Varer")).toUtf8() + " SET \"PaaLager\" = 7 WHERE \"Varenr\" = 'R-1'");
    }));
    avvik = lagerbevegelse::KontrollerLagerbeholdning(items(), &err);
    ASSERT_TRUE(avvik) << err.toStdString();
    ASSERT_EQ(avvik->size(), 1u);
    EXPECT_EQ((*avvik)[0].varenr, QStringLiteral("R-1"));
    EXPECT_EQ((*avvik)[0].tekst, QStringLiteral("rør"));
    EXPECT_DOUBLE_EQ((*avvik)[0].paaLager, 7);
    EXPECT_DOUBLE_EQ((*avvik)[0].historikk, 10);
    // The trigger is on again: the next change is recorded, the difference stays.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    ASSERT_TRUE(module->BokfoerUttak(1));
    // The row holds the stock as it really is after the change, 7 - 1 = 6, and not the history's
    // own sum of 10 - 1 = 9.
    EXPECT_EQ(history(QStringLiteral("R-1")).front().beholdning, 6);
}

INSTANTIATE_TEST_SUITE_P(Backends, StockHistoryTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
