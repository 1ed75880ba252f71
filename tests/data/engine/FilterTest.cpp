/*
 * Checks the filter language from text to result: a filter is parsed against one made-up table,
 * turned into SQL with bound values, and also evaluated directly on records in memory. The syntax
 * tests compare the generated SQL, parameters and error messages with fixed tables of cases. The
 * fixture loads the same records into an SQLite table, so each valid text can be run both ways and
 * the two lists of record numbers compared. Column positions tie everything together: the enum,
 * the table definition and the record vectors must keep the same order. The last tests feed in
 * stored forms of values, deep nesting and texts of a megabyte.
 */
#include "QtPrinters.h"
#include "data/engine/Dialect.h"
#include "data/engine/Filter.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

// googletest finds this through argument-dependent lookup, which is why it stands outside the
// anonymous namespace. The kind is printed beside the text, so a failure tells an integer 2 from a
// float 2 even where both read the same.
static void PrintTo(const Value& v, std::ostream* os)
{
    *os << "Value(" << int(v.kind()) << ", \"" << v.toText().toStdString() << "\")";
}

namespace {

class TestDialect : public Dialect {
public:
    QString quoteIdentifier(const QString& name) const override
    {
        // Quotes inside the name are doubled before the outer pair is added, as standard SQL
        // wants: a"b becomes "a""b". Doing it afterwards would double the outer quotes too.
        QString q = name;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    QString rowKeyColumn() const override { return QStringLiteral("rowid"); }
};

// Positions of the fields, in the order testTable() adds them. They index the record vectors and
// are what matches() and fieldsHeldEqual() use to name a field, so a new field goes into both
// lists at the same place. kColumns stays last and gives the count, 16.
enum Col { VARENR, TEKST, PROSJEKTNR, PAALAGER, MINIMUM, TIMETYPE2, ANTALL, KONTO, LOPENR, AVLEST, TILLEGG, DATO, SISTUT, BILDE, KODE, HOYDE, kColumns };

TableDef testTable()
{
    TableDef t;
    t.tableName = QStringLiteral("FILTERTEST");
    // Names are read as UTF-8 because Høyde is not plain ASCII. A size left at 0 means that the
    // case declares none.
    auto add = [&](const char* name, FieldType type, int size = 0) {
        FieldDef f;
        f.name = QString::fromUtf8(name);
        f.type = type;
        f.size = size;
        t.fields.push_back(f);
    };
    add("VARENR", FieldType::String, 12);
    add("TEKST", FieldType::Memo);
    add("PROSJEKTNR", FieldType::Float);
    add("PAALAGER", FieldType::Float);
    add("MINIMUM", FieldType::Float);
    add("TIMETYPE2", FieldType::Smallint);
    add("ANTALL", FieldType::Integer);
    add("KONTO", FieldType::Word);
    add("LOPENR", FieldType::AutoInc);
    add("AVLEST", FieldType::Boolean);
    add("TILLEGG", FieldType::Boolean);
    add("DATO", FieldType::DateTime);
    add("SISTUT", FieldType::DateTime);
    add("BILDE", FieldType::Graphic);
    add("KODE", FieldType::String, 4);
    // Marks the field just added, so this line must directly follow the one for KODE. A calculated
    // field has no column in the SQL table, and a filter that names it is refused.
    t.fields.back().calculated = true;
    add("Høyde", FieldType::Float);
    return t;
}

Value text(const char* s) { return Value::text(QString::fromUtf8(s)); }
Value day(int y, int m, int d) { return Value::dateTime(QDateTime(QDate(y, m, d), QTime(0, 0))); }
Value at(int y, int m, int d, int h, int min, int s = 0)
{
    return Value::dateTime(QDateTime(QDate(y, m, d), QTime(h, min, s)));
}

// One valid filter: its text, the exact SQL expected from TestDialect, and the values in the order
// of the question marks.
struct SyntaxCase {
    const char* filter;
    const char* sql;
    std::vector<Value> params;
};

// Valid texts: the SQL they give and the values bound to it.
const std::vector<SyntaxCase>& validCases()
{
    // Whole-number fields show how a limit is fitted to the type: TIMETYPE2<2,5 becomes <= 2 and
    // TIMETYPE2>2,5 becomes >= 3, while =2,5 can hold for no whole number and gives 1 = 0. A limit
    // outside the range is pulled to its edge, so TIMETYPE2<100000 binds 32767 and KONTO>=-1 binds
    // 0; a null is still left out. A value on the left turns the operator round: 0<PAALAGER
    // becomes PAALAGER > 0. The same list drives the comparison of SQL and memory, so a case added
    // here is run there too.
    static const std::vector<SyntaxCase> cases = {
        {"PROSJEKTNR=1200 AND AVLEST=FALSE", R"("PROSJEKTNR" = ? AND "AVLEST" = ?)", {Value::real(1200), Value::boolean(false)}},
        {"prosjektnr = 0 and Avlest = true", R"("PROSJEKTNR" = ? AND "AVLEST" = ?)", {Value::real(0), Value::boolean(true)}},
        {"PROSJEKTNR=1200 AND TILLEGG=TRUE AND AVLEST=FALSE", R"("PROSJEKTNR" = ? AND "TILLEGG" = ? AND "AVLEST" = ?)",
         {Value::real(1200), Value::boolean(true), Value::boolean(false)}},
        {"PROSJEKTNR=1 OR PROSJEKTNR=2 AND AVLEST=TRUE", R"("PROSJEKTNR" = ? OR ("PROSJEKTNR" = ? AND "AVLEST" = ?))",
         {Value::real(1), Value::real(2), Value::boolean(true)}},
        {"(PROSJEKTNR=1 OR PROSJEKTNR=2) AND AVLEST=FALSE", R"(("PROSJEKTNR" = ? OR "PROSJEKTNR" = ?) AND "AVLEST" = ?)",
         {Value::real(1), Value::real(2), Value::boolean(false)}},
        {"((PAALAGER>0))", R"("PAALAGER" > ?)", {Value::real(0)}},
        {"  PAALAGER  >=  0  ", R"("PAALAGER" >= ?)", {Value::real(0)}},
        {"PAALAGER<=0", R"("PAALAGER" <= ?)", {Value::real(0)}},
        {"PAALAGER>-2,5", R"("PAALAGER" > ?)", {Value::real(-2.5)}},
        {"PAALAGER<12.5", R"("PAALAGER" < ?)", {Value::real(12.5)}},
        {"PAALAGER>=' 12,5'", R"("PAALAGER" >= ?)", {Value::real(12.5)}},
        {"0<PAALAGER", R"("PAALAGER" > ?)", {Value::real(0)}},
        {"12,5>=PAALAGER", R"("PAALAGER" <= ?)", {Value::real(12.5)}},
        {"PAALAGER<MINIMUM", R"("PAALAGER" < "MINIMUM")", {}},
        {"PAALAGER>=TIMETYPE2", R"("PAALAGER" >= "TIMETYPE2")", {}},
        {"høyde>1", R"("Høyde" > ?)", {Value::real(1)}},
        {"VARENR='' OR PAALAGER=0", R"(("VARENR" = ? OR "VARENR" IS NULL) OR "PAALAGER" = ?)", {text(""), Value::real(0)}},
        {"''=TEKST", R"(("TEKST" = ? OR "TEKST" IS NULL))", {text("")}},
        {"VARENR='A1'", R"("VARENR" = ?)", {text("A1")}},
        {"VARENR='O''Brien'", R"("VARENR" = ?)", {text("O'Brien")}},
        {"VARENR=0012", R"("VARENR" = ?)", {text("0012")}},
        {"VARENR>'B'", R"("VARENR" > ?)", {text("B")}},
        {"VARENR<=''", R"("VARENR" <= ?)", {text("")}},
        {"TEKST='rør'", R"("TEKST" = ?)", {text("rør")}},
        {"VARENR<TEKST", R"("VARENR" < "TEKST")", {}},
        {"TIMETYPE2=2", R"("TIMETYPE2" = ?)", {Value::integer(2)}},
        {"TIMETYPE2='3'", R"("TIMETYPE2" = ?)", {Value::integer(3)}},
        {"TIMETYPE2<2,5", R"("TIMETYPE2" <= ?)", {Value::integer(2)}},
        {"TIMETYPE2>2,5", R"("TIMETYPE2" >= ?)", {Value::integer(3)}},
        {"TIMETYPE2=2,5", "1 = 0", {}},
        {"TIMETYPE2<100000", R"("TIMETYPE2" <= ?)", {Value::integer(32767)}},
        {"TIMETYPE2>100000", "1 = 0", {}},
        {"KONTO>=-1", R"("KONTO" >= ?)", {Value::integer(0)}},
        {"ANTALL=-5", R"("ANTALL" = ?)", {Value::integer(-5)}},
        {"LOPENR>=2", R"("LOPENR" >= ?)", {Value::integer(2)}},
        {"AVLEST<TRUE", R"("AVLEST" < ?)", {Value::boolean(true)}},
        {"AVLEST=TILLEGG", R"("AVLEST" = "TILLEGG")", {}},
        {"DATO=15.03.2011", R"("DATO" = ?)", {day(2011, 3, 15)}},
        {"DATO<='31.12.2011' AND DATO>='01.01.2011'", R"("DATO" <= ? AND "DATO" >= ?)", {day(2011, 12, 31), day(2011, 1, 1)}},
        {"SISTUT>=1.3.2011", R"("SISTUT" >= ?)", {day(2011, 3, 1)}},
        {"SISTUT<DATO", R"("SISTUT" < "DATO")", {}},
        {"TRUE", "1 = 1", {}},
        {"false", "1 = 0", {}},
        {"TRUE AND AVLEST=FALSE", R"(1 = 1 AND "AVLEST" = ?)", {Value::boolean(false)}},
        {"VARENR='x'' OR 1=1 --'", R"("VARENR" = ?)", {text("x' OR 1=1 --")}},
        {"VARENR='x''; DROP TABLE FILTERTEST'", R"("VARENR" = ?)", {text("x'; DROP TABLE FILTERTEST")}},
    };
    return cases;
}

// Parses against one shared definition, built on the first call and kept to the end of the
// program, so it outlives every expression returned here.
filter::Expression parse(const QString& text, QString* error = nullptr)
{
    static const TableDef def = testTable();
    return filter::Expression::parse(text, def, error);
}

// Only names, placeholders, operators and the language's own words may reach SQL.
bool onlyOwnSql(QString sql)
{
    // Quoted names go first, since their letters would fail the pattern below. For example
    // "PAALAGER" > ? is left as > ?, which passes, while a literal copied into the SQL would leave
    // quotes or letters behind and fail. The string is taken by value because it is cut up here.
    for (const FieldDef& f : testTable().fields)
        sql.remove(TestDialect().quoteIdentifier(f.name));
    // Anchored at both ends, so a single foreign character anywhere fails the whole text. The
    // digits 1 and 0 are allowed for the constant conditions 1 = 1 and 1 = 0.
    static const QRegularExpression own(QStringLiteral(R"(^(\s|[()?=<>]|AND|OR|IS|NULL|1|0)*$)"));
    return own.match(sql).hasMatch();
}

TEST(FilterSyntax, ValidTextsGiveBoundSql)
{
    const TestDialect dialect;
    for (const SyntaxCase& c : validCases()) {
        SCOPED_TRACE(c.filter);
        QString error;
        const filter::Expression e = parse(QString::fromUtf8(c.filter), &error);
        // An invalid expression ends the whole test here, as its SQL would only be the refusal 1 =
        // 0 and the checks below would say nothing useful.
        ASSERT_TRUE(e.isValid()) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        const filter::SqlFragment sql = e.toSql(dialect);
        EXPECT_EQ(sql.text, QString::fromUtf8(c.sql));
        EXPECT_EQ(sql.params, c.params);
        EXPECT_TRUE(onlyOwnSql(sql.text)) << sql.text.toStdString();
    }
}

TEST(FilterSyntax, RefusedTextsSayWhy)
{
    // Each text is paired with a fragment its message must contain, not the full wording.
    // Positions in messages count from 1: in PAALAGER>0 AVLEST=TRUE the first comparison takes ten
    // characters and the space one, so AVLEST is at 12. Where a text has several faults the
    // fragment also settles which one is named, as with 1=1 ahead of the trailing dashes.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "tomt"},
        {"   ", "tomt"},
        {"PROSJEKTNR=", "Mangler felt eller verdi"},
        {"PROSJEKTNR= AND AVLEST=FALSE", "Mangler felt eller verdi"},
        {"AND PAALAGER>0", "Mangler felt eller verdi"},
        {"PAALAGER>0 AND", "Mangler felt eller verdi"},
        {"PAALAGER==0", "Mangler felt eller verdi"},
        {"PAALAGER", "Mangler =, <, <=, > eller >="},
        {"AVLEST", "Mangler =, <, <=, > eller >="},
        {"UKJENT=1", "Ukjent felt UKJENT"},
        {"KODE='A'", "beregnet"},
        {"BILDE=''", "bildefelt"},
        {"AVLEST=1", "Feltet AVLEST kan ikke sammenlignes med tallet 1"},
        {"AVLEST='TRUE'", "kan ikke sammenlignes"},
        {"PAALAGER='mange'", "kan ikke sammenlignes"},
        {"PAALAGER=''", "kan ikke sammenlignes"},
        {"PAALAGER=TRUE", "kan ikke sammenlignes"},
        {"PAALAGER=15.03.2011", "kan ikke sammenlignes"},
        {"DATO=15", "kan ikke sammenlignes"},
        {"DATO='i går'", "kan ikke sammenlignes"},
        {"DATO='15.03.2011 10:22'", "kan ikke sammenlignes"},
        {"DATO=31.02.2011", "Ugyldig tall eller dato"},
        {"DATO=15.03.2011 10:22", "Uventet '10'"},
        {"VARENR=TRUE", "kan ikke sammenlignes"},
        {"VARENR=15.03.2011", "kan ikke sammenlignes"},
        {"VARENR=PAALAGER", "Feltene VARENR og PAALAGER"},
        {"AVLEST=PAALAGER", "Feltene"},
        {"1=1", "ikke noe felt"},
        {"TRUE=FALSE", "ikke noe felt"},
        {"VARENR='abc", "avsluttende '"},
        {"VARENR='abc''", "avsluttende '"},
        {"(PAALAGER>0", "Mangler ')'"},
        {"((PAALAGER>0) OR (AVLEST=TRUE)", "Mangler ')'"},
        {"PAALAGER>0)", "For mange ')'"},
        {"PAALAGER>0 AVLEST=TRUE", "Uventet 'AVLEST' ved posisjon 12"},
        {"PAALAGER<>0", "Ukjent operator '<>'"},
        {"PAALAGER>=>0", "Ukjent operator"},
        {"PAALAGER>1e5", "Ugyldig tall"},
        {"PROSJEKTNR=1200AND AVLEST=TRUE", "Ugyldig tall"},
        {"PAALAGER>1.2.3", "Ugyldig tall eller dato"},
        {"PAALAGER>12.", "Ugyldig tall eller dato"},
        {"PAALAGER>- 1", "Ugyldig tegn '-'"},
        {"VARENR='x' OR 1=1 --", "ikke noe felt"},
        {"VARENR='x'; DROP TABLE FILTERTEST", "Ugyldig tegn ';'"},
        {"\"VARENR\"=1", "Ugyldig tegn '\"'"},
        {"PAALAGER>0 -- kommentar", "Ugyldig tegn '-'"},
        {"PAALAGER>0 /* x */", "Ugyldig tegn '/'"},
        {"VARENR=\"A\"", "Ugyldig tegn '\"'"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        QString error;
        const filter::Expression e = parse(QString::fromUtf8(text), &error);
        EXPECT_FALSE(e.isValid());
        EXPECT_TRUE(error.contains(QString::fromUtf8(why))) << error.toStdString();
        // A caller that ignores the error must still get no records, so a refused expression can
        // be turned into SQL and evaluated like any other. The SQL is false for every row, and the
        // memory check below returns false as well.
        EXPECT_EQ(e.toSql(TestDialect()).text, QStringLiteral("1 = 0")) << "a refused filter lets nothing through";
        EXPECT_FALSE(e.matches([](int) { return Value(); }));
    }
    // The error pointer is optional, so a refusal has to work without a place to write the
    // message.
    const TableDef def = testTable();
    EXPECT_FALSE(filter::Expression::parse(QStringLiteral("PAALAGER"), def, nullptr).isValid()) << "no error text wanted";
}

TEST(FilterSyntax, HugeNumbersAreRefusedNotRounded)
{
    QString error;
    // Four hundred nines exceed the range of a double, which ends near 1.8e308, so the number has
    // to be refused instead of becoming infinity. The filter is 409 characters long, so a message
    // under 120 cannot contain all of it.
    EXPECT_FALSE(parse(QStringLiteral("PAALAGER>") + QString(400, QLatin1Char('9')), &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("for stort"))) << error.toStdString();
    EXPECT_LT(error.size(), 120) << "the message quotes a piece, not the whole text";
    // Against a text field the digits are kept as written, just as VARENR=0012 keeps its zeros, so
    // no conversion can overflow.
    EXPECT_TRUE(parse(QStringLiteral("VARENR=") + QString(400, QLatin1Char('9'))).isValid()) << "as text it is fine";
}

// What an index on a field can serve: the fields every record let through
// holds to one value.
TEST(FilterSyntax, FieldsHeldEqualAreThoseOfTheTopConjunction)
{
    // The expected lists hold field positions in the order of the text. In the third case the
    // nested AND still counts, giving PROSJEKTNR and TIMETYPE2, while PAALAGER>3 adds nothing
    // because it allows many values. Under OR neither field is fixed, since a record may satisfy
    // only the other side.
    const struct {
        const char* text;
        std::vector<int> fields;
    } cases[] = {
        {"PROSJEKTNR=1200", {PROSJEKTNR}},
        {"PROSJEKTNR=1200 AND AVLEST=FALSE", {PROSJEKTNR, AVLEST}},
        {"(PROSJEKTNR=1 AND (TIMETYPE2=2 AND PAALAGER>3))", {PROSJEKTNR, TIMETYPE2}},
        {"PROSJEKTNR=1 OR TIMETYPE2=2", {}},
        {"PROSJEKTNR>1", {}},
        {"VARENR=''", {}}, // the empty text also lets the missing value through
        {"PAALAGER=MINIMUM", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(QString::fromLatin1(c.text)).fieldsHeldEqual(), c.fields) << c.text;
    // An expression that was never parsed holds no field equal.
    EXPECT_TRUE(filter::Expression().fieldsHeldEqual().empty());
}

TEST(FilterSyntax, NamesGoThroughTheDialect)
{
    // A second dialect with other quotes shows that the SQL takes its quoting from the dialect
    // passed in. The names come out in the declared spelling, so paalager in the filter gives
    // [PAALAGER].
    class Brackets : public Dialect {
    public:
        QString quoteIdentifier(const QString& name) const override { return QLatin1Char('[') + name + QLatin1Char(']'); }
        QString rowKeyColumn() const override { return QStringLiteral("k"); }
    };
    EXPECT_EQ(parse(QStringLiteral("paalager<minimum OR varenr=''")).toSql(Brackets()).text,
              QStringLiteral("[PAALAGER] < [MINIMUM] OR ([VARENR] = ? OR [VARENR] IS NULL)"));
}

// Records for the agreement of SQL and memory: nulls, empty texts, times of day,
// the edges of the whole-number ranges and texts that look like SQL.
std::vector<std::vector<Value>> records()
{
    // Builds a full record from the named fields only; the rest stay default values, which are
    // null. BILDE and KODE are set in none of the records below.
    auto row = [](std::initializer_list<std::pair<Col, Value>> values) {
        std::vector<Value> r(kColumns);
        for (const auto& [c, v] : values)
            r[c] = v;
        return r;
    };
    // The order is part of the tests: expected results name records by position from 1, which is
    // also their rowid and their LOPENR, so inserting one in the middle shifts the numbers. Record
    // 3 is null in all but LOPENR. Records 4 and 5 hold the lowest and highest TIMETYPE2, -32768
    // and 32767. Records 1 and 2 share a date but differ in time of day, and records 1 and 7
    // differ in the case of VARENR.
    return {
        row({{VARENR, text("A1")}, {TEKST, text("rør")}, {PROSJEKTNR, Value::real(1200)}, {PAALAGER, Value::real(5)},
             {MINIMUM, Value::real(10)}, {TIMETYPE2, Value::integer(2)}, {ANTALL, Value::integer(3)},
             {KONTO, Value::integer(7)}, {LOPENR, Value::integer(1)}, {AVLEST, Value::boolean(false)},
             {TILLEGG, Value::boolean(true)}, {DATO, day(2011, 3, 15)}, {SISTUT, day(2011, 3, 1)}, {HOYDE, Value::real(1.5)}}),
        row({{VARENR, text("")}, {PROSJEKTNR, Value::real(1200)}, {PAALAGER, Value::real(0)},
             {TIMETYPE2, Value::integer(3)}, {LOPENR, Value::integer(2)}, {AVLEST, Value::boolean(true)},
             {TILLEGG, Value::boolean(false)}, {DATO, at(2011, 3, 15, 10, 22)}}),
        row({{LOPENR, Value::integer(3)}}),
        row({{VARENR, text("O'Brien")}, {TEKST, text("A1")}, {PROSJEKTNR, Value::real(0)}, {PAALAGER, Value::real(-2.5)},
             {MINIMUM, Value::real(-3)}, {TIMETYPE2, Value::integer(-32768)}, {ANTALL, Value::integer(-5)},
             {KONTO, Value::integer(0)}, {LOPENR, Value::integer(4)}, {AVLEST, Value::boolean(false)},
             {TILLEGG, Value::boolean(false)}, {DATO, day(2011, 12, 31)}, {SISTUT, day(2012, 1, 1)}}),
        row({{VARENR, text("0012")}, {TEKST, text("")}, {PROSJEKTNR, Value::real(2)}, {PAALAGER, Value::real(12.5)},
             {MINIMUM, Value::real(12.5)}, {TIMETYPE2, Value::integer(32767)}, {ANTALL, Value::integer(2147483647)},
             {KONTO, Value::integer(65535)}, {LOPENR, Value::integer(5)}, {AVLEST, Value::boolean(true)},
             {TILLEGG, Value::boolean(true)}, {DATO, day(2011, 1, 1)}, {SISTUT, day(2010, 12, 31)}, {HOYDE, Value::real(0.5)}}),
        row({{VARENR, text("x' OR 1=1 --")}, {PROSJEKTNR, Value::real(1)}, {PAALAGER, Value::real(2)},
             {MINIMUM, Value::real(1)}, {TIMETYPE2, Value::integer(2)}, {LOPENR, Value::integer(6)},
             {AVLEST, Value::boolean(false)}, {DATO, at(2010, 12, 31, 23, 59, 59)}, {SISTUT, at(2011, 3, 1, 8, 0)}}),
        row({{VARENR, text("a1")}, {TEKST, text("B")}, {PROSJEKTNR, Value::real(1200)}, {PAALAGER, Value::real(0.1)},
             {MINIMUM, Value::real(0.1)}, {TIMETYPE2, Value::integer(0)}, {ANTALL, Value::integer(0)},
             {LOPENR, Value::integer(7)}, {AVLEST, Value::boolean(false)}, {TILLEGG, Value::boolean(true)},
             {DATO, day(2011, 3, 16)}}),
    };
}

// Gives a value the form it has in the SQLite table. Stored records and filter parameters both
// pass through here, so the two sides of a comparison always have the same form.
QVariant bindable(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return QVariant();
    case Value::Kind::Integer: return QVariant(qlonglong(v.toInteger()));
    case Value::Kind::Float: return QVariant(v.toFloat());
    case Value::Kind::Boolean: return QVariant(v.toBoolean() ? 1 : 0);
    // Qt binds a null QString as SQL NULL, so an empty text is replaced by one that is empty but
    // not null. Without this the difference between VARENR = '' and VARENR IS NULL would be lost.
    case Value::Kind::Text: return QVariant(v.toText().isNull() ? QString::fromLatin1("") : v.toText());
    // Fixed width with the largest unit first, so comparing the texts gives the order in time:
    // 2011-03-15T00:00:00.000 sorts before 2011-03-15T10:22:00.000.
    case Value::Kind::DateTime: return QVariant(v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    case Value::Kind::Bytes: return QVariant(v.toBytes());
    }
    return {};
}

// One in-memory SQLite table holding records(), as the embedded backend stores them.
class FilterRecords : public ::testing::Test {
protected:
    // Runs before each test, so every test gets a new database. A failed assertion here makes
    // googletest skip the test body.
    void SetUp() override
    {
        // The connection is named so it stays apart from the default one; TearDown must remove it
        // under the same name. The in-memory database lives only as long as this connection is
        // open.
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("filter-test"));
        db_.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db_.open());
        const TestDialect d;
        QStringList columns, marks;
        for (const FieldDef& f : def_.fields) {
            // Skipped here and again when values are bound, so the 16 fields give 15 columns and
            // 15 question marks.
            if (f.calculated)
                continue;
            // Truth values are stored as 0 and 1, which makes false less than true and lets
            // AVLEST<TRUE work as a plain comparison of numbers.
            const bool whole = f.type == FieldType::Smallint || f.type == FieldType::Integer || f.type == FieldType::Word
                || f.type == FieldType::AutoInc || f.type == FieldType::Boolean;
            const QString type = f.type == FieldType::Float ? QStringLiteral("REAL")
                : whole                                     ? QStringLiteral("INTEGER")
                : f.type == FieldType::Graphic              ? QStringLiteral("BLOB")
                                                            : QStringLiteral("TEXT");
            columns << d.quoteIdentifier(f.name) + QLatin1Char(' ') + type;
            marks << QStringLiteral("?");
        }
        QSqlQuery q(db_);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE FILTERTEST (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')')));
        for (const std::vector<Value>& r : rows_) {
            ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO FILTERTEST VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')')));
            // The index runs over record and definition together. If KODE were not skipped, its
            // null would be bound to the column of Høyde and one value would be left over.
            for (size_t i = 0; i < r.size(); ++i)
                if (!def_.fields[i].calculated)
                    q.addBindValue(bindable(r[i]));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    void TearDown() override
    {
        // Qt warns that a connection is still in use if it is removed while a handle to it exists,
        // so the member is replaced by an empty handle first. The queries are local to their
        // methods and already gone.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("filter-test"));
    }

    // Returns the rowids that SQLite selects, in ascending order so that they can be compared
    // directly with inMemory(). Rows were inserted into an empty table, so record i of the vector
    // has rowid i + 1.
    std::vector<int> bySql(const filter::Expression& e)
    {
        const filter::SqlFragment f = e.toSql(TestDialect());
        QSqlQuery q(db_);
        // Failures are reported with EXPECT because ASSERT can only be used in functions that
        // return void.
        EXPECT_TRUE(q.prepare(QStringLiteral("SELECT rowid FROM FILTERTEST WHERE ") + f.text + QStringLiteral(" ORDER BY rowid")))
            << q.lastError().text().toStdString();
        // The question marks are filled by position, so the values must be bound in the order
        // toSql() lists them.
        for (const Value& v : f.params)
            q.addBindValue(bindable(v));
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        std::vector<int> out;
        while (q.next())
            out.push_back(q.value(0).toInt());
        return out;
    }

    // Evaluates the filter on the records without SQL. The expression asks for a field by its
    // position in the definition, which is also its place in the record vector.
    std::vector<int> inMemory(const filter::Expression& e)
    {
        std::vector<int> out;
        for (size_t i = 0; i < rows_.size(); ++i)
            if (e.matches([&](int field) { return rows_[i][size_t(field)]; }))
                out.push_back(int(i) + 1);
        return out;
    }

    // A failed query gives -1, which can never equal the number of records.
    int rowCount()
    {
        QSqlQuery q(db_);
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM FILTERTEST")) && q.next() ? q.value(0).toInt() : -1;
    }

    // Both are built anew for each test, before SetUp() reads them to create and fill the table.
    const TableDef def_ = testTable();
    const std::vector<std::vector<Value>> rows_ = records();
    QSqlDatabase db_;
};

TEST_F(FilterRecords, SqlAndMemoryAgreeOnEveryValidText)
{
    for (const SyntaxCase& c : validCases()) {
        SCOPED_TRACE(c.filter);
        const filter::Expression e = filter::Expression::parse(QString::fromUtf8(c.filter), def_, nullptr);
        ASSERT_TRUE(e.isValid());
        // Only agreement is checked here; both sides could be wrong in the same way, which is why
        // SelectsTheRightRecords states the expected numbers.
        EXPECT_EQ(bySql(e), inMemory(e));
    }
    // Some texts contain DROP TABLE or a comment mark inside a quoted value. The table must still
    // hold all its records after every filter has run.
    EXPECT_EQ(rowCount(), int(rows_.size()));
}

TEST_F(FilterRecords, SelectsTheRightRecords)
{
    // AND binds tighter than OR: in PROSJEKTNR=1 OR PROSJEKTNR=2 AND AVLEST=TRUE record 6 passes
    // on its project alone although AVLEST is false. With OR binding first it would drop out and
    // leave only 5. In the date range record 6 misses the start by one second, being 23:59:59 the
    // day before.
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"VARENR=''", {2, 3}},                     // empty or null
        {"TEKST=''", {2, 3, 5, 6}},
        {"VARENR<=''", {2}},                       // only "=" takes null as empty
        {"VARENR='A1'", {1}},                      // texts compare case-sensitively
        {"VARENR='x'' OR 1=1 --'", {6}},
        {"PROSJEKTNR=1200 AND AVLEST=FALSE", {1, 7}},
        {"PROSJEKTNR=1 OR PROSJEKTNR=2 AND AVLEST=TRUE", {5, 6}},
        {"PAALAGER<MINIMUM", {1}},                 // null on either side is false
        {"PAALAGER>=MINIMUM", {4, 5, 6, 7}},
        {"DATO=15.03.2011", {1}},                  // a time of day is not the date
        {"DATO<='31.12.2011' AND DATO>='01.01.2011'", {1, 2, 4, 5, 7}},
        {"SISTUT>=01.03.2011", {1, 4, 6}},
        {"TIMETYPE2<2,5", {1, 4, 6, 7}},
        {"TIMETYPE2>2,5", {2, 5}},
        {"TIMETYPE2=2,5", {}},
        {"TIMETYPE2<100000", {1, 2, 4, 5, 6, 7}}, // every non-empty value
        {"TIMETYPE2>=-100000", {1, 2, 4, 5, 6, 7}},
        {"AVLEST<TRUE", {1, 4, 6, 7}},
        {"AVLEST=TILLEGG", {4, 5}},
        {"TRUE", {1, 2, 3, 4, 5, 6, 7}},
        {"FALSE OR Høyde>1", {1}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        QString error;
        const filter::Expression e = filter::Expression::parse(QString::fromUtf8(text), def_, &error);
        ASSERT_TRUE(e.isValid()) << error.toStdString();
        EXPECT_EQ(bySql(e), expected);
        EXPECT_EQ(inMemory(e), expected);
    }
}

TEST(FilterMemory, StoredFormsOfValuesCompareLikeTheirKind)
{
    // A date or truth value may arrive as its stored form (ISO text, 0/1).
    const filter::Expression dates = parse(QStringLiteral("DATO>=15.03.2011"));
    const filter::Expression truth = parse(QStringLiteral("AVLEST=TRUE"));
    auto record = [](const Value& dato, const Value& avlest) {
        // Captures by copy, so the returned function does not depend on the arguments staying
        // alive. Any field other than the two is null.
        return [=](int field) { return field == DATO ? dato : field == AVLEST ? avlest : Value(); };
    };
    EXPECT_TRUE(dates.matches(record(text("2011-03-15T10:00:00.000"), Value())));
    EXPECT_FALSE(dates.matches(record(text("2011-03-14T23:59:59.000"), Value())));
    // Text that cannot be read as a date makes the comparison false; it is not an error.
    EXPECT_FALSE(dates.matches(record(text("ikke en dato"), Value())));
    EXPECT_TRUE(truth.matches(record(Value(), Value::integer(1))));
    EXPECT_FALSE(truth.matches(record(Value(), Value::integer(0))));
}

TEST(FilterHostile, DeepNestingIsRefusedWithoutRecursingIntoIt)
{
    auto nested = [](int depth) {
        return QString(depth, QLatin1Char('(')) + QStringLiteral("PAALAGER>0") + QString(depth, QLatin1Char(')'));
    };
    // Sixty-four levels are the limit, so 64 and 65 test both sides of it, and the message must
    // state the number.
    EXPECT_TRUE(parse(nested(64)).isValid());
    QString error;
    EXPECT_FALSE(parse(nested(65), &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("64"))) << error.toStdString();
    EXPECT_FALSE(parse(nested(10000)).isValid());
    // Over a million opening brackets with nothing inside. Recursing once per bracket would
    // exhaust the stack before the missing end was noticed.
    EXPECT_FALSE(parse(QString(1 << 20, QLatin1Char('('))).isValid());
}

TEST(FilterHostile, MegabyteTextsAreHandled)
{
    const QString big(1 << 20, QLatin1Char('x'));
    const filter::Expression oneText = parse(QStringLiteral("VARENR='") + big + QLatin1Char('\''));
    ASSERT_TRUE(oneText.isValid());
    const filter::SqlFragment f = oneText.toSql(TestDialect());
    EXPECT_EQ(f.text, QStringLiteral(R"("VARENR" = ?)"));
    ASSERT_EQ(f.params.size(), 1u);
    EXPECT_EQ(f.params[0].toText(), big);

    // A long chain stays flat: no deep recursion in parsing, SQL or evaluation.
    QString chain = QStringLiteral("PAALAGER=1");
    // The start is 10 characters and each addition 14, so the loop stops after 74898 additions.
    // With the first and last comparison that makes 74900, and as many bound values.
    while (chain.size() < (1 << 20))
        chain += QStringLiteral(" OR PAALAGER=1");
    chain += QStringLiteral(" OR PAALAGER=7");
    const filter::Expression many = parse(chain);
    ASSERT_TRUE(many.isValid());
    EXPECT_EQ(many.toSql(TestDialect()).params.size(), size_t(chain.count(QStringLiteral("PAALAGER"))));
    // The value 7 fits only the last comparison, so the evaluation has to pass all those before
    // it. The value 8 fits none and must go through the whole chain to be refused.
    EXPECT_TRUE(many.matches([](int f) { return f == PAALAGER ? Value::real(7) : Value(); }));
    EXPECT_FALSE(many.matches([](int f) { return f == PAALAGER ? Value::real(8) : Value(); }));

    QString error;
    // Without quotes the megabyte is one long word and not a value. It is refused, and the message
    // must stay short.
    EXPECT_FALSE(parse(big, &error).isValid());
    EXPECT_LT(error.size(), 200) << "the message quotes a piece, not the whole text";
    EXPECT_FALSE(parse(QStringLiteral("VARENR='") + big).isValid()) << "unbalanced quote";
}

} // namespace
