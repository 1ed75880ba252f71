/*
 * Checks the SQL export in three stages: the text of single column types and values, the line
 * lists built from the item register, and whole scripts executed on a MariaDB server. The two
 * DataSqlFormat tests call the formatting functions directly, while the DataSqlTest ones run once
 * per engine backend. There addVare posts items, the script functions append lines to a
 * QStringList, and the tests compare those lines or join them into statements. Tests that need a
 * server or its command-line client skip themselves when MySqlTestDatabase gives a reason why it
 * cannot be used.
 */
#include "EngineFixture.h"
#include "ModuleFixture.h"
#include "MySqlTestDatabase.h"

#include "data/tabell/Tableuni.h"
#include "export/Data_SQL.h"

#include <QDate>

namespace {

// A size of 0 means the field states none, which matters for String: the column type then falls
// back to a default length. The name F is a filler that tests replace where the name shows in the
// output.
FieldDef Felt(FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QStringLiteral("F");
    f.type = type;
    f.size = size;
    return f;
}

TEST(DataSqlFormat, ColumnTypeOfEveryFieldType)
{
    using enum FieldType;
    // Word and AutoInc share INT with Integer, so a column's type in the script does not tell
    // these three apart.
    const std::vector<std::pair<FieldDef, QString>> cases = {
        {Felt(String, 40), QStringLiteral("VARCHAR(40)")},
        {Felt(String), QStringLiteral("VARCHAR(20)")}, // the engine's default size
        {Felt(Smallint), QStringLiteral("SMALLINT")},
        {Felt(Integer), QStringLiteral("INT")},
        {Felt(Word), QStringLiteral("INT")},
        {Felt(AutoInc), QStringLiteral("INT")},
        {Felt(Boolean), QStringLiteral("CHAR(1)")},
        {Felt(Float), QStringLiteral("DOUBLE")},
        {Felt(DateTime), QStringLiteral("DATETIME")},
        {Felt(Memo), QStringLiteral("BLOB")},
        {Felt(Graphic), QStringLiteral("LONGBLOB")},
    };
    // The message prints the field type as a number, since a failing comparison alone would not
    // say which case of the loop it came from.
    for (const auto& [f, type] : cases)
        EXPECT_EQ(SqlColumnType(f), type) << int(f.type);
}

TEST(DataSqlFormat, ValuesAsAnInsertWritesThem)
{
    using enum FieldType;
    // Quote, backslash, NUL, CR, LF and 0x1A must each come out escaped. The double quotes and the
    // ø are there to show what must pass through unchanged.
    const QString awkward = QStringLiteral("O'Brien \\ C:\\mappe") + QChar(0) + QStringLiteral("\r\n")
                            + QChar(0x1a) + QStringLiteral("\"Rør\"");
    // Floats get exactly four decimals, rounded: -1234.56789 becomes -1234.5679. An empty Value is
    // written as the zero of its type, or '' for a String, and not as NULL.
    const std::vector<std::tuple<FieldDef, Value, QString>> cases = {
        {Felt(Float), Value::real(12.5), QStringLiteral("12.5000")},
        {Felt(Float), Value::real(-1234.56789), QStringLiteral("-1234.5679")},
        {Felt(Float), Value(), QStringLiteral("0.0000")},
        {Felt(Boolean), Value::boolean(true), QStringLiteral("1")},
        {Felt(Boolean), Value::boolean(false), QStringLiteral("0")},
        {Felt(Boolean), Value(), QStringLiteral("0")},
        {Felt(Integer), Value::integer(-42), QStringLiteral("-42")},
        {Felt(Smallint), Value::integer(7), QStringLiteral("7")},
        {Felt(Integer), Value(), QStringLiteral("0")},
        {Felt(String), Value::text(awkward), QStringLiteral("'O\\'Brien \\\\ C:\\\\mappe\\0\\r\\n\\Z\"Rør\"'")},
        {Felt(String), Value(), QStringLiteral("''")},
        // What a script does not carry is 0.
        {Felt(DateTime), Value::dateTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0))), QStringLiteral("0")},
        {Felt(Memo), Value::text(QStringLiteral("notat")), QStringLiteral("0")},
        {Felt(Word), Value::integer(5), QStringLiteral("0")},
        {Felt(AutoInc), Value::integer(9), QStringLiteral("0")},
        {Felt(Graphic), Value::bytes("\x89PNG"), QStringLiteral("0")},
    };
    for (const auto& [f, v, text] : cases)
        EXPECT_EQ(SqlValue(f, v), text) << int(f.type) << " " << v.toText().toStdString();
}

class DataSqlTest : public ModuleFixture {
protected:
    // Adds one item and posts it. The ASSERTs return from this helper only, so a test that calls
    // it carries on after a failure, with the failure recorded.
    void addVare(const QString& nr, const QString& tekst, double kostpris, bool prosent, const QString& notat = {})
    {
        ASSERT_TRUE(InsertRecord(items()));
        items().fieldByName(QStringLiteral("Varenr"))->setAsString(nr);
        items().fieldByName(QStringLiteral("Tekst"))->setAsString(tekst);
        items().fieldByName(QStringLiteral("Kostpris"))->setAsFloat(kostpris);
        // The stock follows from the cost price, so callers choose with the price whether a filter
        // on PaaLager keeps the item: 12.5 and 20 give 1, while 4 gives 0.
        items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(kostpris > 10 ? 1 : 0);
        items().fieldByName(QStringLiteral("PaaslagProsent"))->setAsBoolean(prosent);
        items().fieldByName(QStringLiteral("Notat"))->setAsString(notat);
        // A real date is stored so that the 0 an insert script writes for SistUt cannot come from
        // an empty field.
        items().fieldByName(QStringLiteral("SistUt"))->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
        ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
    }
};

TEST_P(DataSqlTest, CreateScriptListsEveryFieldInOrderUnderItsOwnKey)
{
    // The list starts with a line of its own, which shows whether the function appends or clears
    // first.
    QStringList lines{QStringLiteral("før")};
    ASSERT_TRUE(SqlCreateScript(lines, items(), QStringLiteral("Varer")));
    const auto& fields = items().def()->fields;
    // One line was there before, then come DROP and CREATE, one line per field, and last the key
    // and the closing bracket.
    ASSERT_EQ(lines.size(), 1 + 2 + qsizetype(fields.size()) + 2);
    EXPECT_EQ(lines[0], QStringLiteral("før")) << "appended to what the list held";
    EXPECT_EQ(lines[1], QStringLiteral("DROP TABLE IF EXISTS Varer;"));
    EXPECT_EQ(lines[2], QStringLiteral("CREATE TABLE Varer ( id INT NOT NULL AUTO_INCREMENT, "));
    EXPECT_EQ(lines[3], QStringLiteral("Varenr VARCHAR(20) default NULL,"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("PRIMARY KEY (id)"));
    EXPECT_EQ(lines.last(), QStringLiteral(" );"));
    for (const QString& line : {QStringLiteral("Tekst VARCHAR(40) default NULL,"), QStringLiteral("Levernr INT default NULL,"),
                                QStringLiteral("Innpris DOUBLE default NULL,"), QStringLiteral("PaaslagProsent CHAR(1) default NULL,"),
                                QStringLiteral("SistUt DATETIME default NULL,"), QStringLiteral("Notat BLOB default NULL,"),
                                QStringLiteral("Avdeling SMALLINT default NULL,")})
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // Hidden fields are listed too, in field order.
    EXPECT_EQ(lines[4], QStringLiteral("LeverVarenr VARCHAR(20) default NULL,"));
}

TEST_P(DataSqlTest, CreateScriptOfAClosedTableWithNoFieldsOrAwkwardNames)
{
    // The table gets a definition without fields and is not opened. It holds only a pointer to the
    // definition, so that object has to live while the script is built.
    TableDef tom;
    tom.tableName = QStringLiteral("Tom");
    Table t(*engine);
    t.definition = &tom;
    t.tableName = tom.tableName;
    QStringList lines;
    ASSERT_TRUE(SqlCreateScript(lines, t, QStringLiteral("Tom")));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("DROP TABLE IF EXISTS Tom;"),
                                  QStringLiteral("CREATE TABLE Tom ( id INT NOT NULL AUTO_INCREMENT, "),
                                  QStringLiteral("PRIMARY KEY (id)"), QStringLiteral(" );")}));
    // The script comes from the definition alone, so building it must not open the table as a side
    // effect.
    EXPECT_FALSE(t.isOpen());

    // A name MySQL would not take bare goes in back quotes.
    TableDef kunder = tom;
    // The copy keeps the table name Tom, while the script below is asked for another name. The
    // statements must use the name passed in, not the one in the definition.
    kunder.fields = {Felt(FieldType::String, 30), Felt(FieldType::Integer)};
    kunder.fields[0].name = QStringLiteral("E-mail");
    kunder.fields[1].name = QStringLiteral("Høyde");
    t.definition = &kunder;
    lines.clear();
    ASSERT_TRUE(SqlCreateScript(lines, t, QStringLiteral("Kunde liste")));
    // The space and the hyphen force back quotes, while the ø in Høyde does not. Quoting is
    // decided name by name, so quoted and bare names can stand in the same statement.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("DROP TABLE IF EXISTS `Kunde liste`;"),
                                            QStringLiteral("CREATE TABLE `Kunde liste` ( id INT NOT NULL AUTO_INCREMENT, "),
                                            QStringLiteral("`E-mail` VARCHAR(30) default NULL,"),
                                            QStringLiteral("Høyde INT default NULL,")}));
}

TEST_P(DataSqlTest, InsertScriptWalksTheViewAndLeavesTheCursorWhereItWas)
{
    // Its text and note hold a quote, a backslash and a line break, so this item tests escaping in
    // the whole row and not just in a single value.
    addVare(QStringLiteral("B-2"), QStringLiteral("O'Brien \\ rør"), 12.5, true, QStringLiteral("lang\nnotat"));
    addVare(QStringLiteral("A-1"), QStringLiteral("Bend"), 4, false);
    addVare(QStringLiteral("C-3"), QStringLiteral("Tom"), 20, false);
    // With prices 12.5, 4 and 20 the stock is 1, 0 and 1, so A-1 drops out and the view holds B-2
    // and C-3.
    ASSERT_TRUE(SetTableFilter(items(), QStringLiteral("PAALAGER>0")));
    ASSERT_TRUE(FirstRecord(items()));
    // Counting starts after FirstRecord has placed the cursor, so that move is not among those
    // counted.
    int moves = 0;
    // This object is the connection's context. It is declared after moves and so destroyed before
    // it, which ends the connection while the captured counter still exists.
    QObject listening;
    QObject::connect(module->source(QStringLiteral("VareRegisterSource")), &DataSource::recordChanged, &listening,
                     [&] { ++moves; });

    QStringList lines;
    ASSERT_TRUE(SqlInsertScript(lines, items(), QStringLiteral("Varer")));
    // Each item takes two lines, the column list and its values, so two visible items make four.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    QStringList names;
    // The expected column list is built from the definition, so a field added to the register
    // needs no change here. The literal row of values below does need one.
    for (const FieldDef& f : items().def()->fields)
        names << f.name;
    EXPECT_EQ(lines[0], QStringLiteral("INSERT INTO Varer(") + names.join(QLatin1Char(',')) + QLatin1Char(')'));
    EXPECT_EQ(lines[2], lines[0]);
    // In the view's order (item number), the filtered item left out; SistUt and Notat give 0.
    EXPECT_EQ(lines[1],
              QStringLiteral("values('B-2','','O\\'Brien \\\\ rør','',0,'',0.0000,0.0000,0.0000,0.0000,12.5000,1.0000,"
                             "'',0.0000,0.0000,1,0.0000,0.0000,0.0000,0.0000,'','',0,0,0,0.0000,0.0000,0.0000,0.0000,"
                             "'',0.0000,0,0,0,0,0,0,0.0000,0,'');"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("values('C-3','','Tom',")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral(",20.0000,")));

    EXPECT_EQ(currentNr(), QStringLiteral("B-2")) << "the cursor stays";
    // If the walk switches the controls off, it must have switched them on again by the time it
    // returns.
    EXPECT_FALSE(items().controlsDisabled());
    EXPECT_EQ(moves, 0) << "the controls hear of no record";
}

TEST_P(DataSqlTest, ScriptToAFileIsTheLinesInUtf8)
{
    addVare(QStringLiteral("A-1"), QStringLiteral("Rør"), 1, true);
    const QString path = tempPath(QStringLiteral("varer.sql"));
    // WriteSqlScript takes no table name, so the comparison below also shows that it uses Varer
    // for this register. The file ends with a line feed after its last line.
    ASSERT_TRUE(WriteSqlScript(items(), SqlScript::Insert, path));
    QStringList lines;
    ASSERT_TRUE(SqlInsertScript(lines, items(), QStringLiteral("Varer")));
    EXPECT_EQ(readFile(path), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// The statements run as they are on a real MariaDB, and give the values back.
TEST_P(DataSqlTest, ScriptsRunOnMariaDbAndGiveTheValuesBack)
{
    if (const QString why = MySqlTestDatabase::skipReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    MySqlTestDatabase mysql;
    QString error;
    ASSERT_TRUE(mysql.create(&error)) << error.toStdString();

    // The line break and the semicolon inside these texts would upset a script that wrote them
    // raw. Escaping keeps each row on one line, and the splitting below looks for a semicolon only
    // at the end of a line.
    const QStringList texts = {QStringLiteral("O'Brien"), QStringLiteral("C:\\mappe\\"), QStringLiteral("to\r\nlinjer"),
                               QStringLiteral("ctrl") + QChar(0x1a) + QStringLiteral("z"),
                               QStringLiteral("\"Rør\"; 100%_ '' \\'")};
    // Items run from V-0 at 12.5 with the percent flag set to V-4 at 16.5, the flag changing with
    // each item.
    for (int i = 0; i < texts.size(); ++i)
        addVare(QStringLiteral("V-%1").arg(i), texts[i], 12.5 + i, i % 2 == 0, QStringLiteral("notat"));
    QStringList lines;
    // Both scripts go into the same list, creation first, because the inserts need the table to
    // exist.
    ASSERT_TRUE(SqlCreateScript(lines, items(), QStringLiteral("Varer")));
    ASSERT_TRUE(SqlInsertScript(lines, items(), QStringLiteral("Varer")));
    // A statement ends with the line that ends with ";".
    QString statement;
    for (const QString& line : lines) {
        statement += line + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            ASSERT_TRUE(mysql.exec(statement, &error)) << error.toStdString() << "\n" << statement.toStdString();
            statement.clear();
        }
    }
    // Text left over here would mean that the last statement never ended and so was never run.
    EXPECT_TRUE(statement.isEmpty());

    // The texts as the register holds them (it keeps no control characters).
    QStringList expected;
    int i = 0;
    // The expected rows pair the register's own texts with values worked out from the counter.
    // That holds because the numbers V-0 to V-4 sort in the order they were added. The note and
    // the date are expected as 0 and the zero date, since the script writes 0 for both.
    ASSERT_TRUE(items().forEach([&](const std::vector<Value>& v) {
        expected << QStringLiteral("V-%1|%2|%3|%4|0|0000-00-00 00:00:00")
                        .arg(i)
                        .arg(v[size_t(items().def()->fieldIndex(QStringLiteral("Tekst")))].toText())
                        .arg(12.5 + i)
                        .arg(i % 2 == 0 ? 1 : 0);
        ++i;
        return true;
    }));
    EXPECT_EQ(expected.size(), texts.size());
    // Expected texts are read from the register, so this confirms that the first one was stored as
    // given before the two sides are compared.
    EXPECT_TRUE(expected[0].contains(texts[0]));
    EXPECT_EQ(mysql.rows(QStringLiteral("SELECT Varenr, Tekst, Kostpris, PaaslagProsent, Notat,"
                                        " DATE_FORMAT(SistUt, '%Y-%m-%d %H:%i:%s') FROM Varer ORDER BY id")),
              expected);

    // Every character MySQL escapes, NUL and line ends too, comes back as it was.
    const QString all = texts.join(QString()) + QChar(0) + QStringLiteral("\0");
    // Comparing hex digits keeps control characters out of the result row. The toUpper() is needed
    // because toHex() gives lower-case digits and HEX() upper-case ones.
    EXPECT_EQ(mysql.rows(QStringLiteral("SELECT HEX(") + SqlValue(Felt(FieldType::String), Value::text(all))
                         + QLatin1Char(')')),
              QStringList{QString::fromLatin1(all.toUtf8().toHex().toUpper())});
}

// The scripts as a user runs them, through the command-line client: money
// comes back to the last digit.
TEST_P(DataSqlTest, ScriptsThroughTheClientKeepEveryDigit)
{
    if (const QString why = MySqlTestDatabase::skipReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    if (const QString why = MySqlTestDatabase::clientMissing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    MySqlTestDatabase mysql;
    QString error;
    ASSERT_TRUE(mysql.create(&error)) << error.toStdString();

    // The larger price has 13 significant digits, so it would come back changed if the script
    // wrote it with the usual six. Both prices are above 10, which gives the stock of 1 expected
    // below.
    addVare(QStringLiteral("A-1"), QStringLiteral("Rør"), 1234567.89, true);
    addVare(QStringLiteral("B-2"), QStringLiteral("Kabel"), 98765432109.87, false);
    // The order matters: the insert file can only run once the create file has made the table.
    for (const SqlScript kind : {SqlScript::Create, SqlScript::Insert}) {
        const QString path = tempPath(kind == SqlScript::Create ? QStringLiteral("create.sql") : QStringLiteral("insert.sql"));
        ASSERT_TRUE(WriteSqlScript(items(), kind, path));
        ASSERT_TRUE(mysql.runClient(path, &error)) << error.toStdString();
    }
    EXPECT_EQ(mysql.rows(QStringLiteral("SELECT Varenr, Tekst, Kostpris, PaaLager FROM Varer ORDER BY id")),
              (QStringList{QStringLiteral("A-1|Rør|1234567.89|1"), QStringLiteral("B-2|Kabel|98765432109.87|1")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, DataSqlTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
