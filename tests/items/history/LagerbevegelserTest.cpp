/*
 * Checks the stock history window of one item: the changes it lists for a date range, the two sums
 * under them, and that print and CSV give the same rows. The fixture books changes through the
 * module and then rewrites their times in the database, so the expected dates and sums are fixed.
 * Tests open the window on the module's current item, set the range through its two date fields,
 * and read the rows from its dataset and the sums from its labels. Changes made with SQL come
 * before the window opens or are followed by a refresh.
 */
#include "ListPrintFixture.h"

#include "app/IniStore.h"
#include "app/core/Dato.h"
#include "data/engine/SqlConnection.h"
#include "data/tabell/Tableuni.h"
#include "items/Lagerbevegelser.h"
#include "items/LagerbevegelserCsv.h"
#include "print/TablePrint.h"
#include "widgets/DbGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTest>

namespace {

// The window over an item with four changes on four days of March 2025:
// in at 10, out 3 on the 5th, out 2 on the 10th, 1 back on the 20th.
class LagerbevegelserTest : public ListPrintFixture {
protected:
    void SetUp() override
    {
        ListPrintFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the register is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        addItem({.nr = QStringLiteral("R-1"), .tekst = QStringLiteral("Rør 22 mm"), .stock = 10, .cost = 2.5});
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
        ASSERT_TRUE(module->BokfoerUttak(3));
        ASSERT_TRUE(module->BokfoerUttak(2));
        // A negative withdrawal puts goods back: the stock goes 10, 7, 5 and ends at 6.
        ASSERT_TRUE(module->BokfoerUttak(-1));
        // The history's times as if the changes had been made on those days, oldest first.
        int day = 0;
        // The history rows have the keys -1 to -4 in the order they were booked, so the first pass
        // dates row -1 to the 1st and the last dates row -4 to the 20th.
        for (int d : {1, 5, 10, 20})
            sql(QStringLiteral("UPDATE %1 SET \"Tid\" = ? WHERE \"_rowkey\" = ?"),
                {Value::dateTime(QDateTime(QDate(2025, 3, d), QTime(12, 0))), Value::integer(-1 - day++)});
    }

    // Runs a statement directly on the engine's connection, past the datasets, with %1 replaced by
    // the history table's SQL name. A failed ASSERT in here ends only this helper, not the test
    // that called it.
    void sql(const QString& text, const std::vector<Value>& params)
    {
        QString err;
        SqlConnection* c = engine->backend()->connection(alias, &err);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->exec(text.arg(engine->backend()->tableSqlName(alias, QStringLiteral("Lagerbevegelser"))), params, &err))
            << err.toStdString();
    }

    // ASSERT needs a function that returns void, so a failed opening is only recorded here. The
    // dates are set after aapen(), since opening fills in a range of its own.
    std::unique_ptr<TLagerbevegelser> window(QDate from, QDate to)
    {
        auto w = std::make_unique<TLagerbevegelser>(items());
        EXPECT_TRUE(w->aapen());
        w->FraDato->setDate(from);
        w->TilDato->setDate(to);
        return w;
    }

    // The changes the window shows, top to bottom.
    static std::vector<double> shown(TLagerbevegelser& w)
    {
        std::vector<double> out;
        const int column = w.bevegelser().def()->fieldIndex(QStringLiteral("Endring"));
        w.bevegelser().forEach([&](const std::vector<Value>& v) {
            out.push_back(v[size_t(column)].toFloat());
            return true;
        });
        // The grid must follow the dataset, so each call also checks that both hold the same
        // number of rows.
        EXPECT_EQ(w.Grid->model()->rowCount(), int(out.size()));
        return out;
    }
};

TEST_P(LagerbevegelserTest, ShowsTheRangeNewestFirstWithItsSumAndTheStockAtItsEnd)
{
    struct Case {
        QDate from, to;
        std::vector<double> rows;
        const char *sum, *stock;
    };
    // Both end days count: 10 - 3 - 2 gives 5 in the first range. In the second the sum leaves out
    // the opening 10, -3 - 2 + 1 = -4, while the stock includes it and is 6. A range before the
    // first change has no rows and zero in both labels.
    const Case cases[] = {
        {{2025, 3, 1}, {2025, 3, 10}, {-2, -3, 10}, "Sum endringer 01.03.2025 – 10.03.2025: 5,00",
         "På lager ved slutten av 10.03.2025: 5,00"},
        {{2025, 3, 5}, {2025, 3, 31}, {1, -2, -3}, "Sum endringer 05.03.2025 – 31.03.2025: -4,00",
         "På lager ved slutten av 31.03.2025: 6,00"},
        {{2025, 2, 1}, {2025, 2, 28}, {}, "Sum endringer 01.02.2025 – 28.02.2025: 0,00",
         "På lager ved slutten av 28.02.2025: 0,00"},
    };
    // As opened: from the first change to today.
    auto w = std::make_unique<TLagerbevegelser>(items());
    ASSERT_TRUE(w->aapen());
    const QString today = dato::tekst(QDate::currentDate());
    EXPECT_EQ(w->FraDato->date(), QDate(2025, 3, 1));
    EXPECT_EQ(w->SumLabel->text(), QStringLiteral("Sum endringer 01.03.2025 – ") + today + QStringLiteral(": 6,00"));
    EXPECT_EQ(w->BeholdningLabel->text(), QStringLiteral("På lager ved slutten av ") + today + QStringLiteral(": 6,00"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString());
        w->FraDato->setDate(c.from);
        w->TilDato->setDate(c.to);
        EXPECT_EQ(shown(*w), c.rows);
        EXPECT_EQ(w->SumLabel->text(), QString::fromUtf8(c.sum));
        EXPECT_EQ(w->BeholdningLabel->text(), QString::fromUtf8(c.stock));
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Lagerbevegelser R-1  Rør 22 mm"));
}

TEST_P(LagerbevegelserTest, AHistoryThatDoesNotStartFromNothingStartsFromWhatItsFirstChangeFound)
{
    sql(QStringLiteral("DELETE FROM %1 WHERE \"_rowkey\" = ?"), {Value::integer(-1)}); // the opening stock of 10
    // The oldest change left is now the withdrawal of 3 that left 7, so 10 must have been there
    // before it. The changes sum to -3 - 2 = -5, and 10 - 5 gives the 5 in the label.
    auto w = window({2025, 3, 1}, {2025, 3, 10});
    EXPECT_EQ(w->BeholdningLabel->text(),
              QString::fromUtf8("På lager ved slutten av 10.03.2025: 5,00  (10,00 før første lagerbevegelse + -5,00 i endringer)"));
}

TEST_P(LagerbevegelserTest, CtrlPPrintsTheRowsAndTheCsvListHoldsThem)
{
    InstallTablePrint();
    auto w = window({2025, 3, 5}, {2025, 3, 10});
    w->show();
    QApplication::setActiveWindow(w.get());
    // The key press is sent only once the window is active, as shortcuts depend on the active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w->Grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printer.events.filter(QStringLiteral("begin")),
              QStringList{QStringLiteral("begin Lagerbevegelser R-1  Rør 22 mm")});
    // The item and the range above the rows, the window's two sums below them.
    const QStringList b = body();
    // Rows 3 and 4 are the two changes, newest first, and the last two lines are the sums. The
    // size is asserted first because the indexes below would otherwise run past the end.
    ASSERT_EQ(b.size(), 8) << b.join('|').toStdString();
    EXPECT_EQ(b[0], QStringLiteral("Lagerbevegelser R-1  Rør 22 mm fra 05.03.2025 til 10.03.2025"));
    EXPECT_TRUE(b[3].startsWith(QStringLiteral("10.03.2025 12:00:00 uttak"))) << b.join('|').toStdString();
    EXPECT_TRUE(b[4].startsWith(QStringLiteral("05.03.2025 12:00:00 uttak")));
    EXPECT_EQ(b[6], QString::fromUtf8("Sum endringer 05.03.2025 – 10.03.2025: -5,00"));
    EXPECT_EQ(b[7], QString::fromUtf8("På lager ved slutten av 10.03.2025: 5,00"));

    const QString file = tempPath(QStringLiteral("lager.csv"));
    ASSERT_TRUE(LagerbevegelserCsv(w->bevegelser(), file));
    const QString user = CurrentUser();
    // The server names the login beside the program's user; the embedded engine has none.
    const QString role = onServer() ? serverUser() : QString();
    // Compared byte for byte, so the CRLF line ends, the Latin-1 encoding and the column order are
    // all part of the check. The placeholders are out of order: %3 is the role and %2 the
    // register's alias.
    const QByteArray lines = QStringLiteral("Tid;Varenummer;Årsak;Endring;På lager etter;Bruker;Rolle;Uttakslinje;Register\r\n"
                                            "10.03.2025 12:00:00;R-1;uttak;-2;5;%1;%3;2;%2\r\n"
                                            "05.03.2025 12:00:00;R-1;uttak;-3;7;%1;%3;1;%2\r\n")
                                 .arg(user, alias, role)
                                 .toLatin1();
    EXPECT_EQ(readFile(file), lines);

    // A name that a spreadsheet would run is written as text.
    sql(QStringLiteral("UPDATE %1 SET \"Bruker\" = ? WHERE \"_rowkey\" = ?"),
        {Value::text(QStringLiteral("=HYPERLINK(1)")), Value::integer(-2)});
    // The SQL update went past the open dataset, which has to read its rows again before the list
    // is written. Row -2 is the withdrawal on the 5th, inside the window's range.
    ASSERT_TRUE(w->bevegelser().refresh());
    ASSERT_TRUE(LagerbevegelserCsv(w->bevegelser(), file));
    EXPECT_TRUE(readFile(file).contains(";'=HYPERLINK(1);")) << readFile(file).toStdString();
}

// Runs every test above once on the embedded engine and once against the server.
INSTANTIATE_TEST_SUITE_P(Backends, LagerbevegelserTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
