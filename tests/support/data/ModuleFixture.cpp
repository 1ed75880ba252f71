/*
 * Builds a logged-on data module for each test and reads back what its database holds. SetUp()
 * writes the settings, runs the start-up, makes the schema in the server cases and only then opens
 * the module; TearDown() undoes this in reverse. The helpers write through the module's own
 * tables, while storedField() and storedRows() read the stored records apart from the current
 * record's fields.
 */
#include "ModuleFixture.h"

#include "app/kt_reg.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/tabell/Tableuni.h"

#include <QUuid>
#include <cmath>

void ModuleFixture::SetUp()
{
    FrameFixture::SetUp();
    // A skip here leaves engine and module null, and TearDown() still runs, which is why it tests
    // engine first.
    if (onServer() && serverAddress().isEmpty())
        GTEST_SKIP() << "no test server";
    // Ten hex digits of a fresh UUID give each server case a schema of its own, so that leftovers
    // or parallel runs on a shared server do not meet.
    alias = onServer() ? QStringLiteral("uttak_") + QUuid::createUuid().toString(QUuid::Id128).left(10)
                       : QStringLiteral("Tindravik");
    // The text is put together as Latin-1 bytes, hence the \xc5 in a key name and toLatin1() on
    // the values.
    QByteArray ini = "[STANDARD]\r\nautologon=1\r\nDatabase_Varer_\xc5pnes=1\r\nNet_Alias=" + alias.toLatin1()
                     + "\r\nVarer_databaseTekst_0=" + alias.toLatin1() + "\r\n" + extraSettings();
    if (onServer())
        ini += "Net_Protokoll=TCP/IP\r\nNet_Servernavn=" + serverAddress().toLatin1() + "\r\n";
    // Has to be in place before EnvironmentStartup(), and after FrameFixture::SetUp(), which gives
    // the test its data folder.
    writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), ini);
    QStringList args{QStringLiteral("-autologon")};
    if (onServer())
        args << QStringLiteral("--user") << serverUser();
    EnvironmentStartup(args);
    if (onServer()) {
        // The server's schema is made by its administrator, not by the program.
        Engine admin;
        admin.protocol = Engine::tcpIp();
        admin.serverName = serverAddress();
        admin.userName = serverUser();
        QString err;
        ASSERT_TRUE(admin.setActive(true, &err)) << err.toStdString();
        // The schema must exist before DataFilerCreate() opens the tables; admin goes out of scope
        // before the module's engine is made.
        ASSERT_TRUE(admin.backend()->addAlias(alias, QString(), &err)) << err.toStdString();
    }
    engine = std::make_unique<Engine>();
    module = std::make_unique<TDataFiler>(*engine);
    module->DataFilerCreate();
    ASSERT_TRUE(items().isOpen()) << items().lastError().toStdString();
    ASSERT_TRUE(lines().isOpen());
}

void ModuleFixture::TearDown()
{
    // A window the modal watch had to close fails the test here; EXPECT_ rather than ASSERT_ lets
    // the clean-up below go on.
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
    if (onServer() && engine && engine->active()) {
        QString err;
        if (SqlConnection* c = engine->backend()->connection(alias, &err))
            c->exec(QStringLiteral("DROP SCHEMA \"") + alias.toLower() + QStringLiteral("\" CASCADE"), {}, &err);
    }
    // The module was built on a reference to the engine, so it goes first.
    module.reset();
    engine.reset();
    FrameFixture::TearDown();
}

// A failed ASSERT_ leaves only this helper; the calling test goes on with the failure recorded.
void ModuleFixture::addItem(const Item& item)
{
    ASSERT_TRUE(InsertRecord(items()));
    auto set = [this](const char* f, const QString& v) { items().fieldByName(QLatin1String(f))->setAsString(v); };
    set("Varenr", item.nr);
    set("Tekst", item.tekst);
    set("Interntekst", item.interntekst);
    set("Enhet", QStringLiteral("stk"));
    items().fieldByName(QStringLiteral("Kostpris"))->setAsFloat(item.cost);
    items().fieldByName(QStringLiteral("PaaLager"))->setAsFloat(item.stock);
    // An invalid date leaves SistUt unset; a valid one is stored as midnight of that day.
    if (item.sistUt.isValid())
        items().fieldByName(QStringLiteral("SistUt"))->setAsDateTime(QDateTime(item.sistUt, QTime(0, 0)));
    ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
}

double ModuleFixture::stockOf(const QString& nr)
{
    const std::optional<Value> stock = storedField(nr, "PaaLager");
    // NaN equals nothing, so a test that expects 5 fails on a missing item instead of matching by
    // chance.
    return stock ? stock->toFloat() : std::nan("");
}

// Walks the records until Varenr equals nr and copies the field from that one. The name in field
// must be a column of the table, as its index goes straight into the record.
std::optional<Value> ModuleFixture::storedField(const QString& nr, const char* field)
{
    std::optional<Value> out;
    const int n = items().def()->fieldIndex(QStringLiteral("Varenr"));
    const int i = items().def()->fieldIndex(QLatin1String(field));
    items().forEach([&](const std::vector<Value>& v) {
        if (v[size_t(n)].toText() != nr)
            return true;
        out = v[size_t(i)];
        return false;
    });
    return out;
}

QStringList ModuleFixture::storedRows(const QString& tableName)
{
    QStringList rows;
    QString err;
    EXPECT_TRUE(items().connection()->query(QStringLiteral("SELECT * FROM ") + items().sqlNameOf(tableName)
                                                + QStringLiteral(" ORDER BY 1"),
                                            {},
                                            [&](const RowReader& r) {
                                                QStringList cols;
                                                for (int i = 0; i < r.columnCount(); ++i)
                                                    cols << (r.isNull(i) ? QStringLiteral("<null>") : r.text(i));
                                                rows << cols.join(QLatin1Char('|'));
                                                return true;
                                            },
                                            &err))
        << err.toStdString();
    return rows;
}

QStringList ModuleFixture::fieldTexts(Table& t, const char* field)
{
    QStringList out;
    const int i = t.def()->fieldIndex(QLatin1String(field));
    t.forEach([&](const std::vector<Value>& v) {
        out << v[size_t(i)].toText();
        return true;
    });
    return out;
}

// Sets the fields by their types on a new record of VareTable and posts it; the member avdeling is
// stored in TIMETYPE2.
void ModuleFixture::addLine(const Line& l)
{
    Table& t = lines();
    ASSERT_TRUE(InsertRecord(t));
    auto text = [&t](const char* f, const QString& v) { t.fieldByName(QLatin1String(f))->setAsString(v); };
    auto real = [&t](const char* f, double v) { t.fieldByName(QLatin1String(f))->setAsFloat(v); };
    real("PROSJEKTNR", l.prosjekt);
    real("SYSTEMNR", l.system);
    real("UTSTYRNR", l.utstyr);
    text("VARENR", l.varenr);
    real("SUM", l.sum);
    real("ANTALL", l.antall);
    t.fieldByName(QStringLiteral("AVLEST"))->setValue(Value::boolean(l.avlest));
    t.fieldByName(QStringLiteral("TIMETYPE2"))->setAsInteger(l.avdeling);
    text("TEKST1", l.tekst1);
    text("TEKST2", l.tekst2);
    text("ENHET", l.enhet);
    ASSERT_TRUE(PostRecord(t)) << t.lastError().toStdString();
}
