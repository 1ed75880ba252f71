/*
 * Checks that windows already open follow bookings made by another process. The fixture opens a
 * main window and an item register window on one item with 10 in stock, and a helper program books
 * one piece of it. The tests then let the event loop run until the grids show the new line and a
 * stock of 9, or long enough to see that they don't change. Further suites repeat this across
 * server restarts and with automatic refresh switched off.
 */
#include "EngineFixture.h"
#include "ModuleFixture.h"
#include "OnPrivateServer.h"
#include "WaitUntil.h"

#include "data/engine/ChangeWatch.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "items/LetUnit.h"
#include "items/Velgvare.h"
#include "widgets/DbGrid.h"
#include "widgets/DbGridModel.h"
#include "withdrawal/Vareutak.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Another program books while the main window and the item register window
// stand open: what they show follows without "Frisk opp".
class LiveRefreshTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The stock of 10 is the figure the tests count down from.
        addItem({QStringLiteral("AB"), QStringLiteral("Rør 22 mm"), QString(), 10, 12.5});
        ResetLetState();
        VareUttakForms().form = std::make_unique<TVareUttakForm>();
        window = std::make_unique<TVareVindu>();
        window->show();
        activate(window.get());
        ASSERT_TRUE(items().findKey({Value::text(QStringLiteral("AB"))}));
    }
    // The windows go in the reverse order of their creation, and before the fixture takes down the
    // tables they show.
    void TearDown() override
    {
        window.reset();
        ResetVareUttakForm();
        ModuleFixture::TearDown();
    }

    // The embedded engine looks at its file only while the window is active.
    static void activate(QWidget* w)
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // One piece of the item booked by a program of its own, as on another machine.
    void bookElsewhere()
    {
        // The child gets the same application data and working folder, so it finds the same
        // settings and data as this process, and it runs without a screen. The wait blocks without
        // running this program's event loop, so the open windows can't react until the test waits
        // afterwards.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("APPDATA"), appData());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workFolder());
        QStringList args{QStringLiteral("AB"), QStringLiteral("1")};
        if (onServer())
            args << QStringLiteral("--user") << serverUser();
        p.start(QStringLiteral(UTTAK_BOOKCLIENT), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // Looks the column up through the field's index, since a grid's columns need not match the
    // table's fields one to one.
    static QString cell(DbGrid* grid, int row, const char* field)
    {
        DbGridModel* m = grid->gridModel();
        const int column = m->columnOf(m->table()->def()->fieldIndex(QLatin1String(field)));
        return m->data(m->index(row, column), Qt::DisplayRole).toString();
    }
    // The stock the register window shows on its first row.
    double shownStock()
    {
        return cell(itemGrid(), 0, "PaaLager").replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    DbGrid* lineGrid() { return window->findChild<DbGrid*>(QStringLiteral("VareGrid")); }
    DbGrid* itemGrid() { return VareUttakForms().form->findChild<DbGrid*>(); }

    std::unique_ptr<TVareVindu> window;
};

TEST_P(LiveRefreshTest, AnotherProgramsBookingShowsInBothWindows)
{
    TVareUttakForm& form = *VareUttakForms().form;
    form.show();
    // Asserted beforehand so that the new line and the lower stock can only come from the booking.
    ASSERT_EQ(lineGrid()->gridModel()->rowCount(), 0);
    ASSERT_EQ(shownStock(), 10);
    activate(window.get());
    bookElsewhere();
    ASSERT_TRUE(WaitUntil([&] { return lineGrid()->gridModel()->rowCount() == 1; }, 3000)) << "the line in the main window";
    EXPECT_EQ(cell(lineGrid(), 0, "VARENR"), QStringLiteral("AB"));
    // The register window has to be active in its turn, or the embedded engine wouldn't look for
    // the change to the stock.
    activate(&form);
    ASSERT_TRUE(WaitUntil([&] { return shownStock() == 9.0; }, 3000)) << "the stock in the register window";
    EXPECT_EQ(items().fieldByName(QStringLiteral("PaaLager"))->asFloat(), 9);
    EXPECT_EQ(currentNr(), QStringLiteral("AB"));
}

TEST_P(LiveRefreshTest, TheRecordBeingEditedWaitsUntilItIsCancelled)
{
    TVareUttakForm& form = *VareUttakForms().form;
    form.show();
    activate(&form);
    ASSERT_TRUE(EditRecord(items()));
    items().fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("Rør 28 mm"));
    bookElsewhere();
    // Runs the event loop for a while, giving a refresh time to overwrite the edit if it were
    // going to. The typed text and the old stock of 10 must both survive.
    QTest::qWait(1500);
    EXPECT_EQ(items().state(), Table::State::Edit);
    EXPECT_EQ(items().fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("Rør 28 mm"));
    EXPECT_EQ(items().fieldByName(QStringLiteral("PaaLager"))->asFloat(), 10);
    // Cancelling frees the record, so the change held back is now read: the stock drops to 9 and
    // the text returns to the stored one.
    ASSERT_TRUE(items().cancel());
    ASSERT_TRUE(WaitUntil([&] { return shownStock() == 9.0; }, 3000)) << "the stock once the edit is cancelled";
    EXPECT_EQ(cell(itemGrid(), 0, "Tekst"), QStringLiteral("Rør 22 mm"));
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveRefreshTest, ::testing::ValuesIn(EngineBackends()));

// An idle program whose server restarts listens again by itself, and shows
// what was booked while it heard nothing.
using LiveRefreshRestartTest = OnPrivateServer<LiveRefreshTest>;

TEST_P(LiveRefreshRestartTest, BookingsShowAgainOnceTheServerIsBack)
{
    int lines = 0;
    // Captures the count by reference, so the same test serves after every booking. Lines from the
    // first round remain, and the second round ends at four.
    const auto shows = [&] { return lineGrid()->gridModel()->rowCount() == lines; };
    for (const char* mode : {"fast", "immediate"}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(server.restart(QLatin1String(mode)));
        // Counts from the restart, so the time the booking takes is part of the allowance and only
        // the rest is left for the wait.
        const QDeadlineTimer back(2000 + ChangeWatch::kFirstPauseMs);
        // Booked before this program has run its event loop again: it never hears of this one.
        bookElsewhere();
        ++lines;
        ASSERT_TRUE(WaitUntil(shows, int(back.remainingTime()))) << "the booking made while the link was down";
        // The first line could come from a catch-up read on reconnecting; this one shows that
        // changes are heard again.
        bookElsewhere();
        ++lines;
        ASSERT_TRUE(WaitUntil(shows, 2000)) << "a booking once it listens again";
    }
}

TEST_P(LiveRefreshRestartTest, ItKeepsTryingWhileTheServerStaysAway)
{
    ASSERT_TRUE(server.stop());
    // Long enough for the first tries to fail, each pause longer.
    QTest::qWait(2500);
    ASSERT_TRUE(server.startAgain());
    // The pauses have grown during the outage, so the next try may be further off than the first
    // pause; hence four of them.
    const QDeadlineTimer back(2000 + 4 * ChangeWatch::kFirstPauseMs);
    bookElsewhere();
    ASSERT_TRUE(WaitUntil([&] { return lineGrid()->gridModel()->rowCount() == 1; }, int(back.remainingTime())))
        << "the booking once the server is back";
}

// Restarting needs a server of its own, so this suite runs on that engine alone.
INSTANTIATE_TEST_SUITE_P(Server, LiveRefreshRestartTest, ::testing::Values(Engine::tcpIp()));

class LiveRefreshOffTest : public LiveRefreshTest {
protected:
    QByteArray extraSettings() const override { return "Oppdater_Automatisk=0\r\n"; }
};

TEST_P(LiveRefreshOffTest, NothingHappensUntilTheUserRefreshes)
{
    bookElsewhere();
    // A change can't be waited for here, so the test allows as much time as a refresh might need
    // and then checks that nothing moved.
    QTest::qWait(1500);
    EXPECT_EQ(lineGrid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(items().fieldByName(QStringLiteral("PaaLager"))->asFloat(), 10);
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveRefreshOffTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
