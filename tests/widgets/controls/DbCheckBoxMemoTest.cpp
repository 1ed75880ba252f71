/*
 * Runs a check box and a memo bound to the same record through one DataSource, and checks what
 * they show, what they write back and what they refuse. SetUp opens a table with two items and
 * builds the window; the tests then send mouse and key events, or move and close the table, and
 * look at the widgets and the table's state. What was saved is read back with stored(), so a value
 * passes from widget to record to database before it counts. The suite runs once for each backend
 * that EngineBackends() gives.
 */
#include "EngineFixture.h"
#include "ModalAnswer.h"

#include "widgets/DbCheckBox.h"
#include "widgets/DbMemo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Two items with a true/false field and a note, behind a shown window with a
// check box, a memo and a plain edit to move the focus to.
class DbCheckBoxMemoTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // tables below would still be opened. TearDown runs all the same and finds empty pointers
        // to reset.
        if (IsSkipped())
            return;
        def_.tableName = QStringLiteral("Notater");
        def_.orderFields = {QStringLiteral("Varenr")};
        def_.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 10), TestField(QStringLiteral("Arbeid"), FieldType::Boolean),
                       TestField(QStringLiteral("Notat"), FieldType::Memo)};
        table = openTable(def_);
        addRecord(*table, {{"Varenr", "A1"}, {"Arbeid", "Ja"}, {"Notat", "første linje"}});
        // B2 has no note and its box is off, so moving from A1 to B2 must change both widgets.
        addRecord(*table, {{"Varenr", "B2"}, {"Arbeid", "Nei"}});
        table->first();
        source = std::make_unique<DataSource>();
        source->setDataSet(table.get());
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        box = new DbCheckBox(QStringLiteral("Arbeid"), window.get());
        box->setDataSource(source.get());
        box->setDataField(QStringLiteral("ARBEID"));
        memo = new DbMemo(window.get());
        memo->setDataSource(source.get());
        memo->setDataField(QStringLiteral("notat"));
        other = new QLineEdit(window.get());
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(memo), static_cast<QWidget*>(other)})
            column->addWidget(w);
        window->show();
        QApplication::setActiveWindow(window.get());
        // The focus starts outside the bound widgets, so a test decides itself when one of them is
        // entered or left.
        other->setFocus(Qt::OtherFocusReason);
    }
    void TearDown() override
    {
        // The window goes first and deletes its child widgets while the source and table they are
        // bound to still exist; the source goes before the table it points at.
        window.reset();
        source.reset();
        table.reset();
        EngineTest::TearDown();
    }
    QString stored(const QString& nr, const QString& field)
    {
        auto reader = newEngine();
        auto t = openOn(*reader, def_);
        while (!t->eof() && t->fieldByName(QStringLiteral("Varenr"))->asString() != nr)
            t->next();
        return t->eof() ? QStringLiteral("<none>") : t->fieldByName(field)->asString();
    }

    TableDef def_;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<QWidget> window;
    // The window owns these three as child widgets, so they are not deleted by hand and are
    // invalid once it is reset.
    DbCheckBox* box = nullptr;
    DbMemo* memo = nullptr;
    QLineEdit* other = nullptr;
};

TEST_P(DbCheckBoxMemoTest, ShowTheCurrentRecordAndNothingWhileClosed)
{
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("første linje"));
    table->next();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(memo->toPlainText(), QString());
    EXPECT_EQ(table->state(), Table::State::Browse) << "showing a record is no change of it";
    table->close();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_EQ(memo->toPlainText(), QString());
}

TEST_P(DbCheckBoxMemoTest, AClickAndTypedLinesGoToTheRecordAndAreSaved)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); // on the box itself
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(table->state(), Table::State::Edit);
    EXPECT_FALSE(table->fieldByName(QStringLiteral("Arbeid"))->asBoolean()) << "written to the record at once";

    memo->setFocus(Qt::OtherFocusReason);
    // With the cursor at the end, Return and the text are added after "første linje" and not in
    // front of it.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("andre linje"));
    EXPECT_TRUE(memo->modified());
    other->setFocus(Qt::TabFocusReason); // leaving the memo writes its text
    EXPECT_FALSE(memo->modified());
    ASSERT_TRUE(table->post()) << table->lastError().toStdString();
    EXPECT_EQ(stored(QStringLiteral("A1"), QStringLiteral("Arbeid")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("A1"), QStringLiteral("Notat")), QStringLiteral("første linje\nandre linje"));

    // Text being typed is saved with the record, whoever saves it.
    memo->setFocus(Qt::OtherFocusReason);
    // The focus stays in the memo, so post() itself has to bring in the pending text. The check
    // uses contains() and leaves open where the '!' lands.
    QTest::keyClicks(memo, QStringLiteral("!"));
    ASSERT_TRUE(table->post()) << table->lastError().toStdString();
    EXPECT_TRUE(stored(QStringLiteral("A1"), QStringLiteral("Notat")).contains(QLatin1Char('!')));
}

TEST_P(DbCheckBoxMemoTest, NothingToChangeOnAReadOnlyTable)
{
    table->close();
    // The flag is set between close() and open(), and the widgets follow the reopened table
    // without being bound again.
    table->readOnly = true;
    ASSERT_TRUE(table->open());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(memo->isEnabled());
    EXPECT_TRUE(memo->isReadOnly()) << "the note can be read and copied, not typed into";
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); // on the box itself
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(table->state(), Table::State::Browse);
}

// Each backend other than singleUser() is named "PostgreSQL"; two of them would give the same test
// name, which GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(Backends, DbCheckBoxMemoTest, ::testing::ValuesIn(EngineBackends()),
                         [](const auto& info) { return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL"; });

} // namespace
