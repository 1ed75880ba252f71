/*
 * Works the item editor as a user would, with keys, clicks and answered messages, over real
 * tables, and checks prices, browsing, saving, searching, additional data and window place. A test
 * fills the register with addItem and store, then hands its steps to withEditor, which runs them
 * inside the blocking editor and closes it. The editor's boxes and the test's f and number work on
 * the same current record, so unsaved changes are seen there, while stored reads what the database
 * holds. An answer must be queued before the action that brings up its message, and an unexpected
 * message fails the test in TearDown.
 */
#include "../window/RegisterFixture.h"
#include "FileStamp.h"

#include "app/IniStore.h"
#include "app/keys/RegnskapKeys.h"
#include "app/WindowPlace.h"
#include "app/kt_reg.h"
#include "app/dialogs/MsgForm.h"
#include "data/tabell/Tableuni.h"
#include "items/VareForm.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbDatePicker.h"
#include "widgets/DbEdit.h"
#include "widgets/DbImage.h"
#include "widgets/DbGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>

namespace {

// The item editor over the register of a fresh data module, as at start-up.
class VareFormTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        // Returning from the base SetUp does not end this one, so a skip or fatal failure there
        // has to be checked before the editor is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        VareForms().form = std::make_unique<TVareForm>();
        StartModalWatch();
    }

    void TearDown() override
    {
        // After a skip the watch was never started, so there is nothing to collect.
        if (!IsSkipped()) {
            EXPECT_EQ(TakeUnexpectedModals(), QStringList());
        }
        // The editor goes before the register it shows, the reverse of SetUp.
        ResetVareForm();
        RegisterFixture::TearDown();
    }

    // Valid from the end of SetUp until ResetVareForm.
    TVareForm& editor() { return *VareForms().form; }

    // Runs steps inside the open editor (active, as a user has it), then closes it.
    void withEditor(const std::function<void()>& steps)
    {
        bool ran = false;
        // VisVareForm does not return until the editor closes, so the steps are queued first and
        // run from the editor's own event loop.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&editor()));
            // A fatal assertion inside the steps returns just from them; the editor is still
            // closed below, so the test cannot hang on it.
            steps();
            ran = true;
            // The steps may have closed the editor themselves, with the save button or the close
            // box.
            if (editor().isVisible())
                editor().reject();
        });
        VisVareForm();
        // Catches an editor that returned before the queued steps had their turn, in which case
        // their checks would be missing without a sign.
        EXPECT_TRUE(ran);
    }

    // Takes the name of a field the table has, since the result is dereferenced at once. The value
    // is that of the current record, with changes not yet posted.
    Field& f(const char* name) { return *items().fieldByName(QLatin1String(name)); }
    double number(const char* name) { return f(name).asFloat(); }

    // Puts fields of the current item as a user would have them stored.
    void store(std::initializer_list<std::pair<const char*, QString>> values)
    {
        // Fatal assertions here leave store but not the calling test. Decimals are given with a
        // comma, as in "12,5".
        ASSERT_TRUE(EditRecord(items()));
        for (const auto& [name, text] : values)
            ASSERT_TRUE(f(name).setAsString(text)) << name;
        ASSERT_TRUE(PostRecord(items()));
    }

    // A field of an item as the database holds it.
    QString stored(const QString& nr, const char* field)
    {
        // An item or field that is not found gives an empty text. Numbers come out with a decimal
        // point, as 132.5, where the boxes show a comma.
        const std::optional<Value> v = storedField(nr, field);
        return v ? v->toText() : QString();
    }
};

// The arithmetic of both price updates, through the editor's buttons.
TEST_P(VareFormTest, PriceUpdatesOfBothPanels)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    struct Case {
        const char* what;
        // Holds just the fields that change: the others stand as the case before left them, so the
        // order of the cases matters.
        std::initializer_list<std::pair<const char*, QString>> item;
        bool innEnhet; // the supplier-unit button instead of the main panel's
        // The fields to check after the click; a field left out is not checked in that case.
        std::initializer_list<std::pair<const char*, double>> expected;
        const char* omregning;
    };
    // Main panel: 100 less 10 percent plus 5 is a cost of 95; 20 percent on it gives 114, an
    // amount of 20 gives 115. With IBestilling set, 112.5 becomes 112 and 113.5 becomes 114.
    // Supplier unit: 2 plus 50 percent is 3, and a factor of 10 makes that 20 and 30 in the main
    // panel, while a stock of 35 becomes 3.5. As an amount, 1.5 grows to 15. With a factor of 1, 0
    // or -2 the main panel is worked out from its own purchase price.
    const Case cases[] = {
        {"percent markup", {{"Innpris", "100"}, {"Rabatt", "10"}, {"Direktekost", "5"}, {"Paaslag", "20"},
                            {"PaaslagProsent", "Ja"}, {"IBestilling", "Nei"}, {"Variabel", "1"}},
         false, {{"Kostpris", 95}, {"Utpris", 114}}, ""},
        {"amount markup", {{"PaaslagProsent", "Nei"}}, false, {{"Kostpris", 95}, {"Utpris", 115}}, ""},
        {"a half rounds down to even", {{"Innpris", "112.5"}, {"Rabatt", "0"}, {"Direktekost", "0"}, {"Paaslag", "0"},
                                        {"IBestilling", "Ja"}},
         false, {{"Kostpris", 112.5}, {"Utpris", 112}}, ""},
        {"a half rounds up to even", {{"Innpris", "113.5"}}, false, {{"Utpris", 114}}, ""},
        {"supplier unit with conversion",
         {{"Innpris", "0"}, {"IBestilling", "Nei"}, {"PaaslagProsent", "Ja"}, {"Variabel", "10"},
          {"LeverInnpris", "2"}, {"Rabatt", "0"}, {"InklMva", "0"}, {"Fraktpris", "50"}, {"LeverPaalager", "35"},
          {"LeverEnhet", "m"}, {"Enhet", "rul"}},
         true,
         {{"LeverKostpris", 2}, {"LeverUtpris", 3}, {"Kostpris", 20}, {"Utpris", 30}, {"Paaslag", 50}, {"PaaLager", 3.5},
          {"Innpris", 20}},
         "Omregning i enhet: m pr. rul"},
        {"amount markup grows with the unit", {{"PaaslagProsent", "Nei"}, {"Fraktpris", "1.5"}}, true,
         {{"LeverUtpris", 3.5}, {"Paaslag", 15}, {"Utpris", 35}}, "Omregning i enhet: m pr. rul"},
        {"factor 1 is no conversion", {{"Variabel", "1"}, {"PaaslagProsent", "Ja"}, {"Innpris", "100"},
                                       {"Direktekost", "5"}, {"Rabatt", "10"}, {"Paaslag", "20"}},
         true, {{"Kostpris", 95}, {"Utpris", 114}, {"PaaLager", 3.5}, {"Innpris", 100}}, ""},
        {"factor 0 is no conversion", {{"Variabel", "0"}}, true, {{"Kostpris", 95}, {"Utpris", 114}}, ""},
        {"a negative factor is no conversion", {{"Variabel", "-2"}}, true, {{"Kostpris", 95}, {"Utpris", 114}}, ""},
    };
    withEditor([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(EditRecord(items()));
            // The table above writes decimals with a point; the fields read a comma, so 112.5 is
            // set as 112,5.
            for (const auto& [name, text] : c.item)
                ASSERT_TRUE(f(name).setAsString(text.contains(QLatin1Char('.')) ? QString(text).replace('.', ',') : text));
            ASSERT_TRUE(PostRecord(items()));
            EXPECT_EQ(editor().OmregningLabel->text(), QString()) << "only a change of the number renames";
            (c.innEnhet ? editor().OppdaterInnUtEnhetKnapp : editor().Oppdaterutpris)->click();
            EXPECT_EQ(items().state(), Table::State::Edit) << "the update leaves the item in edit";
            // The tolerance takes up the rounding of binary fractions, as 20 percent has no exact
            // double.
            for (const auto& [name, value] : c.expected)
                EXPECT_NEAR(number(name), value, 1e-9) << name;
            // The button has only changed the record being edited. It is posted here so that the
            // next case starts from a stored item.
            ASSERT_TRUE(PostRecord(items()));
            // The next case builds on this same item, so it has to be the current one again.
            ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
        }
    });
}

TEST_P(VareFormTest, SalesPriceWorkedBackFromAPriceWithVat)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 80});
    store({{"Innpris", "80"}, {"PaaslagProsent", "Ja"}, {"Paaslag", "0"}, {"Utpris", "80"}});
    WriteIniString(ini::SatserMva, QStringLiteral("25"));
    WriteIniString(ini::SatserMva12, QStringLiteral("12"));
    withEditor([&] {
        // VAT class 2 carries no tax: 125 is the sales price itself.
        store({{"Flagg", "2"}});
        // The box is no field of the item: its price counts when the button is pressed.
        editor().MVABer->setText(QStringLiteral("125"));
        editor().MVABerKnapp->click();
        EXPECT_NEAR(number("Utpris"), 125, 1e-9);
        // The markup is worked back as well: 125 over a cost price of 80 is 45 more, and 45 / 80
        // is 56.25 percent.
        EXPECT_NEAR(number("Paaslag"), 56.25, 1e-9);
        // A price that was used is cleared from the box; one that could not be used stays, as the
        // last check shows.
        EXPECT_EQ(editor().MVABer->text(), QString());
        // Class 0 takes off the standard rate, class 1 the other one.
        for (const auto& [flagg, net] : {std::pair{"0", 100.0}, std::pair{"1", 125 / 1.12}}) {
            ASSERT_TRUE(f("Flagg").setAsString(QLatin1String(flagg)));
            editor().MVABer->setText(QStringLiteral("125"));
            editor().MVABerKnapp->click();
            // Class 0 gives 125 / 1.25 = 100 and class 1 gives 125 / 1.12, about 111.61.
            EXPECT_NEAR(number("Utpris"), net, 1e-9) << flagg;
        }

        // Unreadable text, and a percentage of a cost price of 0, say why and write nothing.
        const double before = number("Utpris");
        // Queued before the click, because the click does not return until the message has been
        // answered.
        auto unreadable = AnswerModal(QStringLiteral("Ok"));
        editor().MVABer->setText(QStringLiteral("12x"));
        editor().MVABerKnapp->click();
        EXPECT_TRUE(unreadable->texts.join(' ').contains(QStringLiteral("\"12x\""))) << unreadable->texts.join('|').toStdString();
        // The markup is a percentage of the cost price, so a cost of 0 would mean dividing by
        // zero.
        ASSERT_TRUE(f("Kostpris").setAsFloat(0));
        auto zero = AnswerModal(QStringLiteral("Ok"));
        editor().MVABer->setText(QStringLiteral("125"));
        editor().MVABerKnapp->click();
        EXPECT_TRUE(zero->answered);
        // Covers both refusals: neither the unreadable text nor the zero cost has moved the price.
        EXPECT_DOUBLE_EQ(number("Utpris"), before);

        // Without the rates in the settings nothing is worked out.
        WriteIniString(ini::SatserMva12, QString());
        // The item is still in class 1 from the loop above, and it is the rate of that class that
        // was emptied.
        auto missing = AnswerModal(QStringLiteral("Ok"));
        editor().MVABerKnapp->click();
        EXPECT_TRUE(missing->texts.contains(QStringLiteral("Angi merverdi avgiftene i oppsettet!!")));
        EXPECT_EQ(editor().MVABer->text(), QStringLiteral("125")) << "the box keeps its price";
        // Drops the cost price of 0 and the other unsaved changes before the editor is closed.
        items().cancel();
    });
}

// The automatic update follows the user's changes of a main-panel price:
// typing, Esc on what was typed, a click on a markup box. Another item shown
// is left as stored.
TEST_P(VareFormTest, AutomaticUpdatesFollowTheUsersChanges)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    store({{"Innpris", "10"}, {"Kostpris", "10"}, {"PaaslagProsent", "Ja"}, {"Paaslag", "50"}, {"Utpris", "15"},
           {"IBestilling", "Ja"}});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 0});
    // A cost of 0 beside a purchase price of 50 does not fit the arithmetic, so an update nobody
    // asked for would show at once. IBestilling is not set, unlike in A-1, so this item's prices
    // keep their decimals.
    store({{"Innpris", "50"}, {"Kostpris", "0"}, {"PaaslagProsent", "Ja"}, {"Paaslag", "12,5"}, {"Utpris", "0"}});

    // Moving while the register window has the say changes nothing.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
    // The editor exists but is not open. Its boxes must not take a change of record for a change
    // by the user.
    ASSERT_TRUE(items().next());
    EXPECT_EQ(items().state(), Table::State::Browse);
    EXPECT_DOUBLE_EQ(number("Kostpris"), 0);
    // Back to A-1, so that the editor opens there and reaches B-2 through its own button.
    ASSERT_TRUE(items().first());

    withEditor([&] {
        EXPECT_EQ(editor().windowTitle(), QStringLiteral("A-1 Rør"));
        EXPECT_EQ(items().state(), Table::State::Browse) << "opening changes no price box";
        editor().NesteKnapp->click();
        EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
        EXPECT_EQ(editor().windowTitle(), QStringLiteral("B-2 Bend"));
        EXPECT_EQ(items().state(), Table::State::Browse) << "showing another item changes no price";
        EXPECT_DOUBLE_EQ(number("Kostpris"), 0);

        // Typing: the prices follow what the box holds before it is left.
        editor().DBEInnpris->setFocus();
        editor().DBEInnpris->selectAll();
        QTest::keyClicks(editor().DBEInnpris, QStringLiteral("200"));
        // Checked before the box is left, so the cost price comes from the text being typed.
        EXPECT_DOUBLE_EQ(number("Kostpris"), 200);
        // 200 plus 12.5 percent is 225.
        EXPECT_DOUBLE_EQ(number("Utpris"), 225) << "B-2 is not rounded as A-1 is";
        // Esc drops the typed price, and the prices follow the one shown again.
        QTest::keyClick(editor().DBEInnpris, Qt::Key_Escape);
        // The cost is now 50, not the stored 0: Esc brings back the purchase price and works the
        // others out from it.
        EXPECT_DOUBLE_EQ(number("Kostpris"), 50);
        // 50 plus 12.5 percent, with its decimals; a rounded item would show 56.
        EXPECT_DOUBLE_EQ(number("Utpris"), 56.25);
        QTest::keyClicks(editor().DBEInnpris, QStringLiteral("200"));
        QTest::keyClick(editor().DBEInnpris, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(number("Innpris"), 200);

        // On the supplier-unit page the main panel waits for its button.
        editor().VareTabs->setCurrentWidget(editor().InnEnhetSide);
        editor().DBELeverRabatt->setFocus();
        // The discount box on this page writes the same Rabatt field that the main panel reckons
        // with.
        QTest::keyClicks(editor().DBELeverRabatt, QStringLiteral("40"));
        QTest::keyClick(editor().DBELeverRabatt, Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(number("Rabatt"), 40);
        // Still the cost from before the discount: nothing in the main panel moves until its
        // button is pressed.
        EXPECT_DOUBLE_EQ(number("Kostpris"), 200);
        editor().VareTabs->setCurrentWidget(editor().LagerdataSide);
        editor().Oppdaterutpris->click();
        // 200 less 40 percent is 120, and 12.5 percent on that makes 135.
        EXPECT_DOUBLE_EQ(number("Kostpris"), 120);
        EXPECT_DOUBLE_EQ(number("Utpris"), 135);

        // A click on a markup box counts too.
        QTest::mouseClick(editor().ProsentPaaslag, Qt::LeftButton, {}, QPoint(4, editor().ProsentPaaslag->height() / 2));
        EXPECT_FALSE(f("PaaslagProsent").asBoolean());
        // The same 12.5 is now an amount: 120 + 12.5.
        EXPECT_DOUBLE_EQ(number("Utpris"), 132.5);

        // Moving on saves what the item holds.
        editor().ForrigeKnapp->click();
        EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
    });
    // Read from the database after the editor has closed, which shows that the move to A-1 stored
    // the edit.
    EXPECT_EQ(stored(QStringLiteral("B-2"), "Kostpris"), QStringLiteral("120"));
    EXPECT_EQ(stored(QStringLiteral("B-2"), "Utpris"), QStringLiteral("132.5"));
    items().cancel();
}

// Every field of every record as the database holds it.
std::vector<std::vector<Value>> allStored(Table& t)
{
    // The callers compare two of these lists by position, so the order of records and fields must
    // be the same in both.
    std::vector<std::vector<Value>> out;
    // EXPECT, since a function that returns a value cannot use a fatal assertion. The callback
    // returns true to go on to the next record.
    EXPECT_TRUE(t.forEach([&](const std::vector<Value>& v) {
        out.push_back(v);
        return true;
    })) << t.lastError().toStdString();
    return out;
}

// Walking the register in the editor, reading it anew and cancelling leave
// every item as stored, also items whose prices do not follow the arithmetic.
TEST_P(VareFormTest, BrowsingChangesNoItem)
{
    constexpr int kItems = 120;
    for (int i = 0; i < kItems; ++i) {
        ASSERT_TRUE(InsertRecord(items()));
        // Padded to three digits, so that V-000 to V-119 sort as text in the order they were made.
        f("Varenr").setAsString(QStringLiteral("V-%1").arg(i, 3, 10, QLatin1Char('0')));
        f("Tekst").setAsString(QStringLiteral("Vare %1").arg(i));
        // The different divisors mix percent and amount markups, rounding and conversion factors
        // among the items.
        f("PaaslagProsent").setAsBoolean(i % 2 == 0);
        f("IBestilling").setAsBoolean(i % 5 == 0);
        f("Variabel").setAsFloat(i % 3 == 0 ? 10 : 0);
        // Every tenth item has no purchase price at all.
        if (i % 10 != 0) {
            f("Innpris").setAsFloat(12.5);
            f("Rabatt").setAsFloat(i % 7);
            f("Direktekost").setAsFloat(i % 4 * 0.75);
            f("Paaslag").setAsFloat(60);
            f("Kostpris").setAsFloat(12.5);
        }
        // Some prices fit the arithmetic and others do not. Item 28 costs 12.5 and 60 percent on
        // it is the stored 20, while item 1 adds an amount of 60 and still has 125.
        f("Utpris").setAsFloat(i % 2 ? 125 : 20);
        f("LeverInnpris").setAsFloat(1.25 + i);
        f("Fraktpris").setAsFloat(30);
        // Below zero although the supplier's purchase price is positive, so an update run while
        // browsing would replace it.
        f("LeverKostpris").setAsFloat(-1);
        f("LeverPaalager").setAsFloat(7);
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
    }
    // Taken before the editor opens, as the yardstick for the whole walk.
    const auto before = allStored(items());
    ASSERT_EQ(before.size(), size_t(kItems));
    ASSERT_TRUE(items().first());

    int moved = 0;
    withEditor([&] {
        // The state is checked after each click, so an edit started by merely showing an item is
        // reported with that item's number.
        auto step = [&](QToolButton* button, const char* what) {
            button->click();
            ++moved;
            EXPECT_EQ(items().state(), Table::State::Browse) << what << " to " << currentNr().toStdString();
        };
        // From V-000 it takes 119 clicks to reach V-119; the last click has nowhere to go and must
        // stay there without harm.
        for (int i = 0; i < kItems; ++i) // one past the last
            step(editor().NesteKnapp, "Neste");
        EXPECT_EQ(currentNr(), QStringLiteral("V-119"));
        step(editor().ForsteKnapp, "first");
        step(editor().SisteKnapp, "last");
        // Twenty steps back from V-119 end at V-099, the item whose price is changed below.
        for (int i = 0; i < 20; ++i)
            step(editor().ForrigeKnapp, "Forrige");
        // A price changed elsewhere and read anew shows, and changes nothing else.
        QString err;
        // Written straight through the connection, past the table, so the editor cannot know of it
        // until it reads the item anew.
        ASSERT_TRUE(items().connection()->exec(QStringLiteral("UPDATE ") + items().sqlNameOf(QStringLiteral("Varer"))
                                                   + QStringLiteral(" SET \"Innpris\" = 40 WHERE \"Varenr\" = ?"),
                                               {Value::text(currentNr())}, &err))
            << err.toStdString();
        step(editor().OppdaterKnapp, "read anew");
        EXPECT_EQ(editor().DBEInnpris->text(), QStringLiteral("40,00"));
        // A text typed and undone leaves the item too.
        editor().DBETekst->setFocus();
        QTest::keyClicks(editor().DBETekst, QStringLiteral(" 15"));
        // The undo button asks whether to save; this answer drops the typed text.
        AnswerModal(QStringLiteral("Nei"));
        editor().AngreKnapp->click();
        EXPECT_EQ(items().state(), Table::State::Browse);
        step(editor().ForsteKnapp, "first");
    });
    // The 120 steps forward, first, last, 20 back, one reading anew and first again: 120 + 24.
    EXPECT_EQ(moved, kItems + 24);
    auto after = allStored(items());
    ASSERT_EQ(after.size(), before.size());
    // The positions of the two fields that the exception below needs: the item number to find
    // V-099 and the price changed there.
    const int changed = items().def()->fieldIndex(QStringLiteral("Innpris"));
    const int nr = items().def()->fieldIndex(QStringLiteral("Varenr"));
    for (size_t r = 0; r < before.size(); ++r) {
        for (size_t c = 0; c < before[r].size(); ++c) {
            // Just the one price of V-099 is excused; the rest of that record is compared like the
            // others.
            if (after[r][size_t(nr)].toText() == QStringLiteral("V-099") && int(c) == changed)
                continue; // the price written elsewhere
            EXPECT_TRUE(after[r][c] == before[r][c]) << before[r][size_t(nr)].toText().toStdString() << " "
                                                     << items().def()->fields[c].name.toStdString() << ": "
                                                     << before[r][c].toText().toStdString() << " became "
                                                     << after[r][c].toText().toStdString();
        }
    }
}

// A price that would be too large to store is refused with a message: the
// typed price is dropped, the prices stand as the boxes show them, and no
// field ever holds a number that is not finite.
TEST_P(VareFormTest, APriceTooLargeToStoreIsRefused)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    // The markup of 100 percent doubles the purchase price, which is what takes 1E308 past the
    // largest double, about 1.8E308.
    store({{"Innpris", "10"}, {"Kostpris", "10"}, {"PaaslagProsent", "Ja"}, {"Paaslag", "100"}, {"Utpris", "20"},
           {"Flagg", "2"}});
    WriteIniString(ini::SatserMva, QStringLiteral("25"));
    WriteIniString(ini::SatserMva12, QStringLiteral("12"));
    // Looks at the current record as it stands in the table, unsaved values included.
    auto allFinite = [&] {
        for (const FieldDef& d : items().def()->fields) {
            if (d.type == FieldType::Float) {
                EXPECT_TRUE(std::isfinite(items().fieldByName(d.name)->asFloat())) << d.name.toStdString();
            }
        }
    };
    // Takes the record of a message that was queued earlier, so it can be read only after the
    // action that was to be refused.
    auto expectRefusal = [](const std::shared_ptr<ModalSeen>& seen) {
        EXPECT_TRUE(seen->answered);
        EXPECT_TRUE(seen->texts.contains(QStringLiteral("Kan ikke oppdatere prisene"))) << seen->texts.join('|').toStdString();
        EXPECT_TRUE(seen->texts.join(' ').contains(QStringLiteral("blir for stort til å lagres")))
            << seen->texts.join('|').toStdString();
    };
    withEditor([&] {
        // Typed: 1E30 is worked out, 1E308 makes the sales price infinite.
        editor().DBEInnpris->setFocus();
        editor().DBEInnpris->selectAll();
        // Queued before the typing, because the message comes in the middle of it, at the key that
        // completes 1E308.
        auto typed = AnswerModal(QStringLiteral("Ok"));
        QTest::keyClicks(editor().DBEInnpris, QStringLiteral("1E308"));
        expectRefusal(typed);
        EXPECT_FALSE(editor().DBEInnpris->modified());
        // The box has the stored price back, and the prices below match it again: a cost of 10
        // and, with 100 percent, 20.
        EXPECT_EQ(editor().DBEInnpris->text(), QStringLiteral("10,00"));
        EXPECT_DOUBLE_EQ(number("Kostpris"), 10);
        EXPECT_DOUBLE_EQ(number("Utpris"), 20);
        allFinite();

        // A text that is no number waits while it is typed; the field refuses
        // it on leaving, and the prices follow the markup shown again.
        editor().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor())) << "back from the message";
        editor().DBEPaaslag->setFocus();
        editor().DBEPaaslag->selectAll();
        QTest::keyClicks(editor().DBEPaaslag, QStringLiteral("50x"));
        // The last readable text was 50, which makes 10 into 15; the x that follows changes
        // nothing.
        EXPECT_DOUBLE_EQ(number("Utpris"), 15);
        auto notNumber = AnswerModal(QStringLiteral("Ok"));
        QTest::keyClick(editor().DBEPaaslag, Qt::Key_Tab);
        EXPECT_TRUE(notNumber->answered);
        EXPECT_DOUBLE_EQ(number("Paaslag"), 100);
        // The refused text gives way to the stored markup of 100, so the price returns from 15 to
        // 20.
        EXPECT_DOUBLE_EQ(number("Utpris"), 20);

        // The buttons of both panels and the price with VAT say the same and write nothing.
        struct Case {
            const char* what;
            // Kept apart so that the fields can be noted between them: what setUp enters must
            // stand, and what press would write must not appear.
            std::function<void()> setUp, press;
        };
        // Each case grows too large at its own step. The main panel doubles 1E308 through the
        // markup, the supplier unit multiplies it by 10, and the price with VAT, free of tax in
        // class 2, becomes too large as a percentage of a cost price of 10.
        const Case cases[] = {
            {"main panel", [&] { ASSERT_TRUE(f("Innpris").setAsFloat(1e308)); },
             [&] { editor().Oppdaterutpris->click(); }},
            {"supplier unit", [&] {
                 ASSERT_TRUE(f("Variabel").setAsFloat(10));
                 ASSERT_TRUE(f("LeverInnpris").setAsFloat(1e308));
             },
             [&] { editor().OppdaterInnUtEnhetKnapp->click(); }},
            {"price with VAT", [&] { editor().MVABer->setText(QStringLiteral("1E308")); },
             [&] { editor().MVABerKnapp->click(); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The message before this took the focus, and the editor must be active again before
            // it is used.
            editor().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
            // Drops what the step before left behind, so each case starts from the stored prices
            // of 10 and 20.
            ASSERT_TRUE(items().cancel());
            ASSERT_TRUE(EditRecord(items()));
            c.setUp();
            // Noted after setUp, so the huge price itself is part of what must stay: a refused
            // button leaves the fields alone, unlike typing, where the box goes back.
            std::vector<Value> shown;
            for (size_t i = 0; i < items().def()->fields.size(); ++i)
                shown.push_back(items().fieldByName(items().def()->fields[i].name)->value());
            auto refused = AnswerModal(QStringLiteral("Ok"));
            c.press();
            expectRefusal(refused);
            for (size_t i = 0; i < shown.size(); ++i)
                EXPECT_TRUE(items().fieldByName(items().def()->fields[i].name)->value() == shown[i])
                    << items().def()->fields[i].name.toStdString();
            allFinite();
        }
        // The huge values of the last case must not be there to save when the editor closes.
        ASSERT_TRUE(items().cancel());
    });
    EXPECT_EQ(stored(QStringLiteral("A-1"), "Innpris"), QStringLiteral("10"));
    EXPECT_EQ(stored(QStringLiteral("A-1"), "Utpris"), QStringLiteral("20"));
}

// The road a user takes: Ctrl+Enter in the register's grid, prices typed,
// "Lagre og lukk"; the close box leaves the stored record alone.
TEST_P(VareFormTest, OpenedFromTheRegisterTypedAndSaved)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    store({{"PaaslagProsent", "Ja"}, {"Paaslag", "25"}});
    bool editorRan = false;
    // Two nested timers for two nested windows. The outer one runs inside the register window. The
    // inner one is queued before the key that opens the editor, as that key press does not return
    // until the editor has closed, and it then runs in the editor's event loop.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&editor()));
            editor().DBEInnpris->setFocus();
            QTest::keyClicks(editor().DBEInnpris, QStringLiteral("40"));
            QTest::keyClick(editor().DBEInnpris, Qt::Key_Tab);
            editor().DBETekst->setFocus();
            editor().DBETekst->selectAll();
            QTest::keyClicks(editor().DBETekst, QStringLiteral("Kobberrør"));
            editor().Oppdaterutpris->click();
            // With changes pending the undo button is open, while new and delete are shut. After
            // saving it is the other way round, as the second opening below checks for undo and
            // new.
            EXPECT_FALSE(editor().AngreKnapp->isHidden() || !editor().AngreKnapp->isEnabled());
            EXPECT_FALSE(editor().NyKnapp->isEnabled());
            EXPECT_FALSE(editor().SlettKnapp->isEnabled());
            editor().LagreKnapp->click();
            editorRan = true;
        });
        QTest::keyClick(form().DBGrid, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(form().isVisible()) << "back in the register window";
        // Ends VelgFraVareregister, which blocks until the register window closes.
        form().reject();
    });
    VelgFraVareregister(0, false);
    // Fatal, because the stored values below mean nothing if the editor never came up.
    ASSERT_TRUE(editorRan);
    EXPECT_EQ(stored(QStringLiteral("A-1"), "Kostpris"), QStringLiteral("40"));
    // The typed 40 is the cost price, and the markup of 25 percent makes it 50.
    EXPECT_EQ(stored(QStringLiteral("A-1"), "Utpris"), QStringLiteral("50"));
    EXPECT_EQ(stored(QStringLiteral("A-1"), "Tekst"), QStringLiteral("Kobberrør"));

    withEditor([&] {
        EXPECT_TRUE(editor().NyKnapp->isEnabled());
        EXPECT_FALSE(editor().AngreKnapp->isEnabled());
        editor().DBEInnpris->setFocus();
        editor().DBEInnpris->selectAll();
        QTest::keyClicks(editor().DBEInnpris, QStringLiteral("99"));
        // The editor is hidden after this, so withEditor has nothing left to close.
        editor().close(); // the close box
    });
    // The typed 99 has not reached the database.
    EXPECT_EQ(stored(QStringLiteral("A-1"), "Kostpris"), QStringLiteral("40"));
    items().cancel();
}

// Opened and closed where it stood, the editor writes no settings file: its
// place is as stored, and nothing else changed. Moved, it stores its new place,
// and opens there the next time.
TEST_P(VareFormTest, OpenedAndClosedWhereItStoodTheEditorWritesNoSettings)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    withEditor([] {}); // the first closing stores the place the editor never had
    const QString mainFile = MainIniFile();
    const QString userFile = UserIniFile();
    ASSERT_TRUE(FileStamp::Age(mainFile) && FileStamp::Age(userFile));
    // Taken after that first closing, which is allowed to write. The stamps hold the bytes of the
    // files.
    const FileStamp mainBefore = FileStamp::Of(mainFile);
    const FileStamp userBefore = FileStamp::Of(userFile);
    // The place must be in the user's file already, or an unchanged file would prove nothing
    // below.
    ASSERT_TRUE(userBefore.bytes.contains("[VINDU-VARE]"));

    QRect place;
    // Twice, so that a place which shifts a little from one opening to the next would also show.
    for (int i = 0; i < 2; ++i) {
        withEditor([&] {
            // Measured while the editor is open, and kept as the starting point for the move
            // below.
            place = OuterGeometry(&editor());
            EXPECT_EQ(FileStamp::Of(mainFile), mainBefore) << "opened";
            EXPECT_EQ(FileStamp::Of(userFile), userBefore) << "opened";
        });
        EXPECT_EQ(FileStamp::Of(mainFile), mainBefore) << "closed " << i;
        EXPECT_EQ(FileStamp::Of(userFile), userBefore) << "closed " << i;
    }

    // The stored place is that of the outer frame, so the expected corner is reckoned from it and
    // not from the inner area.
    const QPoint moved = place.topLeft() + QPoint(30, 20);
    withEditor([&] { editor().move(editor().pos() + QPoint(30, 20)); });
    EXPECT_EQ(FileStamp::Of(mainFile), mainBefore) << "the main file holds no place";
    const IniDocument stored = IniDocument::load(userFile);
    EXPECT_EQ(stored.value(QStringLiteral("VINDU-VARE"), QStringLiteral("Left")), QString::number(moved.x()));
    EXPECT_EQ(stored.value(QStringLiteral("VINDU-VARE"), QStringLiteral("Top")), QString::number(moved.y()));
    // A move leaves the size as it was.
    EXPECT_EQ(stored.value(QStringLiteral("VINDU-VARE"), QStringLiteral("Width")), QString::number(place.width()));
    withEditor([&] { EXPECT_EQ(OuterGeometry(&editor()), QRect(moved, place.size())); });
}

TEST_P(VareFormTest, UndoAsksAndDrops)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    withEditor([&] {
        editor().DBETekst->setFocus();
        QTest::keyClicks(editor().DBETekst, QStringLiteral(" 15"));
        // The answer no drops the typed text for good: the table goes back to browsing, the box
        // shows the stored text and there is nothing left to undo.
        auto asked = AnswerModal(QStringLiteral("Nei"));
        editor().AngreKnapp->click();
        EXPECT_TRUE(asked->texts.contains(QStringLiteral("Data er endret, vil du lagre endringer")));
        EXPECT_EQ(items().state(), Table::State::Browse);
        EXPECT_EQ(editor().DBETekst->text(), QStringLiteral("Rør"));
        EXPECT_FALSE(editor().AngreKnapp->isEnabled());
    });
}

TEST_P(VareFormTest, SearchWalksTextsAndOffersTheNextHit)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), {}, 0, 0});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 0});
    addItem({QStringLiteral("C-3"), QStringLiteral("Rør 15 mm"), {}, 0, 0});
    auto prompt = [](const QString& text, bool fromStart) {
        // The text is copied into the answer, since the box is filled in later, when the prompt
        // opens.
        return AnswerModal(QStringLiteral("Søk"), [text, fromStart](QWidget*) {
            TMsgForm* m = MsgFormInstance();
            m->LetStr->setText(text);
            m->Hurtig->setChecked(false);
            m->FraStart->setChecked(fromStart);
        });
    };
    withEditor([&] {
        ASSERT_TRUE(items().first());
        prompt(QStringLiteral("rør"), true);
        editor().LetKnapp->click();
        EXPECT_EQ(currentNr(), QStringLiteral("A-1")) << "from the start the first item counts";
        // With Ctrl the last search goes on without a prompt, so no answer is queued here. It
        // passes B-2, which does not hold the text.
        QTest::keyClick(editor().DBETekst, Qt::Key_F7, Qt::ControlModifier);
        EXPECT_EQ(currentNr(), QStringLiteral("C-3"));

        // Nothing more: said, back where it stood, and from the start next time.
        auto none = AnswerModal(QStringLiteral("Ok"));
        // C-3 is the last item, so this search runs off the end of the register.
        QTest::keyClick(editor().DBETekst, Qt::Key_F7, Qt::ControlModifier);
        // The text was typed as rør and is reported in capitals; it also matched Rør, so the
        // search does not mind the case.
        EXPECT_EQ(none->texts.mid(0, 3), (QStringList{QStringLiteral("Fant ikke det du lette etter!"), QStringLiteral("\"RØR\""),
                                            QStringLiteral("Prøv nytt søk.....")}));
        EXPECT_EQ(currentNr(), QStringLiteral("C-3"));

        // The number and the text are one string: "B-2 Bend".
        prompt(QStringLiteral("2 be"), false);
        // Two windows come from one key press: the prompt, whose answer was queued first, and then
        // this message. B-2 would match, but it lies before C-3 and this search does not begin at
        // the start.
        auto notAfter = AnswerModal(QStringLiteral("Ok"));
        QTest::keyClick(editor().DBETekst, Qt::Key_F7);
        EXPECT_TRUE(notAfter->answered) << "nothing after the last item";
        // A search that found nothing ticks the box, so the next one is set to begin at the first
        // item.
        EXPECT_TRUE(MsgFormInstance()->FraStart->isChecked());
        prompt(QStringLiteral("2 be"), true);
        QTest::keyClick(editor().DBETekst, Qt::Key_F7);
        EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
    });
}

// The additional record: typed on an item that has none, it is made for that
// item and saved when the editor moves on.
TEST_P(VareFormTest, AdditionalRecordIsMadeForTheItemAndKept)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    addItem({QStringLiteral("B-2"), QStringLiteral("Bend"), {}, 0, 0});
    // Follows the item register: it shows just the records of the current item, so it is empty for
    // an item that has none.
    Table& extra = *module->table(QStringLiteral("VareTable2"));
    withEditor([&] {
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
        EXPECT_TRUE(extra.isEmpty());
        editor().VareTabs->setCurrentIndex(4);
        editor().DBEVekt->setFocus();
        // The first key typed here has no record to go to, so one has to be started for A-1.
        QTest::keyClicks(editor().DBEVekt, QStringLiteral("2,5"));
        editor().NesteKnapp->click();
        EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
        // The new record stayed with A-1, and B-2 did not get one by being shown.
        EXPECT_TRUE(extra.isEmpty());
        EXPECT_EQ(editor().DBEVekt->text(), QString());

        // Double click on the supplier's number gives it the item's.
        QTest::mouseDClick(editor().DBEdit3, Qt::LeftButton);
        EXPECT_EQ(f("LeverVarenr").asString(), QStringLiteral("B-2"));

        auto noFolder = AnswerModal(QStringLiteral("Ok"));
        editor().MappeKnapp->click();
        EXPECT_TRUE(noFolder->texts.contains(QStringLiteral("Ingen mappe angitt!")));
        auto noDrawing = AnswerModal(QStringLiteral("Ok"));
        editor().TegningKnapp->click();
        EXPECT_TRUE(noDrawing->texts.contains(QStringLiteral("Ingen tegningsfil er angitt")));
        // Leaving B-2 also stores the supplier's number given by the double click, which is
        // checked after the editor has closed.
        editor().ForrigeKnapp->click();
        EXPECT_EQ(editor().DBEVekt->text(), QStringLiteral("2,50"));
    });
    EXPECT_EQ(stored(QStringLiteral("B-2"), "LeverVarenr"), QStringLiteral("B-2"));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
    // Exactly one: coming back to A-1 shows the record made earlier and does not start another.
    ASSERT_EQ(extra.recordCount(), 1);
    // Only the weight was typed; the item number was filled in when the record was made.
    EXPECT_EQ(extra.fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("A-1"));
}

// A new item typed in the editor, with measures that belong to it alone.
TEST_P(VareFormTest, NewItemWithItsAdditionalData)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    Table& extra = *module->table(QStringLiteral("VareTable2"));
    withEditor([&] {
        EXPECT_EQ(editor().windowTitle(), QStringLiteral("A-1 Rør"));
        editor().NyKnapp->click();
        EXPECT_EQ(items().state(), Table::State::Insert);
        EXPECT_FALSE(editor().NyKnapp->isEnabled());
        EXPECT_EQ(editor().windowTitle(), QStringLiteral("Ny vare")) << "neither number nor text yet";
        editor().DBEVarenr->setFocus();
        // Fourteen characters are typed and the last two are not taken.
        QTest::keyClicks(editor().DBEVarenr, QStringLiteral("NY-12345678901"));
        EXPECT_EQ(editor().DBEVarenr->text(), QStringLiteral("NY-123456789")) << "12 characters are typed";
        // Trimmed because the title joins number and text with a space, and the text is still
        // empty.
        EXPECT_EQ(editor().windowTitle().trimmed(), QStringLiteral("NY-123456789"));
        editor().DBETekst->setFocus();
        QTest::keyClicks(editor().DBETekst, QStringLiteral("Ny vare"));
        editor().VareTabs->setCurrentIndex(4);
        editor().DBELengde->setFocus();
        QTest::keyClicks(editor().DBELengde, QStringLiteral("300"));
        // Typing a measure posts the new item first, so that the additional record has a stored
        // item to belong to. From here on the pending changes are in the additional table.
        EXPECT_EQ(items().state(), Table::State::Browse) << "the item is saved before its measures start";
        EXPECT_EQ(extra.state(), Table::State::Insert);
        editor().LagreKnapp->click();
    });
    EXPECT_EQ(stored(QStringLiteral("NY-123456789"), "Tekst"), QStringLiteral("Ny vare"));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("NY-123456789")));
    ASSERT_EQ(extra.recordCount(), 1);
    EXPECT_DOUBLE_EQ(extra.fieldByName(QStringLiteral("Lengde"))->asFloat(), 300);
    // The older item must not have picked up the measures typed for the new one.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
    EXPECT_TRUE(extra.isEmpty());

    // Opened on a new item started in the register's grid.
    ASSERT_TRUE(InsertRecord(items()));
    withEditor([&] { EXPECT_EQ(editor().windowTitle(), QStringLiteral("Ny vare")); });
    // Drops that new item, which never got a number.
    items().cancel();
}

// The picture goes in through the clipboard and out again after the question.
TEST_P(VareFormTest, PictureThroughTheClipboard)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0});
    Table& extra = *module->table(QStringLiteral("VareTable2"));
    // The odd size of 4 by 3 lets the picture be recognised when it comes back through the
    // clipboard.
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    withEditor([&] {
        editor().VareTabs->setCurrentIndex(6);
        QGuiApplication::clipboard()->setImage(red);
        editor().LimInnKnapp->click();
        EXPECT_EQ(extra.state(), Table::State::Insert) << "the item's record starts with its picture";
        EXPECT_FALSE(extra.fieldByName(QStringLiteral("Bilde"))->isNull());
        // Emptied, so the picture found there at the end can only have come from cutting it out.
        QGuiApplication::clipboard()->clear();
        auto no = AnswerModal(QStringLiteral("Nei"));
        editor().KlippUtKnapp->click();
        EXPECT_TRUE(no->texts.contains(QStringLiteral("Vil du klippe ut bilde av denne posten?")));
        EXPECT_FALSE(extra.fieldByName(QStringLiteral("Bilde"))->isNull()) << "no keeps it";
        AnswerModal(QStringLiteral("Ja"));
        editor().KlippUtKnapp->click();
        EXPECT_TRUE(extra.fieldByName(QStringLiteral("Bilde"))->isNull());
        // Cutting out puts the picture on the clipboard before the field is empty for good.
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(4, 3));
        editor().StrekkUt->setChecked(true);
        EXPECT_TRUE(editor().DBImageBilde->stretched());
        // Drops the record that the pasted picture started, so nothing of it is left to save on
        // closing.
        extra.cancel();
    });
}

TEST_P(VareFormTest, DatePickersStartFromTodayAndWriteTheirField)
{
    // The date given here is the item's SistUt, which the picker shows until it gets the focus.
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 0, 0, QDate(2026, 3, 2)});
    withEditor([&] {
        DbDatePicker* picker = editor().SistUtPicker;
        EXPECT_EQ(picker->date(), QDate(2026, 3, 2));
        picker->setFocus();
        EXPECT_EQ(picker->date(), QDate::currentDate()) << "picking starts from today";
        EXPECT_EQ(items().state(), Table::State::Browse) << "showing today writes nothing";
        // Unlike the focus above, a chosen date is written to the field, and that puts the item in
        // edit.
        picker->setDate(QDate(2026, 5, 17));
        EXPECT_EQ(items().state(), Table::State::Edit);
        EXPECT_EQ(f("SistUt").asDateTime().date(), QDate(2026, 5, 17));
        EXPECT_EQ(editor().DBESistUt->text(), QStringLiteral("17.05.2026"));
        editor().LagreKnapp->click();
    });
    // Only the start is compared, as the field holds a date with a time. The stored text has the
    // year first, where the box shows the day first.
    EXPECT_TRUE(stored(QStringLiteral("A-1"), "SistUt").startsWith(QStringLiteral("2026-05-17")));
}

// The tests above take the engine as a parameter and get it from here, so each of them runs once
// on the single-user engine and once over TCP/IP.
INSTANTIATE_TEST_SUITE_P(Backends, VareFormTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
