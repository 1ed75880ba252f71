/*
 * Checks two widgets that write a choice, not typed text, to the record: a drop-down filled from a
 * supplier table and a date box. SetUp opens both tables, binds the widgets to the items and
 * connects the drop-down's picked signal to a handler that copies the supplier's number. One
 * choice thus fills two fields of the item, the name through the binding and the number through
 * the handler. Both tests then move on to an item without values to see that showing it changes
 * nothing.
 */
#include "EngineFixture.h"
#include "ModalAnswer.h"

#include "widgets/DbDatePicker.h"
#include "widgets/DbLookupCombo.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

// Items with a supplier's name, number and a date, a supplier table to pick
// from, and a window with the drop-down and the date box over the items.
class DbLookupDateTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        suppliersDef_.tableName = QStringLiteral("Lever");
        suppliersDef_.orderFields = {QStringLiteral("Navn")};
        suppliersDef_.fields = {TestField(QStringLiteral("Nr"), FieldType::Float), TestField(QStringLiteral("Navn"), FieldType::String, 30)};
        itemsDef_.tableName = QStringLiteral("Varer");
        itemsDef_.orderFields = {QStringLiteral("Varenr")};
        itemsDef_.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 10),
                            TestField(QStringLiteral("LeverNavn"), FieldType::String, 30),
                            TestField(QStringLiteral("Levernr"), FieldType::String, 8),
                            TestField(QStringLiteral("SistInn"), FieldType::DateTime)};
        // The drop-down is told only the engine, alias and table name, so the definition of
        // "Lever" is put in a catalog for the engine. The engine gets a pointer to this member,
        // not a copy.
        engine_->catalog = &catalog_;
        catalog_.add(suppliersDef_);
        suppliers = openTable(suppliersDef_);
        addRecord(*suppliers, {{"Nr", "20001"}, {"Navn", "Rørgrossisten"}});
        addRecord(*suppliers, {{"Nr", "20002"}, {"Navn", "Elektro AS"}});
        items = openTable(itemsDef_);
        addRecord(*items, {{"Varenr", "A1"}, {"LeverNavn", "Rørgrossisten"}, {"Levernr", "20001"}, {"SistInn", "01.12.2026"}});
        // B2 has neither supplier nor date, for the checks of how empty fields are shown.
        addRecord(*items, {{"Varenr", "B2"}});
        items->first();
        source = std::make_unique<DataSource>();
        source->setDataSet(items.get());
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        supplier = new DbLookupCombo(window.get());
        supplier->setDataSource(source.get());
        supplier->setDataField(QStringLiteral("LeverNavn"));
        // "Navn" is what the list shows; the fields in braces come along with a choice, so "Nr" is
        // v[0] in the handler below.
        supplier->setList(engine_.get(), alias_, QStringLiteral("Lever"), QStringLiteral("Navn"), {QStringLiteral("Nr")});
        // As the item editor does: the supplier's number goes with its name.
        QObject::connect(supplier, &DbLookupCombo::picked, [this](const std::vector<Value>& v) {
            // "Nr" is a float and "Levernr" a string, so the number goes through an integer: 20002
            // becomes "20002", with no decimals.
            items->fieldByName(QStringLiteral("Levernr"))->setAsString(QString::number(v[0].toInteger()));
        });
        lastIn = new DbDatePicker(window.get());
        lastIn->setDataSource(source.get());
        lastIn->setDataField(QStringLiteral("SistInn"));
        column->addWidget(supplier);
        column->addWidget(lastIn);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // The widgets are deleted with the window while the source and both tables are still
        // there; then the source goes, and the tables last.
        window.reset();
        source.reset();
        items.reset();
        suppliers.reset();
        EngineTest::TearDown();
    }

    TableDef suppliersDef_, itemsDef_;
    Catalog catalog_;
    std::unique_ptr<Table> suppliers, items;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<QWidget> window;
    DbLookupCombo* supplier = nullptr;
    DbDatePicker* lastIn = nullptr;
};

TEST_P(DbLookupDateTest, ChoosingASupplierWritesItsNameAndHandsOverItsNumber)
{
    // Ordered by name, the last supplier is "Rørgrossisten". The test picks the other one, so a
    // list that moved this cursor would be noticed.
    suppliers->last();
    const QString before = suppliers->fieldByName(QStringLiteral("Navn"))->asString();
    QString why;
    ASSERT_TRUE(supplier->readList(&why)) << why.toStdString();
    EXPECT_EQ(supplier->currentText(), QStringLiteral("Rørgrossisten"));
    EXPECT_EQ(supplier->count(), 2);
    const int elektro = supplier->findText(QStringLiteral("Elektro AS"));
    ASSERT_GE(elektro, 0);
    // Qt sends activated() only for a user's choice, not when the index is set by code, so the
    // test emits it itself.
    emit supplier->activated(elektro); // as a choice in the drop-down
    EXPECT_EQ(items->state(), Table::State::Edit);
    EXPECT_EQ(items->fieldByName(QStringLiteral("LeverNavn"))->asString(), QStringLiteral("Elektro AS"));
    EXPECT_EQ(items->fieldByName(QStringLiteral("Levernr"))->asString(), QStringLiteral("20002"));
    EXPECT_EQ(suppliers->fieldByName(QStringLiteral("Navn"))->asString(), before)
        << "the list is read through a cursor of its own";
    // The changed item is saved before the move, so the next check only concerns showing B2.
    ASSERT_TRUE(items->post());
    items->next();
    EXPECT_EQ(supplier->currentIndex(), -1) << "an item without a supplier shows none";
}

TEST_P(DbLookupDateTest, APickedDateGoesToTheFieldWithoutATimeOfDay)
{
    // "01.12.2026" was stored day first, so this is 1 December.
    EXPECT_EQ(lastIn->date(), QDate(2026, 12, 1));
    lastIn->setDate(QDate(2026, 12, 24)); // as the calendar does
    EXPECT_EQ(items->state(), Table::State::Edit);
    // The field is a date and time, so a picked day must be stored as midnight.
    EXPECT_EQ(items->fieldByName(QStringLiteral("SistInn"))->asDateTime(), QDateTime(QDate(2026, 12, 24), QTime(0, 0)));
    ASSERT_TRUE(items->post());
    items->next();
    // Today is only a suggestion on the screen. If showing it wrote the field, walking past an
    // item would give it a date, so the state and the null are checked as well.
    EXPECT_EQ(lastIn->date(), QDate::currentDate()) << "an empty date suggests today";
    EXPECT_EQ(items->state(), Table::State::Browse) << "showing it is no change";
    EXPECT_TRUE(items->fieldByName(QStringLiteral("SistInn"))->isNull());
}

INSTANTIATE_TEST_SUITE_P(Backends, DbLookupDateTest, ::testing::ValuesIn(EngineBackends()),
                         [](const auto& info) { return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL"; });

} // namespace
