/*
 * Drives DbEdit with simulated clicks and keys to check how it shows its field and when typed text
 * reaches it. Typing puts the table in edit state, but the text stays in the widget until Enter,
 * loss of focus or Post moves it to the field. Results are therefore read at three levels: the
 * widget's text, the current record, and stored(), which opens the table through a second engine
 * and sees only what was posted. Answers to message boxes must be arranged before the key or click
 * that opens them.
 */
#include "ControlsFixture.h"

#include "data/tabell/Tableuni.h"

#include <QDialog>
#include <QVBoxLayout>

namespace {

using B = DbNavigator::Button;

class DbEditTest : public ControlsTest {};

TEST_P(DbEditTest, ShowsTheFieldAndFollowsItsSource)
{
    EXPECT_EQ(unit->field(), table->fieldByName("Enhet")) << "the field name is found without regard to case";
    EXPECT_EQ(unit->text(), "stk");
    // Taken from the field's size of 3 in the table definition.
    EXPECT_EQ(unit->maxLength(), 3);
    EXPECT_TRUE(unit->alignment() & Qt::AlignLeft);
    EXPECT_EQ(price->text(), "12,50") << "display text";
    EXPECT_TRUE(price->alignment() & Qt::AlignRight);

    QTest::mouseClick(price, Qt::LeftButton);
    ASSERT_TRUE(price->hasFocus());
    EXPECT_EQ(price->text(), "12,50") << "edit text while it has the focus, in the display format";

    press(B::Next);
    // The navigator's buttons must not take the focus; the test of saving while typing depends on
    // this.
    EXPECT_TRUE(price->hasFocus());
    EXPECT_EQ(price->text(), "3,00");
    EXPECT_EQ(unit->text(), "m");
    press(B::Last);
    EXPECT_EQ(unit->text(), "kg");

    // Changes of the field made elsewhere show at once.
    ASSERT_TRUE(table->edit());
    table->fieldByName("Enhet")->setAsString("ltr");
    table->fieldByName("Pris")->setAsString("7");
    EXPECT_EQ(unit->text(), "ltr");
    EXPECT_EQ(price->text(), "7,00");
    // Cancelling undoes the field changes, and the edit must follow back without being told.
    table->cancel();
    EXPECT_EQ(unit->text(), "kg");

    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(price->text(), "100,00") << "display text again";
}

TEST_P(DbEditTest, TypedTextGoesToTheFieldAndIsSaved)
{
    struct Way {
        const char* what;
        // Moves the typed text from the edit to the field, or does nothing where Post has to do so
        // itself.
        std::function<void()> commit;
    };
    const std::vector<Way> ways = {
        {"Enter", [&] { QTest::keyClick(unit, Qt::Key_Return); }},
        {"leaving the edit", [&] { QTest::mouseClick(other, Qt::LeftButton); }},
        {"none: save pressed while typing", [] {}},
    };
    QStringList expected{"stk", "m", "kg"};
    for (size_t i = 0; i < ways.size(); ++i) {
        const Way& w = ways[i];
        table->first();
        // Each way works on a record of its own: the first, second and third.
        table->moveBy(int(i));
        const QString typed = QStringLiteral("x%1").arg(i);
        typeInto(unit, typed);
        EXPECT_EQ(table->state(), Table::State::Edit) << w.what << ": typing starts the edit";
        EXPECT_EQ(current("Enhet"), expected[int(i)]) << w.what << ": not yet in the field";
        w.commit();
        // The third way has committed nothing yet, so there is nothing to check until Post. The
        // click on Post leaves the focus in the edit, so the post itself has to collect the
        // pending text.
        if (i < 2) {
            EXPECT_EQ(current("Enhet"), typed) << w.what;
            EXPECT_EQ(table->state(), Table::State::Edit) << w.what;
        }
        press(B::Post);
        EXPECT_EQ(table->state(), Table::State::Browse) << w.what;
        expected[int(i)] = typed;
        EXPECT_EQ(stored("Enhet"), expected) << w.what;
        EXPECT_EQ(unit->text(), typed) << w.what;
    }

    // Longer than the field: the edit takes no more than it holds.
    typeInto(unit, "abcdef");
    EXPECT_EQ(unit->text(), "abc");
}

TEST_P(DbEditTest, ARefusedTextShowsWhyAndKeepsTheOldValue)
{
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Enter", [&] { QTest::keyClick(price, Qt::Key_Return); }},
        {"leaving the edit", [&] { QTest::mouseClick(other, Qt::LeftButton); }},
    };
    for (const auto& [what, commit] : ways) {
        typeInto(price, "abc");
        // Arranged after the typing and just before the commit, which is what opens the message.
        auto seen = AnswerModal("Ok");
        commit();
        EXPECT_TRUE(seen->answered) << what;
        EXPECT_EQ(seen->title, "Feilmelding...") << what;
        EXPECT_TRUE(seen->texts.contains(QStringLiteral("'abc' er ikke en gyldig verdi for feltet \"Pris\""))) << what;
        EXPECT_EQ(table->fieldByName("Pris")->asFloat(), 12.5) << what;
        // The refused text is dropped, so leaving the edit later does not bring the same message
        // again.
        EXPECT_FALSE(price->modified()) << what;
        EXPECT_TRUE(price->text() == "12,5" || price->text() == "12,50") << what;
    }
    // The table is still in edit state after the refusals; posting must save the old price
    // unchanged.
    press(B::Post);
    EXPECT_EQ(stored("Pris"), (QStringList{"12,5", "3", "100"}));

    // A pasted character the field cannot hold: refused alike, naming it.
    QTest::mouseClick(unit, Qt::LeftButton);
    unit->selectAll();
    // The emoji takes two UTF-16 units, so with the "s" the text just fills the length of 3. The
    // refusal is then about the character, not the length.
    unit->insert(QStringLiteral("s😀")); // as a paste puts it in
    ASSERT_TRUE(unit->modified());
    auto seen = AnswerModal("Ok");
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Feltet \"Enhet\" kan ikke lagre tegnet \"😀\""))) << seen->texts.join('|').toStdString();
    EXPECT_EQ(unit->text(), "stk");
    press(B::Post);
    EXPECT_EQ(stored("Enhet"), (QStringList{"stk", "m", "kg"}));

    // A text the field takes is stored in its own form.
    typeInto(price, "2,25");
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(price->text(), "2,25");
    press(B::Post);
    EXPECT_EQ(stored("Pris").first(), "2,25");
}

TEST_P(DbEditTest, EscBringsBackTheFieldValue)
{
    typeInto(unit, "xx");
    ASSERT_EQ(unit->text(), "xx");
    QTest::keyClick(unit, Qt::Key_Escape);
    EXPECT_EQ(unit->text(), "stk");
    EXPECT_FALSE(unit->modified());
    // After Esc there is nothing left to commit, so Enter must not bring "xx" back.
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_EQ(current("Enhet"), "stk");
    press(B::Post);
    EXPECT_EQ(stored("Enhet"), (QStringList{"stk", "m", "kg"}));

    // With nothing typed, Esc is the window's (a dialog's cancel button).
    QDialog dialog;
    auto* edit = new DbEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(edit);
    edit->setDataSource(source.get());
    edit->setDataField("Enhet");
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    edit->setFocus(Qt::OtherFocusReason);
    // The unmodified edit lets the key through, and QDialog closes on Esc.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_P(DbEditTest, NoTypingWhereNothingCanChange)
{
    struct Case {
        const char* what;
        // Puts the obstacle in place and takes it away again. The empty table has no undo and must
        // stay last, because the insert after the loop builds on it.
        std::function<void()> make, undo;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"read-only edit", [&] { unit->setReadOnly(true); }, [&] { unit->setReadOnly(false); }, "stk"},
        {"read-only table", [&] { ASSERT_TRUE(OpenTableMode(*table, 0)); }, [&] { ASSERT_TRUE(OpenTableMode(*table, 1)); }, "stk"},
        {"empty table", [&] { ASSERT_TRUE(table->emptyTable()); }, [] {}, ""},
    };
    for (const Case& c : cases) {
        c.make();
        typeInto(unit, "zz");
        EXPECT_EQ(unit->text(), c.shown) << c.what;
        // The keys must not only leave the text alone but also not start an edit.
        EXPECT_EQ(table->state(), Table::State::Browse) << c.what;
        EXPECT_TRUE(unit->isEnabled()) << c.what;
        QTest::mouseClick(other, Qt::LeftButton);
        c.undo();
    }
    // A new record on the empty table takes text again.
    press(B::Insert);
    typeInto(unit, "nye");
    QTest::keyClick(unit, Qt::Key_Return);
    EXPECT_EQ(current("Enhet"), "nye");
}

TEST_P(DbEditTest, ClosedTableLeavesItEmptyAndDisabled)
{
    // The focus is in the edit when the table closes, the harder case for clearing it.
    QTest::mouseClick(unit, Qt::LeftButton);
    CloseTable(*table);
    EXPECT_EQ(unit->text(), "");
    EXPECT_FALSE(unit->isEnabled());
    EXPECT_EQ(price->text(), "");
    EXPECT_FALSE(price->isEnabled());

    // Reopening is enough: the edits find their field again without a new binding.
    ASSERT_TRUE(OpenTable(*table));
    EXPECT_TRUE(unit->isEnabled());
    EXPECT_EQ(unit->text(), "stk");

    // Unbound or bound to no such field: the same.
    unit->setDataField("Mangler");
    EXPECT_FALSE(unit->isEnabled());
    EXPECT_EQ(unit->text(), "");
    // Bound to a real field again, so that the next check can only fail or pass on the loss of the
    // source.
    unit->setDataField("enhet");
    // Destroys the data source while the edits still refer to it; they must let go of it at once.
    source.reset();
    EXPECT_FALSE(unit->isEnabled());
    EXPECT_EQ(unit->text(), "");
}

// Runs every test once for each backend, with SQLite or PostgreSQL in its name.
INSTANTIATE_TEST_SUITE_P(Backends, DbEditTest, ::testing::ValuesIn(EngineBackends()), backendName);

} // namespace
