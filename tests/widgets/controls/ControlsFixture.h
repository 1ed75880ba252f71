#pragma once
#include "EngineFixture.h"
#include "ModalAnswer.h"

#include "widgets/DbEdit.h"
#include "widgets/DbNavigator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

// A small unit table (three records, ordered by item number) behind a shown
// window with a navigator, an edit on "ENHET", one on the price, and a plain
// edit to move the focus to.
class ControlsTest : public EngineTest {
protected:
    static TableDef unitDef()
    {
        TableDef t;
        t.tableName = QStringLiteral("Enheter");
        t.orderFields = {QStringLiteral("Varenr")};
        t.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 10), TestField(QStringLiteral("Enhet"), FieldType::String, 3),
                    TestField(QStringLiteral("Pris"), FieldType::Float), TestField(QStringLiteral("Antall"), FieldType::Float)};
        t.fields[2].displayFormat = QStringLiteral("0.00");
        t.fields[3].required = true;
        return t;
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        def_ = unitDef();
        table = openTable(def_);
        addRecord(*table, {{"Varenr", "A1"}, {"Enhet", "stk"}, {"Pris", "12,5"}, {"Antall", "1"}});
        addRecord(*table, {{"Varenr", "B2"}, {"Enhet", "m"}, {"Pris", "3"}, {"Antall", "2"}});
        addRecord(*table, {{"Varenr", "C3"}, {"Enhet", "kg"}, {"Pris", "100"}, {"Antall", "3"}});
        table->first();
        source = std::make_unique<DataSource>();
        source->setDataSet(table.get());

        window = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(window.get());
        nav = new DbNavigator(window.get());
        nav->setDataSource(source.get());
        unit = new DbEdit(window.get());
        unit->setDataSource(source.get());
        unit->setDataField(QStringLiteral("ENHET"));
        price = new DbEdit(window.get());
        price->setDataSource(source.get());
        price->setDataField(QStringLiteral("pris"));
        other = new QLineEdit(window.get());
        for (QWidget* w : {static_cast<QWidget*>(nav), static_cast<QWidget*>(unit), static_cast<QWidget*>(price), static_cast<QWidget*>(other)})
            row->addWidget(w);
        window->show();
        QApplication::setActiveWindow(window.get());
        other->setFocus(Qt::OtherFocusReason);
    }

    void TearDown() override
    {
        window.reset();
        source.reset();
        table.reset();
        EngineTest::TearDown();
    }

    // '1' for each enabled button, in button order.
    QString enabled() const
    {
        QString out;
        for (int i = 0; i < DbNavigator::kButtonCount; ++i)
            out += nav->button(DbNavigator::Button(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    void press(DbNavigator::Button b) { QTest::mouseClick(nav->button(b), Qt::LeftButton); }
    QString current(const char* field = "Varenr") { return table->fieldByName(QString::fromLatin1(field))->asString(); }
    // What another client reads from the database.
    QStringList stored(const char* field)
    {
        auto engine = newEngine();
        auto t = openOn(*engine, def_);
        return column(*t, QString::fromLatin1(field));
    }
    // Types into an edit as the user does: click into it, select all, type.
    void typeInto(QLineEdit* e, const QString& text)
    {
        // Offscreen, a window gets no activation back when a modal one closes.
        QApplication::setActiveWindow(e->window());
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    TableDef def_;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<QWidget> window;
    DbNavigator* nav = nullptr;
    DbEdit* unit = nullptr;
    DbEdit* price = nullptr;
    QLineEdit* other = nullptr;
};

inline std::string backendName(const ::testing::TestParamInfo<QString>& info)
{
    return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL";
}
