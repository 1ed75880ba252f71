#include "EngineFixture.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"

#include "widgets/DbGrid.h"
#include "widgets/DbGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

// A grid over 300 items "V000".."V299" (several blocks), shown in a window.
class DbGridTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        def = itemDef();
        table = openTable(def);
        for (int i = 0; i < kItems; ++i)
            addRecord(*table, {{"Varenr", QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'))},
                               {"PaaLager", QString::number(i)}});
        table->first();
        source.setDataSet(table.get());
        grid = std::make_unique<DbGrid>();
        grid->setDataSource(&source);
        grid->resize(600, 300);
        grid->show();
        QApplication::setActiveWindow(grid.get());
        grid->setFocus();
    }
    void TearDown() override
    {
        grid.reset();
        source.setDataSet(nullptr);
        table.reset();
        EngineTest::TearDown();
    }
    DbGridModel& model() { return *grid->gridModel(); }
    QString cell(int row, int column = 0) { return model().data(model().index(row, column), Qt::DisplayRole).toString(); }
    QString nr() { return table->fieldByName(QStringLiteral("Varenr"))->asString(); }

    static constexpr int kItems = 300;
    static constexpr int kFirstRows = 256; // the rows a long view shows before it scrolls
    TableDef def;
    std::unique_ptr<Table> table;
    DataSource source;
    std::unique_ptr<DbGrid> grid;
};

TEST_P(DbGridTest, ShowsAnyPartOfTheViewInOrder)
{
    // The first rows show at once, the rest when the grid scrolls to its end.
    EXPECT_EQ(model().rowCount(), kFirstRows);
    EXPECT_TRUE(model().canFetchMore({}));
    grid->scrollToBottom();
    EXPECT_EQ(model().rowCount(), kItems);
    EXPECT_FALSE(model().canFetchMore({}));
    EXPECT_EQ(model().columnCount(), 10); // every visible field, the memo and picture too
    EXPECT_EQ(model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Varenr"));
    // From the end, from the middle, walking back and forth across blocks.
    for (int row : {299, 150, 0, 63, 64, 65, 200, 199, 128, 127})
        EXPECT_EQ(cell(row), QStringLiteral("V%1").arg(row, 3, 10, QLatin1Char('0'))) << row;
    EXPECT_EQ(cell(42, 2), QStringLiteral("42,00")); // display format of the field
    EXPECT_EQ(model().data(model().index(42, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
}

TEST_P(DbGridTest, CurrentRowIsTheCurrentRecordBothWays)
{
    table->moveBy(150);
    EXPECT_EQ(grid->currentIndex().row(), 150);
    EXPECT_EQ(model().headerData(150, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("\u25B6"));
    grid->setCurrentIndex(model().index(10, 1));
    EXPECT_EQ(nr(), QStringLiteral("V010"));
    grid->setCurrentIndex(model().index(250, 1)); // a jump beyond one block
    EXPECT_EQ(nr(), QStringLiteral("V250"));
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(nr(), QStringLiteral("V249"));
    table->last(); // past the rows shown: they grow to it
    EXPECT_EQ(grid->currentIndex().row(), kItems - 1);
    // A filter is a new view: rows, count and place follow.
    table->setFilterText(QStringLiteral("PAALAGER<10"));
    table->setFiltered(true);
    EXPECT_EQ(model().rowCount(), 10);
    EXPECT_EQ(cell(9), QStringLiteral("V009"));
}

TEST_P(DbGridTest, KeysPastTheRowsShownGoOnIntoTheView)
{
    // Down on the last row shown is the next record, not a new line.
    grid->setCurrentIndex(model().index(kFirstRows - 1, 0));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(nr(), QStringLiteral("V%1").arg(kFirstRows));
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(nr(), QStringLiteral("V000"));
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(nr(), QStringLiteral("V299"));
    EXPECT_EQ(model().rowCount(), kItems);
}

TEST_P(DbGridTest, ATableThatMovesPastTheRowsShownTakesThemWithIt)
{
    // A search lands beyond the first rows: the grid stands on it and knows
    // the view's end from there, without counting the whole view. It finds
    // the place once the event loop is free, and meanwhile stands on no row
    // rather than on the one it left.
    grid->setCurrentIndex(model().index(3, 0));
    ASSERT_TRUE(table->findKey({Value::text(QStringLiteral("V280"))}));
    EXPECT_FALSE(grid->currentIndex().isValid());
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 280);
    EXPECT_EQ(model().rowCount(), kItems);
    EXPECT_FALSE(model().canFetchMore({}));
    EXPECT_EQ(cell(299), QStringLiteral("V299"));
}

TEST_P(DbGridTest, EditsInPlaceAndSavesWhenTheRowChanges)
{
    grid->setCurrentIndex(model().index(5, 1));
    ASSERT_TRUE(model().setData(model().index(5, 1), QStringLiteral("skrue"), Qt::EditRole));
    EXPECT_EQ(table->state(), Table::State::Edit);
    EXPECT_EQ(model().headerData(5, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("I"));
    EXPECT_EQ(cell(5, 1), QStringLiteral("skrue"));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(nr(), QStringLiteral("V006"));
    EXPECT_EQ(cell(5, 1), QStringLiteral("skrue"));
    // A text the field refuses keeps the record as it was.
    AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(model().setData(model().index(6, 2), QStringLiteral("mange"), Qt::EditRole));
    EXPECT_EQ(cell(6, 2), QStringLiteral("6,00"));
    table->cancel();
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}

TEST_P(DbGridTest, NewLinesShowWhereTheyGoAndEmptyOnesAreDropped)
{
    // Insert shows a line at the current row; Esc takes it away.
    table->moveBy(3);
    const int shown = model().rowCount();
    ASSERT_TRUE(table->insert());
    EXPECT_EQ(model().rowCount(), shown + 1);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(cell(3), QString());
    EXPECT_EQ(cell(4), QStringLiteral("V003"));
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    EXPECT_EQ(model().rowCount(), shown);
    EXPECT_EQ(nr(), QStringLiteral("V003"));

    // Down on the last line appends; leaving it untouched drops it.
    table->last();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    ASSERT_EQ(table->state(), Table::State::Insert);
    EXPECT_EQ(grid->currentIndex().row(), kItems);
    QTest::keyClick(grid.get(), Qt::Key_Down); // no second new line while this one is empty
    EXPECT_EQ(model().rowCount(), kItems + 1);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(model().rowCount(), kItems);
    EXPECT_EQ(nr(), QStringLiteral("V299"));

    // A typed new line is saved when the row changes and takes its place in the order.
    table->last();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    ASSERT_TRUE(model().setData(model().index(kItems, 0), QStringLiteral("V0995"), Qt::EditRole));
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(model().rowCount(), kItems + 1);
    EXPECT_EQ(cell(100), QStringLiteral("V0995"));

    // Focus leaving the grid drops an empty new line.
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    ASSERT_TRUE(table->insert());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(grid.get(), &out);
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_EQ(model().rowCount(), kItems + 1);
}

TEST_P(DbGridTest, ASaveFromElsewhereTakesTheCellBeingTyped)
{
    grid->setCurrentIndex(model().index(7, 1));
    ASSERT_TRUE(table->edit());
    grid->edit(grid->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("mutter"));
    ASSERT_TRUE(table->post()); // as the navigator's "Lagre" or F3 would
    EXPECT_EQ(table->fieldByName(QStringLiteral("Tekst"))->asString(), QStringLiteral("mutter"));
}

TEST_P(DbGridTest, TitleClickNamesTheField)
{
    QString clicked;
    QObject::connect(grid.get(), &DbGrid::titleClicked, [&](const QString& f) { clicked = f; });
    emit grid->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(clicked, QStringLiteral("Tekst"));
}

// Figures as the suite's files can hold them: the hyphen-minus, not the
// locale's U+2212, and an amount with its sign instead of in parentheses.
TEST_P(DbGridTest, NegativeFiguresShowWithTheHyphenMinus)
{
    TableDef saldo = itemDef();
    saldo.tableName = QStringLiteral("Saldo");
    saldo.fields[3].currency = true;
    auto t = openTable(saldo);
    addRecord(*t, {{"Varenr", QStringLiteral("N-1")}, {"PaaLager", QStringLiteral("-30")}, {"Minimum", QStringLiteral("-7")}});
    DataSource negative;
    negative.setDataSet(t.get());
    DbGrid view;
    view.setDataSource(&negative);
    DbGridModel& m = *view.gridModel();
    EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("-30,00"));
    EXPECT_EQ(m.data(m.index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("kr -7,00").replace(QLatin1Char(' '), QChar(0xa0)));
    EXPECT_EQ(t->fieldByName(QStringLiteral("Minimum"))->editText(), QStringLiteral("-7,00"));
    negative.setDataSet(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, DbGridTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
