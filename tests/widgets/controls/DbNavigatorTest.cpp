/*
 * These tests drive a record navigator over a small table and check three things against each
 * other: which buttons are enabled, which record is current and what is stored. Helpers press a
 * button and then read the enabled state back as a string of ten digits, one per button, so one
 * comparison covers the whole bar. The cases share the table, data source and navigator of the
 * fixture, and steps within a test build on the state the step before left behind. Modal answers
 * are set up before the press that opens the window.
 */
#include "ControlsFixture.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "data/tabell/ErrorForm.h"
#include "data/tabell/Tableuni.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

using B = DbNavigator::Button;

// Order of the pattern: first, prior, next, last, new, delete, edit, save, cancel, refresh.
class DbNavigatorTest : public ControlsTest {};

TEST_P(DbNavigatorTest, ButtonsFollowTheWalkAndTheEdit)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        QString pattern;
        QString at;
    };
    // Landing on C3 with "next" keeps next and last enabled, since the table learns that it is at
    // the end only when a further move finds nothing; "last" switches both off at once. In edit
    // and insert the last four digits turn from 1001 to 0111: edit goes off, save and cancel come
    // on, refresh stays.
    const std::vector<Step> steps = {
        {"opened", [] {}, "0011111001", "A1"},
        {"next", [&] { press(B::Next); }, "1111111001", "B2"},
        {"last", [&] { press(B::Last); }, "1100111001", "C3"},
        {"prior", [&] { press(B::Prior); }, "1111111001", "B2"},
        {"next onto the last record", [&] { press(B::Next); }, "1111111001", "C3"},
        {"next past the end", [&] { press(B::Next); }, "1100111001", "C3"},
        {"first", [&] { press(B::First); }, "0011111001", "A1"},
        {"edit", [&] { press(B::Edit); }, "0011110111", "A1"},
        {"cancel", [&] { press(B::Cancel); }, "0011111001", "A1"},
        {"new", [&] { press(B::Insert); }, "0011110111", ""},
        {"cancel the new one", [&] { press(B::Cancel); }, "0011111001", "A1"},
        // Controls switched off hear nothing until they are switched on again.
        {"moved with controls off", [&] { table->disableControls(); table->last(); }, "0011111001", "C3"},
        {"controls on", [&] { table->enableControls(); }, "1100111001", "C3"},
    };
    // The steps can't be reordered or run alone, because each pattern depends on the position and
    // state left by the earlier ones.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(enabled(), s.pattern) << s.what;
        EXPECT_EQ(current(), s.at) << s.what;
    }
}

TEST_P(DbNavigatorTest, ReadOnlyEmptyAndClosedTables)
{
    struct Case {
        const char* what;
        std::function<void()> make;
        QString pattern;
    };
    // These run on from one another too. Read-only keeps next, last and refresh; an empty table
    // keeps new and refresh, as there is nothing to walk to, delete or edit; a closed table or a
    // missing data set turns the whole bar off.
    const std::vector<Case> cases = {
        {"read-only", [&] { ASSERT_TRUE(OpenTableMode(*table, 0)); }, "0011000001"},
        {"read-write again", [&] { ASSERT_TRUE(OpenTableMode(*table, 1)); }, "0011111001"},
        {"empty", [&] { ASSERT_TRUE(table->emptyTable()); }, "0000100001"},
        {"closed", [&] { CloseTable(*table); }, "0000000000"},
        {"no data set", [&] { source->setDataSet(nullptr); }, "0000000000"},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(enabled(), c.pattern) << c.what;
    }
    // A source that goes away leaves the navigator off, not dangling.
    source->setDataSet(table.get());
    // The table was emptied above and stays empty when reopened, so new and refresh are what come
    // back.
    ASSERT_TRUE(OpenTable(*table));
    EXPECT_EQ(enabled(), "0000100001");
    source.reset();
    EXPECT_EQ(enabled(), "0000000000");
    // Pressing with the source destroyed has no expectation after it; the test passes if the call
    // returns.
    nav->click(B::Insert);
}

TEST_P(DbNavigatorTest, HintsOrderAndVisibleButtons)
{
    QStringList hints;
    // Starts below zero so that a first button placed at x = 0 still counts as further right.
    int x = -1;
    for (int i = 0; i < DbNavigator::kButtonCount; ++i) {
        // The cast relies on the button values running from 0 to kButtonCount - 1 in the order
        // shown on the bar.
        QToolButton* b = nav->button(B(i));
        hints << b->toolTip();
        EXPECT_GT(b->x(), x) << i;
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << "the grid or edit keeps the focus";
        EXPECT_FALSE(b->icon().isNull());
        x = b->x();
    }
    EXPECT_EQ(hints, (QStringList{"Første", "Forrige", "Neste", "Siste", "Ny", "Slett", "Rediger", "Lagre", "Avbryt",
                                  "Frisk opp"}));
    EXPECT_EQ(nav->visibleButtons().size(), DbNavigator::kButtonCount);

    // The set is given as save, first, next but reads back as first, next, save: the bar's own
    // order wins over the caller's. The check that next is visible also proves the bar itself is
    // shown, without which a hidden delete would say nothing.
    nav->setVisibleButtons({B::Post, B::First, B::Next});
    EXPECT_EQ(nav->visibleButtons(), (QList<B>{B::First, B::Next, B::Post}));
    EXPECT_FALSE(nav->button(B::Delete)->isVisible());
    EXPECT_TRUE(nav->button(B::Next)->isVisible());
}

TEST_P(DbNavigatorTest, EachButtonActsOnTheTable)
{
    QSignalSpy spy(nav, &DbNavigator::clicked);
    std::vector<B> pressed;
    // Notes each press so that the signals can be compared with them one by one at the end.
    auto click = [&](B b) {
        press(b);
        pressed.push_back(b);
    };

    click(B::Next);
    EXPECT_EQ(current(), "B2");
    click(B::Last);
    EXPECT_EQ(current(), "C3");
    click(B::Prior);
    EXPECT_EQ(current(), "B2");
    click(B::First);
    EXPECT_EQ(current(), "A1");

    click(B::Edit);
    EXPECT_EQ(table->state(), Table::State::Edit);
    table->fieldByName("Enhet")->setAsString("ltr");
    click(B::Cancel);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(current("Enhet"), "stk");

    click(B::Edit);
    table->fieldByName("Enhet")->setAsString("pk");
    click(B::Post);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(stored("Enhet"), (QStringList{"pk", "m", "kg"}));

    click(B::Insert);
    EXPECT_EQ(table->state(), Table::State::Insert);
    table->fieldByName("Varenr")->setAsString("D4");
    table->fieldByName("Antall")->setAsString("4");
    click(B::Post);
    EXPECT_EQ(current(), "D4");
    EXPECT_EQ(stored("Varenr"), (QStringList{"A1", "B2", "C3", "D4"}));

    click(B::Delete); // no question of its own, none from the setting either
    EXPECT_EQ(stored("Varenr"), (QStringList{"A1", "B2", "C3"}));

    // Refresh shows what another client did and keeps the record the user stood on.
    table->first();
    table->next();
    {
        // The second engine and its table close at the end of this block, before the refresh. B3
        // sorts between B2 and C3, so a refresh that kept the row number or went to the start
        // could be told from one that kept the record only by checking both the current record and
        // the column.
        auto engine = newEngine();
        auto t = openOn(*engine, def_);
        addRecord(*t, {{"Varenr", "B3"}, {"Antall", "1"}});
    }
    click(B::Refresh);
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(current(), "B2");
    EXPECT_EQ(column(*table, "Varenr"), (QStringList{"A1", "B2", "B3", "C3"}));

    // The sizes must match before the loop, which indexes the spy by the number of presses.
    ASSERT_EQ(spy.size(), int(pressed.size()));
    for (size_t i = 0; i < pressed.size(); ++i)
        EXPECT_EQ(spy.at(int(i)).at(0).value<B>(), pressed[i]) << i;
}

TEST_P(DbNavigatorTest, DeleteAsksAtMostOnce)
{
    struct Case {
        bool confirm;
        QString setting; // "Bekreft_Slett"; empty: missing
        QString answer;  // empty: no question expected
        bool deleted;
    };
    // Either the navigator's flag or the setting "Ja" is enough to ask, both together still ask
    // once, and "Nei" silences the question even when the flag is on.
    const std::vector<Case> cases = {
        {false, "", "", true},
        {false, "Ja", "Avbryt", false}, // the delete operation's own question
        {true, "", "Avbryt", false},
        {true, "", "Ok", true},
        {true, "Ja", "Ok", true},
        {true, "Nei", "", true},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.confirm) + " " + c.setting.toStdString();
        nav->setConfirmDelete(c.confirm);
        WriteIniString(ini::BekreftSlett, c.setting);
        table->first();
        const QString victim = current();
        std::shared_ptr<ModalSeen> seen;
        // The answer has to be waiting before the press, because the question is modal and holds
        // the press until it is closed.
        if (!c.answer.isEmpty())
            seen = AnswerModal(c.answer);
        press(B::Delete);
        // A second question, or one where none was expected, would turn up in this list.
        EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << what;
        if (seen) {
            EXPECT_TRUE(seen->answered) << what;
            EXPECT_TRUE(seen->texts.contains("slette denne posten ?")) << what;
        }
        EXPECT_EQ(stored("Varenr").contains(victim), !c.deleted) << what;
        // A refused delete leaves the victim in place, so it is removed here to let every case
        // take away one record and add one.
        if (!c.deleted) {
            ASSERT_TRUE(table->remove());
        }
        // The case's index gives keys A0, A1, A2 and so on. They sort before B2, so the record
        // added here is the victim of the next case.
        addRecord(*table, {{"Varenr", "A" + QString::number(&c - cases.data())}, {"Antall", "1"}});
    }
}

TEST_P(DbNavigatorTest, AFailedSaveShowsTheErrorWindowAndStays)
{
    press(B::Insert);
    table->fieldByName("Varenr")->setAsString("D4"); // "Antall" is required and stays empty

    // Each of these buttons has to save the new record before doing its own work, so each runs
    // into the missing "Antall" and must leave the insert untouched for the next round.
    for (B b : {B::Post, B::Next, B::Last, B::Insert, B::Refresh}) {
        // Shared with the callback, which may outlive this round. It stays empty if no window
        // appears, and the comparison below then fails.
        auto seen = std::make_shared<QStringList>();
        AnswerModal("Ok", [seen](QWidget* w) {
            auto* f = qobject_cast<TErrorForm*>(w);
            ASSERT_NE(f, nullptr);
            *seen = {f->Label1->text(), f->Label2->text()};
        });
        press(b);
        EXPECT_EQ(*seen, (QStringList{"Kan ikke lagre denne posten", "Enheter"})) << DbNavigator::hint(b).toStdString();
        EXPECT_EQ(table->state(), Table::State::Insert);
        EXPECT_TRUE(table->isOpen());
    }
    press(B::Cancel);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(stored("Varenr"), (QStringList{"A1", "B2", "C3"}));
}

TEST_P(DbNavigatorTest, NewWhileEditingSavesTheEditFirst)
{
    press(B::Edit);
    table->fieldByName("Enhet")->setAsString("pk");
    // Insert must post the pending edit first, or "pk" would be lost when the table moves to the
    // new record.
    press(B::Insert);
    EXPECT_EQ(table->state(), Table::State::Insert);
    EXPECT_EQ(stored("Enhet"), (QStringList{"pk", "m", "kg"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DbNavigatorTest, ::testing::ValuesIn(EngineBackends()), backendName);

} // namespace
