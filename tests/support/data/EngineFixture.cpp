/*
 * Runs engine tests on the protocol given as the test parameter, each with an alias of its own.
 * SetUp prepares the frame's folders, opens the first engine and registers the alias; newTable and
 * openOn then bind tables to that alias on whichever engine they are given. TearDown drops the
 * alias's schema on the server while the engine is still connected. The definition functions at
 * the end supply sample tables.
 */
#include "EngineFixture.h"

#include "data/engine/backends/PostgresBackend.h"

#include <QDir>

// Both, always: the test list is made when the tests are built, before the
// test server runs, so the server cases skip at run time when it is missing.
std::vector<QString> EngineBackends()
{
    return {Engine::singleUser(), Engine::tcpIp()};
}

std::unique_ptr<Engine> EngineTest::newEngine()
{
    auto e = std::make_unique<Engine>();
    e->protocol = GetParam();
    if (onServer()) {
        e->serverName = qEnvironmentVariable("UTTAK_TEST_PG");
        e->userName = qEnvironmentVariable("UTTAK_TEST_PG_USER");
    }
    // The path depends only on the test's folder, so a second engine in the same test uses the
    // same alias file as the first.
    e->aliasFile = tempPath(QStringLiteral("ALIASER.INI"));
    QString err;
    // ASSERT cannot stand in a function that returns a value, so a failed start is recorded and
    // the engine is returned all the same.
    EXPECT_TRUE(e->setActive(true, &err)) << err.toStdString();
    return e;
}

void EngineTest::SetUp()
{
    FrameFixture::SetUp();
    // GoogleTest still calls TearDown after this skip, with engine_ not yet made, which is why
    // TearDown tests the pointer.
    if (onServer() && qEnvironmentVariableIsEmpty("UTTAK_TEST_PG"))
        GTEST_SKIP() << "no test server";
    engine_ = newEngine();
    // The name is T and 12 hexadecimal digits, 13 characters in all. The random part keeps tests
    // that share a server apart.
    alias_ = QStringLiteral("T") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString err;
    ASSERT_TRUE(engine_->backend()->addAlias(alias_, tempPath(QStringLiteral("data")), &err)) << err.toStdString();
}

void EngineTest::TearDown()
{
    if (onServer() && engine_ && engine_->active()) {
        QString err;
        // PostgreSQL takes quoted names letter for letter, so the alias is lowered first: "T3f" is
        // dropped as "t3f". CASCADE removes the tables in the schema too.
        if (SqlConnection* c = engine_->backend()->connection(alias_, &err))
            c->exec(QStringLiteral("DROP SCHEMA \"") + alias_.toLower() + QStringLiteral("\" CASCADE"), {}, &err);
    }
    engine_.reset();
    FrameFixture::TearDown();
}

std::unique_ptr<Table> EngineTest::newTable(Engine& engine, const TableDef& def)
{
    auto t = std::make_unique<Table>(engine);
    t->databaseName = alias_;
    t->tableName = def.tableName;
    // The table points at the caller's definition, which must outlive it. itemDef and its siblings
    // return by value, so keep the result in a variable instead of passing the call directly.
    t->definition = &def;
    return t;
}

std::unique_ptr<Table> EngineTest::openOn(Engine& engine, const TableDef& def)
{
    auto t = newTable(engine, def);
    EXPECT_TRUE(t->open()) << t->lastError().toStdString();
    return t;
}

void EngineTest::addRecord(Table& t, const std::vector<std::pair<QString, QString>>& values)
{
    // ASSERT returns from addRecord alone; the calling test goes on after a failure.
    ASSERT_TRUE(t.append()) << t.lastError().toStdString();
    for (const auto& [name, text] : values)
        ASSERT_TRUE(t.fieldByName(name)->setAsString(text)) << t.lastError().toStdString();
    ASSERT_TRUE(t.post()) << t.lastError().toStdString();
}

QStringList EngineTest::column(Table& t, const QString& field)
{
    QStringList out;
    // This moves the table's own cursor and leaves it at the end, so a current record chosen
    // earlier is lost.
    t.first();
    while (!t.eof()) {
        out << t.fieldByName(field)->asString();
        t.next();
    }
    return out;
}

FieldDef TestField(const QString& name, FieldType type, int size)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}


TableDef EngineTest::itemDef()
{
    TableDef t;
    t.tableName = QStringLiteral("Varer");
    t.componentName = QStringLiteral("VareRegister");
    t.orderFields = {QStringLiteral("Varenr")};
    t.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 20), TestField(QStringLiteral("Tekst"), FieldType::String, 40),
                TestField(QStringLiteral("PaaLager"), FieldType::Float), TestField(QStringLiteral("Minimum"), FieldType::Float),
                TestField(QStringLiteral("Avdeling"), FieldType::Smallint), TestField(QStringLiteral("Konto"), FieldType::Word),
                TestField(QStringLiteral("Arbeid"), FieldType::Boolean), TestField(QStringLiteral("SistUt"), FieldType::DateTime),
                TestField(QStringLiteral("Notat"), FieldType::Memo), TestField(QStringLiteral("Bilde"), FieldType::Graphic)};
    // These settings go by position: 2 is PaaLager and 6 is Arbeid. A field inserted before them
    // shifts the numbers.
    t.fields[2].displayFormat = QStringLiteral("0.00");
    t.fields[6].displayValues = QStringLiteral("JA;NEI");
    t.fields[6].defaultText = QStringLiteral("Nei");
    t.indexes = {IndexDef{QStringLiteral("Varenr"), {QStringLiteral("Varenr")}}};
    return t;
}

TableDef EngineTest::lineDef()
{
    TableDef t;
    t.tableName = QStringLiteral("Linjer");
    t.indexName = QStringLiteral("Varenr");
    t.masterSource = QStringLiteral("VareRegisterSource");
    t.linkField = t.masterField = QStringLiteral("Varenr");
    t.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 20), TestField(QStringLiteral("Antall"), FieldType::Float)};
    t.indexes = {IndexDef{QStringLiteral("Varenr"), {QStringLiteral("Varenr")}}};
    return t;
}

TableDef EngineTest::counterDef()
{
    TableDef t;
    t.tableName = QStringLiteral("reklamasjon");
    // A record with aktiv 9 meets this filter and one with 10 does not.
    t.fixedFilter = QStringLiteral("aktiv<10");
    t.fields = {TestField(QStringLiteral("id"), FieldType::AutoInc), TestField(QStringLiteral("aktiv"), FieldType::Smallint),
                TestField(QStringLiteral("Pris"), FieldType::Float)};
    t.fields[2].required = true;
    return t;
}
