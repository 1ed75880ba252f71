/*
 * Compares the SQL text and the bound values that ViewSql builds with what is written out here, so
 * any change in wording shows as a failure. The fixture fills one table definition and gives it to
 * two builders, one for each dialect. The tests then set an order and a view on a builder and ask
 * it for pieces or whole statements. Values are checked along with the text, since every question
 * mark must meet its own value in the right order.
 */
#include "EngineFixture.h"

#include "data/engine/Filter.h"
#include "data/engine/ViewSql.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/engine/backends/SqliteBackend.h"

#include <gtest/gtest.h>

namespace {

// The view's SQL alone, without a database: what a cursor would run.
class ViewSqlTest : public ::testing::Test {
protected:
    // The builders already exist when this body runs, made while def was still empty. They must
    // see the fields added here, so def is filled first and the order, given as field numbers, is
    // set afterwards.
    ViewSqlTest()
    {
        def.tableName = QStringLiteral("Linjer");
        def.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 20), TestField(QStringLiteral("Antall"), FieldType::Float),
                      TestField(QStringLiteral("Sum"), FieldType::Float)};
        def.fields[2].calculated = true;
        for (ViewSql* v : {&sqlite, &postgres})
            v->setOrder({0});
    }
    // A null is spelled out so that it cannot be taken for an empty text.
    static QStringList texts(const std::vector<Value>& params)
    {
        QStringList out;
        for (const Value& v : params)
            out << (v.isNull() ? QStringLiteral("<null>") : v.toText());
        return out;
    }

    // Members are made in the order they are declared. The definition and the dialects must stay
    // above the builders that are constructed with them.
    TableDef def;
    SqliteStoreDialect sqliteDialect;
    PostgresStoreDialect postgresDialect;
    ViewSql sqlite{sqliteDialect, def}, postgres{postgresDialect, def};
};

TEST_F(ViewSqlTest, ColumnsAndOrderInEitherDirection)
{
    // The NULL holds the calculated field's place, so field number i is still found in column i +
    // 1, after the row key.
    EXPECT_EQ(sqlite.selectList(), QStringLiteral("\"_rowkey\", \"Varenr\", \"Antall\", NULL")) << "a calculated field is no column";
    EXPECT_EQ(sqlite.orderBy(ViewSql::Dir::Forward), QStringLiteral("\"Varenr\", \"_rowkey\""));
    // The row key settles ties between equal values and turns around with the rest. Backward is
    // therefore the exact reverse of forward, also among records with the same Varenr.
    EXPECT_EQ(sqlite.orderBy(ViewSql::Dir::Backward), QStringLiteral("\"Varenr\" DESC, \"_rowkey\" DESC"));
    // The server sorts empty values last unless told: empty values sort first on both.
    EXPECT_EQ(postgres.orderBy(ViewSql::Dir::Forward), QStringLiteral("\"Varenr\" NULLS FIRST, \"_rowkey\""));
    EXPECT_EQ(postgres.orderBy(ViewSql::Dir::Backward), QStringLiteral("\"Varenr\" DESC NULLS LAST, \"_rowkey\" DESC"));
    sqlite.setOrder({1, 0});
    EXPECT_EQ(sqlite.orderBy(ViewSql::Dir::Forward), QStringLiteral("\"Antall\", \"Varenr\", \"_rowkey\"")) << "a new order is built anew";
}

TEST_F(ViewSqlTest, PlacesInTheOrderWithAndWithoutEmptyValues)
{
    struct Case {
        ViewSql::Dir dir;
        Value at;
        bool inclusive;
        QString sql;
        QStringList params;
    };
    // Read the first case as the place (B, 7) going forward: (B, 8) and (C, 1) lie beyond it, (B,
    // 7) itself does not. B is bound twice, for the greater and for the equal part, then the key.
    // Empty values sort first, so only the backward direction has to add them. Where the place
    // itself is empty, IS NULL takes no value and the key alone is bound.
    const std::vector<Case> cases = {
        {ViewSql::Dir::Forward, Value::text("B"), false,
         "((\"Varenr\" > ?) OR (\"Varenr\" = ? AND \"_rowkey\" > ?))", {"B", "B", "7"}},
        {ViewSql::Dir::Forward, Value(), true, "((\"Varenr\" IS NOT NULL) OR (\"Varenr\" IS NULL AND \"_rowkey\" >= ?))", {"7"}},
        {ViewSql::Dir::Backward, Value::text("B"), false,
         "((\"Varenr\" < ?) OR (\"Varenr\" IS NULL) OR (\"Varenr\" = ? AND \"_rowkey\" < ?))", {"B", "B", "7"}},
        // Nothing sorts before an empty value.
        {ViewSql::Dir::Backward, Value(), false, "((\"Varenr\" IS NULL AND \"_rowkey\" < ?))", {"7"}},
    };
    for (const Case& c : cases) {
        std::vector<Value> params;
        EXPECT_EQ(sqlite.beyond(c.dir, {c.at}, 7, c.inclusive, params), c.sql);
        EXPECT_EQ(texts(params), c.params) << c.sql.toStdString();
    }
}

TEST_F(ViewSqlTest, TheViewsConditionComesFirstWithItsValues)
{
    QString err;
    const filter::Expression f = filter::Expression::parse(QStringLiteral("Antall>2"), def, &err);
    ASSERT_TRUE(f.isValid()) << err.toStdString();
    // Two conditions belong to the view here: the filter, and the link that ties Varenr to the
    // master's value A.
    sqlite.setView(nullptr, &f, def.field(QStringLiteral("Varenr")), Value::text("A"));
    std::vector<Value> params;
    // The inner call runs first, so C is already in params when whereWith adds the view's 2 and A.
    // Their question marks come earlier in the text, so whereWith has to put them in front and not
    // at the end.
    const QString where = sqlite.whereWith(sqlite.equalTo({Value::text("C")}, params), params);
    EXPECT_TRUE(where.endsWith(QStringLiteral(" AND \"Varenr\" = ? AND \"Varenr\" = ?"))) << where.toStdString();
    EXPECT_EQ(texts(params), (QStringList{"2", "A", "C"}));

    // A detail without a master record has no records at all.
    sqlite.setView(nullptr, nullptr, def.field(QStringLiteral("Varenr")), Value());
    params.clear();
    // An equals sign never matches NULL in SQL, so an empty key is asked for with IS NULL and
    // binds nothing.
    EXPECT_EQ(sqlite.whereWith(sqlite.equalTo({Value()}, params), params), QStringLiteral("1 = 0 AND \"Varenr\" IS NULL"));
    EXPECT_TRUE(params.empty());

    sqlite.setView(nullptr, nullptr, nullptr, Value());
    params.clear();
    // With no filter and no master link, the condition comes back alone. Empty values belong
    // before M, as they sort first.
    EXPECT_EQ(sqlite.whereWith(sqlite.firstKeyIn(Value::text("M"), ViewSql::KeyRange::Before, params), params),
              QStringLiteral("(\"Varenr\" < ? OR \"Varenr\" IS NULL)"));
    // params is not cleared in between: this call adds its own M after the one already there.
    EXPECT_EQ(sqlite.atOrAfter({Value::text("M")}, params), QStringLiteral("((\"Varenr\" >= ?))"));
    EXPECT_EQ(texts(params), (QStringList{"M", "M"}));
}

TEST_F(ViewSqlTest, EveryStatementOfTheCursor)
{
    QString err;
    const filter::Expression f = filter::Expression::parse(QStringLiteral("Antall>2"), def, &err);
    ASSERT_TRUE(f.isValid()) << err.toStdString();
    sqlite.setView(nullptr, &f, nullptr, Value());
    // A place is the values of the order's fields plus a row key, here Varenr B in row 7.
    const ViewSql::Place at{{Value::text("B")}, 7};
    const ViewSql::Condition equal{QStringLiteral("\"Varenr\" = ?"), {Value::text("C")}};
    struct Case {
        ViewSql::Statement statement;
        QString sql;
        QStringList params;
    };
    const QString all = QStringLiteral("\"_rowkey\", \"Varenr\", \"Antall\", NULL FROM \"Linjer\" WHERE (\"Antall\" > ?)");
    // In rows, a limit of 0 means no LIMIT. byKey leaves the filter out when its flag is false, so
    // a record can be read even if the view would hide it. A count stopped at 100 reads up to 101
    // rows, enough to tell exactly 100 from more. countBefore adds one count for each part of the
    // order (below B, empty, equal to B with a lower key), and each part binds the filter's 2
    // again, giving 2, B, 2, 2, B, 7.
    const std::vector<Case> cases = {
        {sqlite.rows(ViewSql::Dir::Forward, nullptr, false, 64, 10, {}),
         "SELECT " + all + " ORDER BY \"Varenr\", \"_rowkey\" LIMIT 64 OFFSET 10", {"2"}},
        {sqlite.rows(ViewSql::Dir::Backward, &at, true, 0, 0, {1}),
         "SELECT \"_rowkey\", \"Antall\" FROM \"Linjer\" WHERE (\"Antall\" > ?) AND ((\"Varenr\" < ?) OR (\"Varenr\" IS NULL) "
         "OR (\"Varenr\" = ? AND \"_rowkey\" <= ?)) ORDER BY \"Varenr\" DESC, \"_rowkey\" DESC",
         {"2", "B", "B", "7"}},
        {sqlite.byKey(7, false), "SELECT \"_rowkey\", \"Varenr\", \"Antall\", NULL FROM \"Linjer\" WHERE \"_rowkey\" = ?", {"7"}},
        {sqlite.byKey(7, true), "SELECT " + all + " AND \"_rowkey\" = ?", {"2", "7"}},
        {sqlite.someKeys(64), "SELECT \"_rowkey\" FROM \"Linjer\" WHERE (\"Antall\" > ?) LIMIT 64", {"2"}},
        {sqlite.byKeys({4, 9}, ViewSql::Dir::Forward),
         "SELECT " + all + " AND \"_rowkey\" IN (?, ?) ORDER BY \"Varenr\", \"_rowkey\"", {"2", "4", "9"}},
        {sqlite.firstOf(equal, ViewSql::Dir::Backward, 3),
         "SELECT " + all + " AND \"Varenr\" = ? ORDER BY \"Varenr\" DESC, \"_rowkey\" DESC LIMIT 1 OFFSET 3", {"2", "C"}},
        {sqlite.count(nullptr, 0, std::nullopt), "SELECT COUNT(*) FROM \"Linjer\" WHERE (\"Antall\" > ?)", {"2"}},
        // Stopping early, along an index.
        {sqlite.count(&equal, 100, 0),
         "SELECT COUNT(*) FROM (SELECT 1 FROM \"Linjer\" WHERE (\"Antall\" > ?) AND \"Varenr\" = ? "
         "ORDER BY \"Varenr\", \"_rowkey\" LIMIT 101) AS c",
         {"2", "C"}},
        {sqlite.countBefore(at),
         "SELECT (SELECT COUNT(*) FROM \"Linjer\" WHERE (\"Antall\" > ?) AND \"Varenr\" < ?) + (SELECT COUNT(*) FROM \"Linjer\" "
         "WHERE (\"Antall\" > ?) AND \"Varenr\" IS NULL) + (SELECT COUNT(*) FROM \"Linjer\" WHERE (\"Antall\" > ?) AND "
         "\"Varenr\" = ? AND \"_rowkey\" < ?)",
         {"2", "B", "2", "2", "B", "7"}},
        {sqlite.sums({1}), "SELECT SUM(\"Antall\"), COUNT(*) FROM \"Linjer\" WHERE (\"Antall\" > ?)", {"2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.statement.sql, c.sql);
        EXPECT_EQ(texts(c.statement.params), c.params) << c.sql.toStdString();
    }
    // Without a condition a statement has no WHERE.
    EXPECT_EQ(postgres.sums({1}).sql, QStringLiteral("SELECT SUM(\"Antall\"), COUNT(*) FROM \"Linjer\""));
}

} // namespace
