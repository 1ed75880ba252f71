/*
 * Converts the item register into the MySQL table "product" and compares the rows with what the
 * items held, both through KonverterVarer directly and through the window Tsql_vareform. Each test
 * gets a fresh database from MySqlTestDatabase, whose settings SetUp stores under the window's
 * alias, so the fixture and the window reach the same database over separate connections. A test
 * first makes product, then adds items, converts and reads back with rows() or column(). Questions
 * and messages are answered by AnswerModal, which has to be set up before the call that shows
 * them.
 */
#include "EngineFixture.h"
#include "ModuleFixture.h"
#include "MySqlTestDatabase.h"

#include "app/IniStore.h"
#include "data/tabell/Tableuni.h"
#include "export/MySqlOppsett.h"
#include "export/ProductTabell.h"
#include "export/SqlVareKonvertering.h"
#include "export/sql_vare.h"
#include "widgets/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlTableModel>
#include <QTableView>
#include <QTimer>
#include <optional>

namespace {

// The values that vary from test to test, given in this order in braces: {"B-2", "Bend", false,
// 12, 5} is a fixed sum of 12 from vendor 5, with one in stock. Leaving out levernr leaves the
// item's field unset, which is not the same as storing 0.
struct Vare {
    QString nr, tekst;
    bool prosent = true;
    double paaslag = 0;
    std::optional<qint64> levernr = {};
    double paaLager = 1;
};

// Every column the conversion fills, dates as text.
const QString kKolonner = QStringLiteral(
    "SELECT productcode, producttext, internaltext, vendorid, cost, price, vatcode, addpercent, addsum,"
    " ownproduction, piece, instock, minstock, inorder, freight, productgroup,"
    " DATE_FORMAT(lastpriceupdate, '%Y-%m-%d %H:%i'), DATE_FORMAT(firstsale, '%Y-%m-%d %H:%i'),"
    " DATE_FORMAT(lastsale, '%Y-%m-%d %H:%i'), DATE_FORMAT(lastorder, '%Y-%m-%d %H:%i'), object_text,"
    " width, height, deepth, weight, drawing, object_url, standard, volume,"
    " web, rwx_all, rwx_group, rwx_user, user, usergroup, vendor,"
    " TIMESTAMPDIFF(MINUTE, updated, NOW()) < 10 FROM product ORDER BY id");

// "product" as the shop makes it, column by column: texts by their size,
// integers, floating point, memos, and the dates required.
const QString kShopProduct = QStringLiteral(
    "CREATE TABLE product (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, created VARCHAR(10), user_created INT,"
    " updated DATETIME NOT NULL, rec_lock INT, rwx_spesial INT, rwx_user INT, rwx_group INT, rwx_all INT,"
    " `user` INT, usergroup INT, `checked` INT, user_favorite INT, picture VARCHAR(128), object_url VARCHAR(128),"
    " object_name VARCHAR(64), object_tag INT, object_text TEXT, usertag INT, productcode VARCHAR(40),"
    " recalc_id INT, recalc_number DOUBLE, EAN VARCHAR(40), producttext VARCHAR(128), internaltext TEXT,"
    " piece VARCHAR(20), productgroup VARCHAR(20), lastpriceupdate DATETIME NOT NULL, cost DOUBLE,"
    " currency VARCHAR(30), currencycost DOUBLE, price DOUBLE, vatcode INT, freight DOUBLE, addpercent DOUBLE,"
    " addsum DOUBLE, `value` DOUBLE, ownproduction INT, internalwork DOUBLE, firstsale DATETIME NOT NULL,"
    " lastsale DATETIME NOT NULL, lastorder DATETIME NOT NULL, instock DOUBLE, insale DOUBLE, inorder DOUBLE,"
    " vendor INT, vendorid VARCHAR(40), vendor2 INT, vendorid2 VARCHAR(40), maxstock DOUBLE, minstock DOUBLE,"
    " drawing VARCHAR(128), folder VARCHAR(128), weight DOUBLE, height INT, width INT, deepth INT, volume DOUBLE,"
    " standard VARCHAR(80), sale INT, web INT, warranty INT, requirement VARCHAR(128), persons TEXT)");

// The columns of product as the server describes them, in order.
QStringList Shape(MySqlTestDatabase& mysql)
{
    // Leaves out the table's own options and indexes other than what "extra" tells, such as
    // auto_increment. The fields come back joined with "|", name first and type second, which the
    // strict-table test relies on when it splits them.
    return mysql.rows(QStringLiteral(
        "SELECT column_name, column_type, is_nullable, column_default, extra FROM information_schema.columns"
        " WHERE table_schema = DATABASE() AND table_name = 'product' ORDER BY ordinal_position"));
}

// The database is a member, so it is dropped when the test object is destroyed, after TearDown has
// closed the window and its connection.
class SqlVareTest : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // A skip or fatal failure in the base class only returns from its own SetUp, so it has to
        // be looked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (const QString why = MySqlTestDatabase::skipReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        QString error;
        ASSERT_TRUE(mysql.create(&error)) << error.toStdString();
        // The window finds its server through these stored settings; the direct conversions use
        // mysql.db and do not depend on them.
        ASSERT_TRUE(LagreMySqlTilkobling(Tsql_vareform::kAlias, mysql.tilkobling()));
    }
    void TearDown() override
    {
        // The window goes first, since its model works on the connection that the next line takes
        // away. The base class comes last, as the window also shows the register it owns.
        ResetSqlVareForm();
        KobleFraMySql(Tsql_vareform::kAlias);
        ModuleFixture::TearDown();
    }

    // Makes the table with the same function as the program, over the test's connection. A failed
    // ASSERT in here ends only this helper, not the test that called it.
    void makeProduct()
    {
        QString error;
        ASSERT_TRUE(LagProductTabell(mysql.db, &error)) << error.toStdString();
    }

    // Adds one item and leaves it posted. The fields not named here stay as InsertRecord left
    // them.
    void add(const Vare& v)
    {
        // The record must be in insert state before any field is set, and nothing is stored until
        // PostRecord.
        ASSERT_TRUE(InsertRecord(items()));
        items().fieldByName(QStringLiteral("Varenr"))->setAsString(v.nr);
        items().fieldByName(QStringLiteral("Tekst"))->setAsString(v.tekst);
        items().fieldByName(QStringLiteral("PaaslagProsent"))->setAsBoolean(v.prosent);
        items().fieldByName(QStringLiteral("Paaslag"))->setAsFloat(v.paaslag);
        items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(v.paaLager);
        if (v.levernr)
            items().fieldByName(QStringLiteral("Levernr"))->setAsInteger(*v.levernr);
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
    }

    // An item with every field the conversion reads, and its additional record.
    void addFullItem()
    {
        // 25 as a percentage, vendor 17 and three in stock: expected in product as addpercent 25
        // with addsum NULL, vendor 17 and instock 3.
        add({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), true, 25, 17, 3});
        // Finds the item again and puts it in edit state, since add() has already posted it.
        ASSERT_TRUE(FinnVareNr(QStringLiteral("A-1")));
        ASSERT_TRUE(EditRecord(items()));
        auto text = [&](const char* f, const QString& v) { items().fieldByName(QLatin1String(f))->setAsString(v); };
        auto real = [&](const char* f, double v) { items().fieldByName(QLatin1String(f))->setAsFloat(v); };
        // The time of day is part of the check: 09:15 must come through to the DATETIME columns,
        // not just the date.
        auto when = [&](const char* f, QDate d) {
            items().fieldByName(QLatin1String(f))->setAsDateTime(QDateTime(d, QTime(9, 15)));
        };
        text("Spesifikasjon", QStringLiteral("DN20"));
        text("LeverVarenr", QStringLiteral("L-77"));
        real("Innpris", 80);
        real("Utpris", 125.5);
        items().fieldByName(QStringLiteral("Flagg"))->setAsInteger(2);
        items().fieldByName(QStringLiteral("Arbeid"))->setAsBoolean(true);
        text("Enhet", QStringLiteral("stk"));
        real("Minimum", 2);
        real("Bestillt", 10);
        real("Fraktpris", 4.5);
        text("Gruppe", QStringLiteral("VVS"));
        // Fills two columns, lastpriceupdate and firstsale, which is why the expected row shows
        // 2024-01-02 twice. The three dates differ so that a mix-up between the columns would
        // show.
        when("SistInn", QDate(2024, 1, 2));
        when("SistUt", QDate(2024, 2, 3));
        when("SistBestillt", QDate(2024, 3, 4));
        text("Notat", QStringLiteral("Ikke til \"utendørs\" bruk"));
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();

        // The additional record is in a table of its own and belongs to the item by its Varenr, so
        // the number must be the same "A-1".
        Table extra(*engine);
        extra.databaseName = alias;
        extra.tableName = QStringLiteral("Varer2");
        ASSERT_TRUE(OpenTable(extra));
        ASSERT_TRUE(InsertRecord(extra));
        auto x = [&](const char* f, const QString& v) { extra.fieldByName(QString::fromUtf8(f))->setAsString(v); };
        x("Varenr", QStringLiteral("A-1"));
        extra.fieldByName(QStringLiteral("Bredde"))->setAsFloat(2.5); // halves to the even neighbour
        extra.fieldByName(QStringLiteral("Høyde"))->setAsFloat(3.5);
        extra.fieldByName(QStringLiteral("Lengde"))->setAsFloat(10.6);
        extra.fieldByName(QStringLiteral("Vekt"))->setAsFloat(1.25);
        extra.fieldByName(QStringLiteral("Volum"))->setAsFloat(0.75);
        x("Tegningsfil", QStringLiteral("rør.dwg"));
        x("Mappe", QStringLiteral("/data/vvs"));
        x("Standard", QStringLiteral("NS 3420"));
        ASSERT_TRUE(PostRecord(extra)) << extra.lastError().toStdString();
    }
    bool FinnVareNr(const QString& nr) { return module->FinnVareNr(nr); }

    // Runs on the same connection as mysql.exec(), so a session setting made by a test, such as
    // the SQL mode, also holds for the conversion. Without a progress callback the run goes
    // through to the end.
    bool convert(const SqlVareValg& valg, const SqlVareFremdrift& fremdrift = {})
    {
        return KonverterVarer(items(), mysql.db, valg, fremdrift);
    }
    // Takes one or more columns, separated by commas, in the order the rows were added. Without a
    // product table the result is the single "FEIL: " row from rows().
    QStringList column(const QString& expr)
    {
        return mysql.rows(QStringLiteral("SELECT ") + expr + QStringLiteral(" FROM product ORDER BY id"));
    }

    MySqlTestDatabase mysql;
};

TEST_P(SqlVareTest, EveryMappedColumnComesFromTheItemAndItsAdditionalRecord)
{
    makeProduct();
    // Three kinds of item: one with everything, one with a sum instead of a percentage and no
    // additional record, and one with no vendor and nothing in stock.
    addFullItem();
    add({QStringLiteral("B-2"), QStringLiteral("Bend"), false, 12, 5});
    add({QStringLiteral("C-3"), QStringLiteral("Tom"), false, 0, std::nullopt, 0});
    // Puts the cursor on A-1, so that the check at the end can tell whether the conversion brought
    // it back.
    ASSERT_TRUE(FirstRecord(items()));

    ASSERT_TRUE(convert(SqlVareValg{}));
    // An empty field, or one of a missing additional record, gives '' or 0, and
    // an empty date day 0; what the conversion does not set keeps the table's default.
    const QString tom = QStringLiteral("|||0|0|0|NULL|%1|NULL||%2|0|0|0||1899-12-30 00:00|1899-12-30 00:00|"
                                       "1899-12-30 00:00|1899-12-30 00:00|NULL|0|0|0|0||||0|NULL|NULL|7|7|1|100|%3|1");
    // The placeholders in tom are addsum, instock and vendor: 12, 1 and 5 for B-2. C-3 gets 0 for
    // all three, so a missing vendor becomes 0 and not NULL. Which of addpercent and addsum is
    // filled follows PaaslagProsent; the other stays NULL. The last 1 says that "updated" is less
    // than ten minutes old.
    EXPECT_EQ(mysql.rows(kKolonner),
              (QStringList{
                  QStringLiteral("A-1|Rør 22 mm|DN20|L-77|80|125.5|2|25|NULL|1|stk|3|2|10|4.5|VVS|2024-01-02 09:15|"
                                 "2024-01-02 09:15|2024-02-03 09:15|2024-03-04 09:15|Ikke til \"utendørs\" bruk|"
                                 "2|4|11|1.25|rør.dwg|/data/vvs|NS 3420|0.75|NULL|NULL|7|7|1|100|17|1"),
                  QStringLiteral("B-2|Bend") + tom.arg(12).arg(1).arg(5),
                  QStringLiteral("C-3|Tom") + tom.arg(0).arg(0).arg(0),
              }));
    // The conversion walks through the whole register, so both its position and its link to the
    // controls on screen have to be restored afterwards.
    EXPECT_EQ(currentNr(), QStringLiteral("A-1")) << "the cursor stays";
    EXPECT_FALSE(items().controlsDisabled());
}

// A strict server refuses a row without its required dates; every item
// converts all the same, and every column reads back as the item gave it.
TEST_P(SqlVareTest, TheShopsStrictTableTakesItemsWithEmptyFields)
{
    // Holds for this connection only, which is the one convert() uses. With zero dates refused as
    // well, an empty date has to become a real one, and 1899-12-30 is accepted.
    ASSERT_TRUE(mysql.exec(QStringLiteral("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE,"
                                          "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'")));
    // Reads the mode back, since the test would prove nothing if the server had not taken it.
    ASSERT_TRUE(mysql.rows(QStringLiteral("SELECT @@SESSION.sql_mode")).value(0).contains(QStringLiteral("STRICT_ALL_TABLES")));
    ASSERT_TRUE(mysql.exec(kShopProduct));
    QString refused;
    // Shows that the table really refuses a row without its dates; otherwise the conversion below
    // could succeed without giving them. The refused row uses up no id, as A-1 is still expected
    // with id 1.
    EXPECT_FALSE(mysql.exec(QStringLiteral("INSERT INTO product (updated) VALUES (NOW())"), &refused));
    EXPECT_TRUE(refused.contains(QStringLiteral("doesn't have a default value"))) << refused.toStdString();

    addFullItem();
    ASSERT_TRUE(InsertRecord(items())); // nothing but its number
    items().fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("E-1"));
    ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
    SqlVareValg valg;
    // Published items get web=1 and rwx_all=5, where both are NULL without it.
    valg.publiserTilWeb = true;
    ASSERT_TRUE(convert(valg));

    // Every column by name, dates as text, "updated" as whether it is now.
    QStringList names, select;
    // Builds the query from the server's own column list, so a column that the conversion fills by
    // mistake shows up too. The backquotes are there for names such as "user" and "value".
    for (const QString& c : Shape(mysql)) {
        const QStringList parts = c.split(QLatin1Char('|'));
        names << parts[0];
        select << (parts[0] == QLatin1String("updated") ? QStringLiteral("TIMESTAMPDIFF(MINUTE, updated, NOW()) < 10")
                   : parts[1] == QLatin1String("datetime")
                       ? QStringLiteral("DATE_FORMAT(") + parts[0] + QStringLiteral(", '%Y-%m-%d %H:%i:%s')")
                       : QLatin1Char('`') + parts[0] + QLatin1Char('`'));
    }
    // Also stops the test if the list came back as an error row.
    ASSERT_EQ(names.size(), 64);
    // Every column as name=value; a column not named is NULL.
    auto row = [&](const QString& given) {
        // "cost=80" is split at its first "=", so a value may hold that sign itself, but not a
        // "|". "producttext=" stands for an empty text, while a name left out stands for NULL. In
        // both rows below, addsum is left out and so must be NULL.
        QHash<QString, QString> value;
        for (const QString& pair : given.split(QLatin1Char('|')))
            value.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        QStringList out;
        for (const QString& n : names)
            out << n + QLatin1Char('=') + value.value(n, QStringLiteral("NULL"));
        return out;
    };
    // What comes from the options and the clock rather than the item, and so is the same in both
    // rows.
    const QString fast = QStringLiteral("|updated=1|rwx_user=7|rwx_group=7|rwx_all=5|web=1|user=1|usergroup=100");
    const QStringList expected[] = {
        row(QStringLiteral("id=1|productcode=A-1|producttext=Rør 22 mm|internaltext=DN20|vendorid=L-77|cost=80|"
                           "price=125.5|vatcode=2|addpercent=25|ownproduction=1|piece=stk|instock=3|minstock=2|inorder=10|"
                           "freight=4.5|productgroup=VVS|lastpriceupdate=2024-01-02 09:15:00|"
                           "firstsale=2024-01-02 09:15:00|lastsale=2024-02-03 09:15:00|lastorder=2024-03-04 09:15:00|"
                           "object_text=Ikke til \"utendørs\" bruk|width=2|height=4|deepth=11|weight=1.25|"
                           "drawing=rør.dwg|object_url=/data/vvs|standard=NS 3420|volume=0.75|vendor=17")
            + fast),
        // The item of its number alone: texts '', numbers 0, dates day 0, no note.
        row(QStringLiteral("id=2|productcode=E-1|producttext=|internaltext=|vendorid=|cost=0|price=0|vatcode=0|"
                           "addpercent=0|piece=|instock=0|minstock=0|inorder=0|freight=0|productgroup=|"
                           "lastpriceupdate=1899-12-30 00:00:00|firstsale=1899-12-30 00:00:00|"
                           "lastsale=1899-12-30 00:00:00|lastorder=1899-12-30 00:00:00|width=0|height=0|deepth=0|"
                           "weight=0|drawing=|object_url=|standard=|volume=0|vendor=0")
            + fast),
    };
    const QStringList got = mysql.rows(QStringLiteral("SELECT ") + select.join(QLatin1Char(','))
                                       + QStringLiteral(" FROM product ORDER BY id"));
    // Both rows must be there before they are taken by index below.
    ASSERT_EQ(got.size(), 2) << got.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 2; ++i) {
        QStringList pairs;
        const QStringList values = got[i].split(QLatin1Char('|'));
        // A row with fewer values than names gives empty texts at the end, which then fail the
        // comparison. Pairing the values with their names makes a difference easy to find among 64
        // columns.
        for (int c = 0; c < names.size(); ++c)
            pairs << names[c] + QLatin1Char('=') + values.value(c);
        EXPECT_EQ(pairs, expected[i]) << i;
    }
}

// The table the window offers to make is the shop's, column for column.
TEST_P(SqlVareTest, TheTableOfferedIsTheShopsTable)
{
    ASSERT_TRUE(mysql.exec(kShopProduct));
    const QStringList shop = Shape(mysql);
    // Two error rows, or two empty lists, would also be equal; the count rules that out.
    ASSERT_EQ(shop.size(), 64);
    // The second table has the same name, so the first must go before makeProduct().
    ASSERT_TRUE(mysql.exec(QStringLiteral("DROP TABLE product")));
    makeProduct();
    EXPECT_EQ(Shape(mysql), shop);
}

TEST_P(SqlVareTest, VendorWebAndEmptyingTheTableFirst)
{
    makeProduct();
    // Two vendors, 17 and 18, so that a vendor given in the options can be told from the items'
    // own.
    add({QStringLiteral("A-1"), QStringLiteral("En"), true, 10, 17});
    add({QStringLiteral("B-2"), QStringLiteral("To"), true, 10, 18});

    struct Run {
        SqlVareValg valg;
        QStringList vendorWebRwx; // of every row after the run
    };
    SqlVareValg published;
    published.publiserTilWeb = true;
    // Replaces the vendor of every item: both rows show 42 instead of 17 and 18.
    published.vendorId = 42;
    // A negative user id is stored as it is.
    published.uid = -3;
    SqlVareValg emptied;
    emptied.tomTabellen = true;
    // The runs build on each other and their order counts. The first leaves two rows, the second
    // adds two more for four, and the third empties the table before it copies, which brings it
    // back to two.
    const std::vector<Run> runs = {
        {SqlVareValg{}, {QStringLiteral("17|NULL|NULL|1"), QStringLiteral("18|NULL|NULL|1")}},
        // Added again behind what product holds: nothing checks for the same item.
        {published, {QStringLiteral("17|NULL|NULL|1"), QStringLiteral("18|NULL|NULL|1"), QStringLiteral("42|1|5|-3"),
                     QStringLiteral("42|1|5|-3")}},
        {emptied, {QStringLiteral("17|NULL|NULL|1"), QStringLiteral("18|NULL|NULL|1")}},
    };
    for (const Run& run : runs) {
        ASSERT_TRUE(convert(run.valg));
        EXPECT_EQ(column(QStringLiteral("vendor, web, rwx_all, user")), run.vendorWebRwx);
    }
}

TEST_P(SqlVareTest, ARefusedRowStopsWithTheDatabasesWordsAndKeepsTheRowsBefore)
{
    makeProduct();
    // The trigger lets the server refuse one item in the middle: A-1 goes in before it, and C-3
    // comes after it.
    ASSERT_TRUE(mysql.exec(QStringLiteral(
        "CREATE TRIGGER sperr BEFORE INSERT ON product FOR EACH ROW"
        " IF NEW.productcode = 'B-2' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Varen er sperret'; END IF")));
    for (const char* nr : {"A-1", "B-2", "C-3"})
        add({QString::fromLatin1(nr), QStringLiteral("Vare")});
    ASSERT_TRUE(FirstRecord(items()));

    auto said = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(convert(SqlVareValg{}));
    EXPECT_TRUE(said->answered);
    // The message has to show both the server's reason and the number of the item it concerns.
    EXPECT_TRUE(said->texts.contains(QStringLiteral("Varen er sperret"))) << said->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(said->texts.contains(QStringLiteral("B-2")));
    // No transaction takes A-1 back, and C-3 is not tried after the failure.
    EXPECT_EQ(column(QStringLiteral("productcode")), QStringList{QStringLiteral("A-1")});
    EXPECT_EQ(currentNr(), QStringLiteral("A-1")) << "the register did not move";
}

TEST_P(SqlVareTest, TheViewIsCopiedAndAStopBetweenRowsKeepsWhatWasSaved)
{
    makeProduct();
    // V-3 is the only one with nothing in stock, so the filter below leaves four of the five.
    for (int i = 1; i <= 5; ++i)
        add({QStringLiteral("V-%1").arg(i), QStringLiteral("Vare"), true, 0, std::nullopt, i == 3 ? 0.0 : 1.0});
    ASSERT_TRUE(SetTableFilter(items(), QStringLiteral("PAALAGER>0")));

    std::vector<std::pair<qint64, qint64>> told;
    // The callback is called after each saved row with the number saved and the total, and its
    // answer decides whether to go on. At 3 of 4 it says no. A stop asked for like this is not a
    // failure, so the conversion still returns true.
    EXPECT_TRUE(convert(SqlVareValg{}, [&](qint64 saved, qint64 total) {
        told.emplace_back(saved, total);
        return saved < 3;
    }));
    EXPECT_EQ(told, (std::vector<std::pair<qint64, qint64>>{{1, 4}, {2, 4}, {3, 4}}));
    // V-3 is passed over by the filter and V-5 by the stop, so the third row saved is V-4.
    EXPECT_EQ(column(QStringLiteral("productcode")),
              (QStringList{QStringLiteral("V-1"), QStringLiteral("V-2"), QStringLiteral("V-4")}));
}

TEST_P(SqlVareTest, TheWindowOpensProductOnShowingAndStartCopiesTheRegister)
{
    add({QStringLiteral("A-1"), QStringLiteral("En"), true, 10, 17});
    add({QStringLiteral("B-2"), QStringLiteral("To"), false, 5, 18});

    // Without product the window asks to make it; "Nei" leaves it closed.
    auto asked = AnswerModal(QStringLiteral("Nei"));
    VisSqlVareForm();
    // The reference holds for the rest of the test, as closing the window only hides it and the
    // same object is shown again.
    Tsql_vareform& form = *SqlVareForms().form;
    EXPECT_TRUE(asked->answered);
    EXPECT_TRUE(asked->texts.join(QLatin1Char(' ')).contains(QStringLiteral("product")));
    EXPECT_FALSE(form.productOpen());
    // The "FEIL:" row proves that product was not made after "Nei", not merely that the window
    // left it closed.
    EXPECT_EQ(column(QStringLiteral("id")).value(0).left(5), QStringLiteral("FEIL:"));
    form.close();

    // Showing the window again asks again, since product is still missing; this time it is made
    // and opened.
    AnswerModal(QStringLiteral("Ja"));
    VisSqlVareForm();
    ASSERT_TRUE(form.productOpen());
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Konvertering av varer til MySQL"));
    EXPECT_EQ(form.TomTabellen->text(), QStringLiteral("Tøm tabellen"));
    EXPECT_EQ(form.PubliserWeb->text(), QStringLiteral("Publiser til web"));
    EXPECT_EQ((QStringList{form.dbUser->text(), form.dbGroup->text(), form.VendorID->text()}),
              (QStringList{QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("0")}));
    EXPECT_TRUE(form.StartKnapp->isDefault());
    EXPECT_EQ(form.DBGrid1->table(), &items());
    EXPECT_EQ(form.ProductModel->rowCount(), 0);

    // A box that holds no integer stops before product is emptied.
    ASSERT_TRUE(mysql.exec(QStringLiteral("INSERT INTO product (updated, lastpriceupdate, firstsale, lastsale, lastorder,"
                                          " productcode) VALUES (NOW(), NOW(), NOW(), NOW(), NOW(), 'gammel')")));
    form.TomTabellen->setChecked(true);
    // The digit 1 followed by the letter O. With emptying ticked, a check made too late would
    // already have removed "gammel".
    form.dbGroup->setText(QStringLiteral("1O"));
    auto refused = AnswerModal(QStringLiteral("Ok"));
    form.StartKnapp->click();
    EXPECT_TRUE(refused->texts.join(QLatin1Char(' ')).contains(QStringLiteral("GID: \"1O\" er ikke et gyldig heltall")))
        << refused->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(column(QStringLiteral("productcode")), QStringList{QStringLiteral("gammel")});

    // Blanks around the number are accepted, and 7 ends up in usergroup.
    form.dbGroup->setText(QStringLiteral(" 7 "));
    form.VendorID->setText(QStringLiteral("9"));
    form.PubliserWeb->setChecked(true);
    // Emptying is still ticked from above, so "gammel" goes and only the two items are left.
    // Vendor 9 takes the place of 17 and 18.
    form.StartKnapp->click();
    EXPECT_EQ(column(QStringLiteral("productcode, usergroup, vendor, web")),
              (QStringList{QStringLiteral("A-1|7|9|1"), QStringLiteral("B-2|7|9|1")}));
    EXPECT_EQ(form.ProductModel->rowCount(), 2) << "the grid shows product as it now is";

    // Closing closes product and its connection; showing again opens it without asking.
    form.close();
    EXPECT_FALSE(form.productOpen());
    // The second argument keeps Qt from opening the connection as part of looking it up, which
    // would spoil the check.
    EXPECT_FALSE(QSqlDatabase::database(Tsql_vareform::kAlias, false).isOpen());
    VisSqlVareForm();
    EXPECT_TRUE(form.productOpen());
    EXPECT_EQ(&form, SqlVareForms().form.get()) << "one window for the run";
}

TEST_P(SqlVareTest, TheConnectionIsSetOnceInItsDialogWithThePasswordSealed)
{
    // Overwrites the settings from SetUp with empty ones, so the window has no connection to use.
    ASSERT_TRUE(LagreMySqlTilkobling(Tsql_vareform::kAlias, MySqlTilkobling{}));
    // With product in place, the connection dialog is the only one to answer.
    makeProduct();
    const MySqlTilkobling wanted = mysql.tilkobling();
    // Not set up: showing asks for the connection first.
    auto filled = AnswerModal(QStringLiteral("OK"), [&](QWidget* w) {
        auto* dialog = qobject_cast<TMySqlOppsettForm*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->eServer->setText(wanted.server);
        dialog->ePort->setValue(wanted.port);
        dialog->eDatabase->setText(wanted.database);
        dialog->eBrukernavn->setText(wanted.bruker);
        dialog->ePassord->setText(wanted.passord);
    });
    VisSqlVareForm();
    EXPECT_TRUE(filled->answered);
    EXPECT_EQ(filled->title, QStringLiteral("Tilkobling til Tindravik5"));
    EXPECT_TRUE(SqlVareForms().form->productOpen());

    // Reads the settings back through the program's own function, so the password must come out of
    // its sealed form unchanged.
    const MySqlTilkobling stored = LesMySqlTilkobling(Tsql_vareform::kAlias);
    EXPECT_EQ((QStringList{stored.server, QString::number(stored.port), stored.database, stored.bruker, stored.passord}),
              (QStringList{wanted.server, QString::number(wanted.port), wanted.database, wanted.bruker, wanted.passord}));
    // Looks at the file itself, where only the sealed form with its prefix may stand. The log is
    // searched for the password as well.
    const QByteArray ini = readFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"));
    EXPECT_TRUE(ini.contains("[MYSQL-Tindravik5]"));
    EXPECT_TRUE(ini.contains("password=SBX1:"));
    EXPECT_FALSE(ini.contains(wanted.passord.toUtf8())) << "never in the clear";
    EXPECT_FALSE(readFile(dataRoot() + QStringLiteral("log/uttak.log")).contains(wanted.passord.toUtf8()));

    // A wrong password says the server's words and leaves product closed.
    MySqlTilkobling wrong = wanted;
    wrong.passord = QStringLiteral("feil-passord");
    // Stored before the window is closed and shown again, since it connects when it is shown. Only
    // the password differs, so the refusal must come from the login.
    ASSERT_TRUE(LagreMySqlTilkobling(Tsql_vareform::kAlias, wrong));
    SqlVareForms().form->close();
    auto denied = AnswerModal(QStringLiteral("Ok"));
    VisSqlVareForm();
    EXPECT_TRUE(denied->texts.join(QLatin1Char(' ')).contains(QStringLiteral("Access denied")))
        << denied->texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(SqlVareForms().form->productOpen());
}

// The item register runs modally; the window shown from its menu must not be blocked by it.
TEST_P(SqlVareTest, ShownFromAModalWindowItIsNotBlockedByIt)
{
    makeProduct();
    // Notes the class of each widget that is told it is blocked. Returning false lets the events
    // go on as usual, so watching does not change what happens.
    struct BlockWatch : QObject {
        QStringList blocked;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // Qt sends WindowBlocked to a window that a modal one shuts out. Objects that are not
            // widgets can get it too and are passed over.
            if (e->type() == QEvent::WindowBlocked && o->isWidgetType())
                blocked << o->metaObject()->className();
            return false;
        }
    } watch;
    // Installed on the application, the filter sees the events of all the windows, also of one
    // that is made later.
    qApp->installEventFilter(&watch);
    QDialog modal;
    // With a delay of 0 the call runs as soon as exec() below has started its event loop, so the
    // window is shown while the dialog is already modal. Closing the dialog from inside the call
    // lets exec() return.
    QTimer::singleShot(0, &modal, [&] {
        VisSqlVareForm();
        modal.reject();
    });
    modal.exec();
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(SqlVareForms().form->isVisible());
    // Being visible is not enough, as a blocked window is visible too; it must also be missing
    // from the list.
    EXPECT_FALSE(watch.blocked.contains(QStringLiteral("Tsql_vareform")));
}

// Runs each of the tests above once for every engine backend, each time with a new database.
INSTANTIATE_TEST_SUITE_P(Backends, SqlVareTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
