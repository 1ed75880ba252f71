/*
 * Opens tables declared in SuiteCatalog() on a real engine and checks what the engine makes of the
 * declarations: fields, defaults, limits, indexes and master-detail links. The tests run once for
 * each engine that EngineBackends() gives. The fixture puts the catalog on the engine before a
 * table is opened, and suite() hands the tests a table that has been through open(). Tests about
 * older databases alter the indexes with raw SQL, close the table and open it again, on the same
 * engine or on a second one that reaches the same alias.
 */
#include "EngineFixture.h"

#include "data/schema/Schema.h"

namespace {

// The suite's own tables on the engine: every declaration creates and opens,
// and the field rules the record rules lean on hold.
class SuiteTablesTest : public EngineTest {
protected:
    std::unique_ptr<Table> suite(const QString& name) { return suite(name, *engine_); }
    // The checks that stop a test with ASSERT need a function returning void, so a failed open is
    // only recorded here and the table is returned all the same. A caller that can't go on without
    // it checks isOpen() itself.
    std::unique_ptr<Table> suite(const QString& name, Engine& engine)
    {
        auto t = std::make_unique<Table>(engine);
        t->databaseName = alias_;
        t->tableName = name;
        EXPECT_TRUE(t->open()) << name.toStdString() << ": " << t->lastError().toStdString();
        return t;
    }
    // The table as the program's next start opens it, on an engine of its own.
    std::unique_ptr<Table> atTheNextStart(const QString& name)
    {
        // The new engine replaces the one from an earlier call, so a table returned by that call
        // must be gone before this is called again.
        next_ = newEngine();
        next_->catalog = &SuiteCatalog();
        return suite(name, *next_);
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // lines below would run for a skipped test.
        if (IsSkipped())
            return;
        engine_->catalog = &SuiteCatalog();
    }
    void TearDown() override
    {
        // The second engine goes before the base fixture tears down. In tests that never made one
        // this does nothing.
        next_.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<Engine> next_;
};

TEST_P(SuiteTablesTest, EveryDeclaredTableOpensWithItsFields)
{
    for (const TableDef& def : SuiteCatalog().tables()) {
        auto t = suite(def.tableName);
        // Stops at the first table that won't open, since its field count and index would say
        // nothing useful.
        ASSERT_TRUE(t->isOpen()) << def.tableName.toStdString();
        EXPECT_EQ(t->fieldCount(), int(def.fields.size()));
        if (!def.indexName.isEmpty()) {
            EXPECT_EQ(t->indexName(), def.indexName) << def.tableName.toStdString();
        }
    }
}

TEST_P(SuiteTablesTest, WithdrawalLineFieldsFollowTheirDeclarations)
{
    auto lines = suite(QStringLiteral("VAREUTAK"));
    ASSERT_TRUE(lines->append());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("AVLEST"))->displayText(), QStringLiteral("NEI")) << "declared default";
    // The limit is tested on both sides: 13 characters are refused with a message that uses the
    // label "varenr.", not the field name, and the 12 characters below are taken.
    EXPECT_FALSE(lines->fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("1234567890ABC")));
    EXPECT_EQ(lines->lastError(), QStringLiteral("Feltet \"varenr.\" kan ha høyst 12 tegn, teksten har 13"));
    EXPECT_TRUE(lines->fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("1234567890AB")));
    // Written in mixed case, this reads back after the post as false and is displayed as "NEI".
    lines->fieldByName(QStringLiteral("TILLEGG"))->setAsString(QStringLiteral("Nei"));
    lines->fieldByName(QStringLiteral("TIMETYPE2"))->setAsFloat(4);
    ASSERT_TRUE(lines->post()) << lines->lastError().toStdString();
    EXPECT_EQ(lines->fieldByName(QStringLiteral("VARENR"))->asString(), QStringLiteral("1234567890AB"));
    EXPECT_FALSE(lines->fieldByName(QStringLiteral("TILLEGG"))->asBoolean());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("TILLEGG"))->displayText(), QStringLiteral("NEI"));

    // The name is refused until addIndex has declared it, even though the table has a filter index
    // on the same field.
    EXPECT_FALSE(lines->setIndexName(QStringLiteral("TIMETYPE2")));
    ASSERT_TRUE(lines->addIndex(QStringLiteral("TIMETYPE2"), {QStringLiteral("TIMETYPE2")}));
    EXPECT_TRUE(lines->setIndexName(QStringLiteral("TIMETYPE2")));
}

// The lines are filtered by project, equipment, department and day; each of
// those has an index with the row key, also in a table made before them, and
// none of them is an order to choose.
TEST_P(SuiteTablesTest, FilteredFieldsOfTheLinesHaveTheirIndexes)
{
    // Sorted, so that the comparison doesn't depend on the order in which the backend lists the
    // indexes. The expected list must therefore be kept in sorted order too.
    const auto filterIndexes = [this] {
        QString err;
        const std::optional<QStringList> all = engine_->backend()->indexesOf(alias_, QStringLiteral("VAREUTAK"), &err);
        EXPECT_TRUE(all.has_value()) << err.toStdString();
        QStringList names = all.value_or(QStringList()).filter(QStringLiteral("_filter_"));
        names.sort();
        return names;
    };
    const QStringList expected{"VAREUTAK$_filter_DATO", "VAREUTAK$_filter_PROSJEKTNR", "VAREUTAK$_filter_TIMETYPE2",
                               "VAREUTAK$_filter_UTSTYRNR", "VAREUTAK$_filter_VARENR"};
    auto lines = suite(QStringLiteral("VAREUTAK"));
    EXPECT_EQ(filterIndexes(), expected);
    EXPECT_FALSE(lines->setIndexName(QStringLiteral("PROSJEKTNR")));

    QString err;
    // Dropping the indexes leaves the table as one made before them. Closing and opening it on the
    // same engine is enough to bring all five back.
    for (const QString& name : expected)
        ASSERT_TRUE(lines->connection()->exec(QStringLiteral("DROP INDEX ") + engine_->backend()->tableSqlName(alias_, name), {},
                                              &err))
            << err.toStdString();
    lines->close();
    ASSERT_TRUE(lines->open()) << lines->lastError().toStdString();
    EXPECT_EQ(filterIndexes(), expected);
}

// The items are in order of their number, and the item search asks for that
// order by name: one index serves both, also in a database where an older
// version made a second one.
TEST_P(SuiteTablesTest, ItemsHaveOneIndexOnTheItemNumber)
{
    const auto indexes = [this] {
        QString err;
        const std::optional<QStringList> all = engine_->backend()->indexesOf(alias_, QStringLiteral("Varer"), &err);
        EXPECT_TRUE(all.has_value()) << err.toStdString();
        QStringList names = all.value_or(QStringList()).filter(QStringLiteral("$"));
        names.sort();
        return names;
    };
    const QStringList one{QStringLiteral("Varer$_orden")};
    auto items = suite(QStringLiteral("Varer"));
    // The call succeeds without making an index: the list still holds just Varer$_orden, and the
    // name VARENR can be chosen as an order.
    ASSERT_TRUE(items->addIndex(QStringLiteral("VARENR"), {QStringLiteral("Varenr")})) << items->lastError().toStdString();
    EXPECT_EQ(indexes(), one);
    ASSERT_TRUE(items->setIndexName(QStringLiteral("VARENR")));
    ASSERT_TRUE(items->append());
    items->fieldByName(QStringLiteral("Varenr"))->setAsString(QStringLiteral("K-10"));
    ASSERT_TRUE(items->post()) << items->lastError().toStdString();
    EXPECT_TRUE(items->findKey({Value::text(QStringLiteral("K-10"))}));

    QString err;
    // Made with SQL directly, because addIndex would not make this second index.
    ASSERT_TRUE(items->connection()->exec(QStringLiteral("CREATE INDEX \"Varer$VARENR\" ON ")
                                              + engine_->backend()->tableSqlName(alias_, QStringLiteral("Varer"))
                                              + QStringLiteral(" (\"Varenr\")"),
                                          {}, &err))
        << err.toStdString();
    items->close();
    const std::unique_ptr<Table> again = atTheNextStart(QStringLiteral("Varer"));
    ASSERT_TRUE(again->isOpen());
    EXPECT_EQ(indexes(), one) << "the owner's next start drops the second";
    ASSERT_TRUE(again->setIndexName(QStringLiteral("VARENR")));
    // The row and the named order both outlive the drop: VARENR is now served by the one index
    // left.
    EXPECT_TRUE(again->findKey({Value::text(QStringLiteral("K-10"))}));
}

// The register's view sorts items without a number first; its index sorts so
// too, or the server sorts every item for each first page. An index an older
// version made in the other order is made anew at the owner's next start.
TEST_P(SuiteTablesTest, TheItemsIndexSortsAsTheRegistersView)
{
    const auto unsorted = [this] {
        QString err;
        const std::optional<QStringList> names =
            engine_->backend()->indexesNotSortingEmptyFirst(alias_, QStringLiteral("Varer"), &err);
        EXPECT_TRUE(names.has_value()) << err.toStdString();
        return names.value_or(QStringList{QStringLiteral("?")}).filter(QStringLiteral("$"));
    };
    auto items = suite(QStringLiteral("Varer"));
    EXPECT_EQ(unsorted(), QStringList());

    QString err;
    const QString table = engine_->backend()->tableSqlName(alias_, QStringLiteral("Varer"));
    // The index is created only if the drop succeeded, so err tells of the step that failed. A
    // plain ascending index puts NULLs last in PostgreSQL but first in SQLite, so it is on
    // PostgreSQL that this gives the older order.
    ASSERT_TRUE(items->connection()->exec(QStringLiteral("DROP INDEX ")
                                              + engine_->backend()->tableSqlName(alias_, QStringLiteral("Varer$_orden")),
                                          {}, &err)
                && items->connection()->exec(QStringLiteral("CREATE INDEX \"Varer$_orden\" ON ") + table
                                                 + QStringLiteral(" (\"Varenr\")"),
                                             {}, &err))
        << err.toStdString();
    items->close();
    // The table is closed and gone at the end of this statement, but next_ keeps its engine, which
    // is used below.
    ASSERT_TRUE(atTheNextStart(QStringLiteral("Varer"))->isOpen());
    EXPECT_EQ(unsorted(), QStringList()) << "made anew in the view's order";
    QString missing;
    const std::optional<QStringList> all = next_->backend()->indexesOf(alias_, QStringLiteral("Varer"), &missing);
    ASSERT_TRUE(all.has_value()) << missing.toStdString();
    // A dropped index that was never made again would also leave the unsorted list empty, so its
    // presence is checked separately.
    EXPECT_TRUE(all->contains(QStringLiteral("Varer$_orden")));
}

TEST_P(SuiteTablesTest, ShopSaleNeedsItsRequiredFields)
{
    auto shop = suite(QStringLiteral("butikk"));
    ASSERT_TRUE(shop->append());
    shop->fieldByName(QStringLiteral("Transnr"))->setAsInteger(1);
    shop->fieldByName(QStringLiteral("Dato"))->setAsDateTime(QDateTime(QDate(2026, 12, 22), QTime(10, 30)));
    shop->fieldByName(QStringLiteral("Antall"))->setAsFloat(1);
    EXPECT_FALSE(shop->post()) << "Pris is empty";
    // A refused post keeps the record in Insert with its values, so filling in Pris and posting
    // again is enough.
    EXPECT_EQ(shop->state(), Table::State::Insert);
    shop->fieldByName(QStringLiteral("Pris"))->setAsFloat(99.5);
    EXPECT_TRUE(shop->post()) << shop->lastError().toStdString();
}

TEST_P(SuiteTablesTest, ItemDetailsFollowTheItem)
{
    auto items = suite(QStringLiteral("Varer"));
    // Declared after items and before extra, so that on the way out the detail table goes first,
    // then the link, then the master.
    DataSource itemSource;
    itemSource.setDataSet(items.get());
    auto extra = std::make_unique<Table>(*engine_);
    extra->databaseName = alias_;
    extra->tableName = QStringLiteral("Varer2");
    extra->setMasterSource(&itemSource, QStringLiteral("Varenr"), QStringLiteral("Varenr"));
    ASSERT_TRUE(extra->open()) << extra->lastError().toStdString();

    for (const char* nr : {"100", "200"}) {
        ASSERT_TRUE(items->append());
        items->fieldByName(QStringLiteral("Varenr"))->setAsString(QString::fromLatin1(nr));
        ASSERT_TRUE(items->post());
    }
    ASSERT_TRUE(items->findKey({Value::text(QStringLiteral("100"))}));
    // Varenr is not set on the detail row. It gets "100" from the item that the master stands on,
    // which is why findKey must come first.
    ASSERT_TRUE(extra->insert());
    extra->fieldByName(QStringLiteral("Vekt"))->setAsFloat(2.5);
    ASSERT_TRUE(extra->post());
    EXPECT_EQ(extra->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("100"));
    EXPECT_EQ(extra->fieldByName(QStringLiteral("Vekt"))->displayText(), QStringLiteral("2,50"));
    ASSERT_TRUE(items->findKey({Value::text(QStringLiteral("200"))}));
    // Only item 100 has a detail row. Moving the master to 200 empties the detail table, and going
    // back to the first item, 100, fills it again, with no call on extra itself.
    EXPECT_TRUE(extra->isEmpty());
    items->first();
    EXPECT_FALSE(extra->isEmpty());
}

TEST_P(SuiteTablesTest, ComplaintsAndTimeEntries)
{
    auto complaints = suite(QStringLiteral("reklamasjon"));
    // Both rows are posted without error, but only the one with aktiv 1 is counted afterwards. Its
    // id, which the test never sets, is 1.
    for (int aktiv : {1, 10}) {
        ASSERT_TRUE(complaints->append());
        complaints->fieldByName(QStringLiteral("aktiv"))->setAsInteger(aktiv);
        ASSERT_TRUE(complaints->post()) << complaints->lastError().toStdString();
    }
    EXPECT_EQ(complaints->recordCount(), 1) << "aktiv 10 or more is not seen";
    complaints->first();
    EXPECT_EQ(complaints->fieldByName(QStringLiteral("id"))->asInteger(), 1);

    auto times = suite(QStringLiteral("TIMER"));
    ASSERT_TRUE(times->append());
    times->fieldByName(QStringLiteral("DATO"))->setAsString(QStringLiteral("22.12.2026"));
    times->fieldByName(QStringLiteral("PRIORITERT"))->setAsBoolean(true);
    // The test never manages to write KODE: it reads "!" once PRIORITERT is true, refuses "x", and
    // still reads "!" after the post.
    EXPECT_EQ(times->fieldByName(QStringLiteral("KODE"))->asString(), QStringLiteral("!"));
    EXPECT_FALSE(times->fieldByName(QStringLiteral("KODE"))->setAsString(QStringLiteral("x")));
    ASSERT_TRUE(times->post());
    times->first();
    EXPECT_EQ(times->fieldByName(QStringLiteral("KODE"))->asString(), QStringLiteral("!"));
}

// Test names must be unique within a suite, and every engine other than the single-user one is
// named PostgreSQL here, so a third backend would need a name of its own.
INSTANTIATE_TEST_SUITE_P(Backends, SuiteTablesTest, ::testing::ValuesIn(EngineBackends()),
                         [](const auto& info) { return info.param == Engine::singleUser() ? "SQLite" : "PostgreSQL"; });

} // namespace
