#include "EngineFixture.h"
#include "FrameFixture.h"
#include "UserRun.h"
#include "VirtualScreen.h"

#include "app/core/IniDocument.h"
#include "app/platform/MachineInfo.h"
#include "data/engine/Engine.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

// The real program, started as a user starts it on a fresh machine and used
// through its windows by the user driver; afterwards the database it left is
// read as another client would.

namespace {

// The date as the program shows it: it runs with the Norwegian locale.
QString today()
{
    return QLocale(QStringLiteral("nb_NO")).toString(QDate::currentDate(), QLocale::ShortFormat);
}

class ProgramDriveTest : public FrameFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        if (onServer() && qEnvironmentVariableIsEmpty("UTTAK_TEST_PG"))
            GTEST_SKIP() << "no test server";
        if (!onServer())
            return;
        // The schema is the administrator's work, not the program's.
        alias = QStringLiteral("uttak_e2e_") + QUuid::createUuid().toString(QUuid::Id128).left(10);
        server = std::make_unique<Engine>();
        server->protocol = Engine::tcpIp();
        server->serverName = qEnvironmentVariable("UTTAK_TEST_PG");
        server->userName = qEnvironmentVariable("UTTAK_TEST_PG_USER");
        QString err;
        ASSERT_TRUE(server->setActive(true, &err)) << err.toStdString();
        ASSERT_TRUE(server->backend()->addAlias(alias, QString(), &err)) << err.toStdString();
    }
    void TearDown() override
    {
        if (server && server->active()) {
            QString err;
            if (SqlConnection* c = server->backend()->connection(alias, &err))
                c->exec(QStringLiteral("DROP SCHEMA \"") + alias + QStringLiteral("\" CASCADE"), {}, &err);
        }
        server.reset();
        embedded.reset();
        FrameFixture::TearDown();
    }

    bool onServer() const { return GetParam() == Engine::tcpIp(); }

    // A user's own fresh folder (one per machine).
    QString userFolder(const QString& name) const { return tempPath(name); }

    // What a user types into the login window of a fresh machine to reach the server.
    QString login() const
    {
        if (!onServer())
            return {};
        return qEnvironmentVariable("UTTAK_TEST_PG_USER") + QLatin1Char('|') + alias + QStringLiteral("|TCP/IP|")
               + qEnvironmentVariable("UTTAK_TEST_PG");
    }

    // The database the program left in a user's folder, as another client sees it.
    SqlConnection* stored(const QString& appData)
    {
        QString err;
        if (onServer()) {
            SqlConnection* c = server->backend()->connection(alias, &err);
            EXPECT_NE(c, nullptr) << err.toStdString();
            return c;
        }
        embedded = std::make_unique<Engine>();
        embedded->aliasFile = tempPath(QStringLiteral("check-aliases.ini"));
        EXPECT_TRUE(embedded->setActive(true, &err)) << err.toStdString();
        EXPECT_TRUE(embedded->backend()->addAlias(QStringLiteral("Lagret"), appData + QStringLiteral("/Skarvona/data/ff2/"), &err))
            << err.toStdString();
        SqlConnection* c = embedded->backend()->connection(QStringLiteral("Lagret"), &err);
        EXPECT_NE(c, nullptr) << err.toStdString();
        return c;
    }
    QString sqlName(const QString& table) const
    {
        return onServer() ? server->backend()->tableSqlName(alias, table) : embedded->backend()->tableSqlName(QString(), table);
    }

    // Rows of a table as "a|b|c" in the locale-free text of each value; dates by day.
    QStringList rows(SqlConnection* c, const QString& table, const std::vector<std::pair<QString, ColumnKind>>& fields,
                     const QString& order)
    {
        QStringList names;
        for (const auto& f : fields)
            names << QLatin1Char('"') + f.first + QLatin1Char('"');
        const QString sql = QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                            + sqlName(table) + QStringLiteral(" ORDER BY ") + order;
        QStringList out;
        auto onRow = [&](const RowReader& r) {
            QStringList cells;
            for (size_t i = 0; i < fields.size(); ++i) {
                const Value v = SqlConnection::read(r, int(i), fields[i].second);
                cells << (fields[i].second == ColumnKind::DateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                                    : v.toText());
            }
            out << cells.join(QLatin1Char('|'));
            return true;
        };
        QString err;
        EXPECT_TRUE(c && c->query(sql, {}, onRow, &err)) << err.toStdString();
        return out;
    }

    QString alias;
    std::unique_ptr<Engine> server;
    std::unique_ptr<Engine> embedded;
};

// A value the driver saw, as the user should have seen it.
struct Seen {
    const char* key;
    QString value;
};

void expectSeen(const UserRun& run, const std::vector<Seen>& expected)
{
    for (const Seen& s : expected)
        EXPECT_EQ(run.seen(QLatin1String(s.key)), s.value) << s.key;
}

QString sum(const char* pieces, const char* total, const char* perPiece = nullptr)
{
    QString text = QString::asprintf("%10s stk varer, totalt kr %10s", pieces, total);
    if (perPiece)
        text += QString::asprintf(" til en snittpris på kr %10s pr stk", perPiece);
    return text;
}

// A line of the main grid as shown: no order, equipment or job on any of them.
QString shown(const char* nr, const char* pris, const char* antall, const char* total, const char* prosjekt,
              const char* tillegg, const char* avlest, const char* avdeling, const char* tekst)
{
    const QString kr = QStringLiteral("kr\u00a0"); // the currency text keeps its sign and number together
    return QStringList{today(), QString::fromUtf8(nr), kr + QLatin1String(pris), QLatin1String(antall),
                       QStringLiteral("stk"), kr + QLatin1String(total), QLatin1String(prosjekt),
                       QStringLiteral("0|0|0|"), QLatin1String(tillegg), QLatin1String(avlest),
                       QLatin1String(avdeling), QString::fromUtf8(tekst)}
        .join(QLatin1Char('|'));
}

} // namespace

// A fresh start: "&Logg på", three items typed into the register, four
// withdrawals through "&Hent vare" and one line typed into the list, every
// filter, marks, and new cost prices.
TEST_P(ProgramDriveTest, AUserBooksFiltersMarksAndPricesTheWithdrawals)
{
    const QString home = userFolder(QStringLiteral("user1"));
    UserRun run(QStringLiteral("main"), home, login());
    run.start();
    ASSERT_TRUE(run.finish()) << run.report();
    ASSERT_EQ(run.failures(), QStringList()) << run.report();
    ASSERT_EQ(run.seen(QStringLiteral("done")), "1") << run.report();

    const QString d = today();
    const QString columns = QStringLiteral(
        "dato|varenr.|pris|antall|enhet|sum|prosjektnr.|ordre /del|utstyrnr.|utstyrdel|jobb|tillegg|avlest|avdeling|tekst");
    expectSeen(run, {
        {"login.title", "Logg på programmet:"},
        {"main.title", "Vareuttak"},
        {"main.rows", "0"},
        {"filterrow.visible.before", "0"},
        {"sumpanel.visible.before", "0"},
        {"filterrow.visible", "1"},
        {"sumpanel.visible", "1"},
        {"sum.empty", sum("0.00", "0.00")},
        {"reg.title", "Vareregister"},
        {"reg.rows", "0"},
        {"items.columns", "varenr.|tekst|kostpris|på lager|Enhet|utpris|påslag|merknad"},
        {"items.0", "A-1|Rør 22 mm|12,50|10,00|stk|||"},
        {"items.1", "B-2|Bend 90|3,00|5,00|stk|||"},
        {"items.2", "C-3|Kran|100,00|2,00|stk|||"},
        // The sums follow every booking.
        {"booked.1.sum", sum("2.00", "25.00", "12.50")},
        {"booked.2.sum", sum("6.00", "37.00", "6.17")},
        {"booked.3.sum", sum("7.00", "137.00", "19.57")},
        {"booked.4.sum", sum("8.50", "155.75", "18.32")},
        {"line1.columns", columns},
        {"line1.0", shown("A-1", "12,50", "2", "25,00", "0", "NEI", "NEI", "0", "Rør 22 mm")},
        // A typed item number fills the line from the register and goes on to the quantity.
        {"typed.column", "varenr."},
        {"typed.quantity.column", "antall"},
        {"typed.filled.tekst", "Bend 90"},
        {"typed.filled.antall", "1"},
        // The project and department of the line saved last go to the next one.
        {"lines.0", shown("A-1", "12,50", "2", "25,00", "1200", "NEI", "NEI", "0", "Rør 22 mm")},
        {"lines.1", shown("B-2", "3,00", "4", "12,00", "1200", "JA", "NEI", "0", "Bend 90")},
        {"lines.2", shown("C-3", "100,00", "1", "100,00", "1300", "NEI", "NEI", "2", "Kran")},
        {"lines.3", shown("A-1", "12,50", "1,5", "18,75", "1300", "NEI", "NEI", "2", "Rør 22 mm")},
        {"lines.4", shown("B-2", "3,00", "3", "9,00", "1300", "NEI", "NEI", "2", "Bend 90")},
        {"all.sum", sum("11.50", "164.75", "14.33")},
        {"read1.avlest", "JA,NEI,NEI,NEI,NEI"},
    });

    struct Filter {
        const char* button;
        QString title, varenr, sum;
    };
    const Filter filters[] = {
        {"SpeedButton1", "Vareuttak", "A-1,B-2,C-3,A-1,B-2", sum("11.50", "164.75", "14.33")},
        {"GulKnapp", "Vareuttak på prosjekt 1200, ikke avlest", "B-2", sum("4.00", "12.00", "3.00")},
        {"GronKnapp", "Vareuttak på prosjekt 1200, avleste", "A-1", sum("2.00", "25.00", "12.50")},
        {"TilleggKnapp", "Vareuttak på prosjekt 1200, tillegg ikke anført", "B-2", sum("4.00", "12.00", "3.00")},
        {"AvlestKnapp", "Vareuttak på prosjekt 1200, anførte tillegg", "", sum("0.00", "0.00")},
        {"SpeedButton2", "Vareuttak på prosjekt 1300", "C-3,A-1,B-2", sum("5.50", "127.75", "23.23")},
        {"systemknapp", "Vareuttak på prosjekt 1200, del 0", "A-1,B-2", sum("6.00", "37.00", "6.17")},
        {"SpeedButton3", "Vareuttak på utstyr 0", "A-1,B-2,C-3,A-1,B-2", sum("11.50", "164.75", "14.33")},
        {"SpeedButton4", "Vareuttak på avdeling 2", "C-3,A-1,B-2", sum("5.50", "127.75", "23.23")},
        {"SpeedButton9", "Vareuttak DATO=" + d, "A-1,B-2,C-3,A-1,B-2", sum("11.50", "164.75", "14.33")},
        {"SpeedButton8", "Vareuttak på varenr. A-1", "A-1,A-1", sum("3.50", "43.75", "12.50")},
        {"SpeedButton7", "Vareuttak ikke priset, eller varenr mangler", "", sum("0.00", "0.00")},
    };
    for (const Filter& f : filters) {
        const QString key = QStringLiteral("filter.") + QLatin1String(f.button);
        EXPECT_EQ(run.seen(key + ".checked"), "1") << f.button;
        EXPECT_EQ(run.seen(key + ".title"), f.title) << f.button;
        EXPECT_EQ(run.seen(key + ".varenr"), f.varenr) << f.button;
        EXPECT_EQ(run.seen(key + ".rows"), QString::number(f.varenr.isEmpty() ? 0 : f.varenr.count(',') + 1)) << f.button;
        EXPECT_EQ(run.seen(key + ".sum"), f.sum) << f.button;
    }

    expectSeen(run, {
        {"combine.title", "Vareuttak på prosjekt 1200, utvalgt varenr."},
        {"combine.varenr", "A-1"},
        {"combine.sum", sum("2.00", "25.00", "12.50")},
        {"markall.before.title", "Vareuttak på prosjekt 1300, ikke avlest"},
        {"markall.before.rows", "3"},
        {"markall.after.rows", "0"},
        {"markall.avlest", "JA,NEI,JA,JA,JA"},
        // The typed line took nothing from the stock.
        {"items.after.0", "A-1|Rør 22 mm|12,50|6,50|stk|||"},
        {"items.after.1", "B-2|Bend 90|4,00|1,00|stk|||"},
        {"items.after.2", "C-3|Kran|100,00|1,00|stk|||"},
        {"priced.title", "Vareuttak"},
        {"priced.sum", sum("11.50", "171.75", "14.93")},
        {"final.1", shown("B-2", "4,00", "4", "16,00", "1200", "JA", "NEI", "0", "Bend 90")},
        {"final.4", shown("B-2", "4,00", "3", "12,00", "1300", "NEI", "JA", "2", "Bend 90")},
    });

    // What the program left in the database.
    SqlConnection* c = stored(home);
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    using enum ColumnKind;
    EXPECT_EQ(rows(c, QStringLiteral("VAREUTAK"),
                   {{"VARENR", Text}, {"SUM", Float}, {"ANTALL", Float}, {"TOTAL", Float}, {"PROSJEKTNR", Float},
                    {"TIMETYPE2", Integer}, {"AVLEST", Boolean}, {"TILLEGG", Boolean}, {"ENHET", Text}, {"TEKST1", Text},
                    {"DATO", DateTime}},
                   QStringLiteral("\"_rowkey\"")),
              (QStringList{"A-1|12.5|2|25|1200|0|1|0|stk|Rør 22 mm|" + day, "B-2|4|4|16|1200|0|0|1|stk|Bend 90|" + day,
                           "C-3|100|1|100|1300|2|1|0|stk|Kran|" + day, "A-1|12.5|1.5|18.75|1300|2|1|0|stk|Rør 22 mm|" + day,
                           "B-2|4|3|12|1300|2|1|0|stk|Bend 90|" + day}));
    EXPECT_EQ(rows(c, QStringLiteral("Varer"), {{"Varenr", Text}, {"Kostpris", Float}, {"PaaLager", Float}, {"SistUt", DateTime}},
                   QStringLiteral("\"Varenr\"")),
              (QStringList{"A-1|12.5|6.5|" + day, "B-2|4|1|" + day, "C-3|100|1|" + day}));
}

// Tab after the item number of a typed line: the register fills the line and
// the quantity typed next belongs in "antall", not in "pris" where Tab went.
TEST_P(ProgramDriveTest, TabAfterATypedItemNumberGoesOnToTheQuantity)
{
    UserRun run(QStringLiteral("tabline:B-2:3"), userFolder(QStringLiteral("user1")), login());
    run.start();
    ASSERT_TRUE(run.finish()) << run.report();
    ASSERT_EQ(run.failures(), QStringList()) << run.report();
    EXPECT_EQ(run.seen(QStringLiteral("typed.quantity.column")), "antall");
    EXPECT_EQ(run.seen(QStringLiteral("typed.lines.0")), shown("B-2", "3,00", "7", "21,00", "0", "NEI", "NEI", "0", "Vare"));
}

// A staff user logs in with a name of his own, not the machine's account,
// and leaves "Husk innlogging" off: everything he does is his, at the next
// start as well, and the account he sits at gets nothing.
TEST_P(ProgramDriveTest, TheNameTypedAtLoginIsTheUserOfTheWholeRun)
{
    const QString home = userFolder(QStringLiteral("user1"));
    const QString etc = home + QStringLiteral("/Skarvona/etc/");
    writeFile(etc + QStringLiteral("SKARVONA.INI"), "[STANDARD]\r\nLogToFile=1\r\n");
    // On the server the name is its login; the embedded file takes any.
    const QString name = onServer() ? qEnvironmentVariable("UTTAK_TEST_PG_USER") : QStringLiteral("anne");
    const QString user = name.toUpper();
    const QString account = LogonUserName();
    ASSERT_NE(user, account.toUpper()) << "the login must name someone else than the machine's account";
    const QString typed = onServer() ? login() : name;

    UserRun seed(QStringLiteral("item:X-9:Skruer:2:100"), home, typed);
    seed.start();
    ASSERT_TRUE(seed.finish()) << seed.report();
    ASSERT_EQ(seed.failures(), QStringList()) << seed.report();
    UserRun booking(QStringLiteral("book:X-9:1"), home, typed);
    booking.start();
    ASSERT_TRUE(booking.finish()) << booking.report();
    ASSERT_EQ(booking.failures(), QStringList()) << booking.report();
    ASSERT_EQ(booking.seen(QStringLiteral("booked")), "1") << booking.report();
    EXPECT_EQ(booking.seen(QStringLiteral("login.user")), account) << "a name not remembered is not proposed again";

    SqlConnection* c = stored(home);
    using enum ColumnKind;
    EXPECT_EQ(rows(c, QStringLiteral("Lagerbevegelser"), {{"Varenr", Text}, {"Aarsak", Text}, {"Endring", Float}, {"Bruker", Text}},
                   QStringLiteral("\"Tid\"")),
              (QStringList{QStringLiteral("X-9|redigert|100|") + user, QStringLiteral("X-9|uttak|-1|") + user}));

    // His own settings file and the main one; nothing for the account.
    EXPECT_TRUE(QFile::exists(etc + user + QStringLiteral(".INI")));
    EXPECT_FALSE(QFile::exists(etc + account.toUpper() + QStringLiteral(".INI")));
    const IniDocument own = IniDocument::load(etc + user + QStringLiteral(".INI"));
    EXPECT_FALSE(own.value(QStringLiteral("VINDU-VAREUTTAK"), QStringLiteral("Width")).isEmpty());
    const IniDocument main = IniDocument::load(etc + QStringLiteral("SKARVONA.INI"));
    EXPECT_EQ(main.value(QStringLiteral("STANDARD"), QStringLiteral("Login_Remember")), "0");
    for (const IniDocument* doc : {&main, &own})
        EXPECT_FALSE(doc->contains(QStringLiteral("STANDARD"), QStringLiteral("Brukernavn")));

    // The log names him from the login to the last table closed.
    const QStringList log =
        QString::fromLatin1(readFile(home + QStringLiteral("/Skarvona/log/uttak.log"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(log.filter(QStringLiteral(" FF: VestkorrEngine.UserName=")).size(), 2);
    EXPECT_EQ(log.filter(QStringLiteral(" FF: VestkorrEngine.UserName=") + user).size(), 2);
    const QStringList tables = log.filter(QRegularExpression(QStringLiteral(" DB: .* (\xe5pnes|lukkes) av ")));
    EXPECT_FALSE(tables.filter(QStringLiteral(" lukkes av ")).isEmpty()) << "the tables are closed at the end";
    for (const QString& line : tables)
        EXPECT_TRUE(line.endsWith(QStringLiteral(" av ") + user)) << line.toStdString();
}

// Two users on two machines book the same item at the same time on one
// server: every line of both is there and the stock counts them all.
using TwoCopiesTest = ProgramDriveTest;

TEST_P(TwoCopiesTest, BothBookTheSameItemAtOnce)
{
    UserRun seed(QStringLiteral("item:X-9:Skruer:2:100"), userFolder(QStringLiteral("admin")), login());
    seed.start();
    ASSERT_TRUE(seed.finish()) << seed.report();
    ASSERT_EQ(seed.failures(), QStringList()) << seed.report();
    ASSERT_EQ(seed.seen(QStringLiteral("items.0")), "X-9|Skruer|2,00|100,00|stk|||") << seed.report();

    constexpr int kEach = 10;
    const QString scenario = QStringLiteral("book:X-9:") + QString::number(kEach);
    UserRun first(scenario, userFolder(QStringLiteral("user1")), login());
    UserRun second(scenario, userFolder(QStringLiteral("user2")), login());
    first.start();
    second.start();
    for (UserRun* run : {&first, &second}) {
        EXPECT_TRUE(run->finish()) << run->report();
        EXPECT_EQ(run->failures(), QStringList()) << run->report();
        EXPECT_EQ(run->seen(QStringLiteral("booked")), QString::number(kEach)) << run->report();
        EXPECT_EQ(run->seen(QStringLiteral("done")), "1") << run->report();
    }

    SqlConnection* c = stored(QString());
    using enum ColumnKind;
    const QStringList lines =
        rows(c, QStringLiteral("VAREUTAK"), {{"VARENR", Text}, {"ANTALL", Float}, {"TOTAL", Float}}, QStringLiteral("\"_rowkey\""));
    EXPECT_EQ(lines, QStringList(2 * kEach, QStringLiteral("X-9|1|2")));
    EXPECT_EQ(rows(c, QStringLiteral("Varer"), {{"Varenr", Text}, {"PaaLager", Float}}, QStringLiteral("\"Varenr\"")),
              QStringList{QStringLiteral("X-9|%1").arg(100 - 2 * kEach)});
}

// The tour the user guide's pictures are made with (scripts/screenshots): a
// window that changes so that the tour no longer gets through fails here.
using GuideTourTest = ProgramDriveTest;

TEST_P(GuideTourTest, EveryStepOfTheGuideIsPictured)
{
    const QString home = userFolder(QStringLiteral("guide"));
    const QString pictures = tempPath(QStringLiteral("pictures"));
    // The driver reads its folder from the environment the program inherits.
    qputenv("UTTAK_DRIVER_SHOTS", pictures.toLocal8Bit());
    UserRun run(QStringLiteral("guide"), home);
    run.start();
    const bool ended = run.finish();
    qunsetenv("UTTAK_DRIVER_SHOTS");
    ASSERT_TRUE(ended) << run.report();
    ASSERT_EQ(run.failures(), QStringList()) << run.report();
    ASSERT_EQ(run.seen(QStringLiteral("done")), "1") << run.report();

    const char* const steps[] = {"01-logg-inn",     "02-hent-vare",       "03-vareuttak",  "04-filter-prosjekt",
                                 "05-avlest",       "06-utskriftmeny",    "07-skriv-ut",   "08-utskrift-lagret",
                                 "09-vare",         "10-eksporter",       "11-lagre-som",  "12-muligheter",
                                 "13-oppsett",      "14-oppsett-system",  "15-lagerbevegelser", "16-skannemodus",
                                 "17-prisfil",      "18-vare-bestilling", "19-innkjop-meny", "20-bestillingsforslag",
                                 "21-bestillinger", "22-send",            "23-bestilling", "24-forhaandsvisning",
                                 "25-varemottak",   "26-delvis-mottatt",  "27-dagens-mottak", "28-i-bestilling"};
    for (const char* step : steps) {
        const QImage image(pictures + QLatin1Char('/') + QLatin1String(step) + QStringLiteral(".png"));
        EXPECT_GE(image.width(), 150) << step;
        EXPECT_GE(image.height(), 80) << step;
        EXPECT_EQ(run.seen(QStringLiteral("shot.") + QLatin1String(step)),
                  QStringLiteral("%1x%2").arg(image.width()).arg(image.height()))
            << step;
    }
    // What the pictures show happened.
    EXPECT_EQ(run.seen(QStringLiteral("filter.prosjekt.title")), "Vareuttak på prosjekt 1200");
    EXPECT_EQ(run.seen(QStringLiteral("marked.avlest")), "JA,NEI,NEI,NEI");
    EXPECT_TRUE(run.seen(QStringLiteral("printed.message")).contains(QStringLiteral("Ingen skriver er installert")))
        << run.report();
    EXPECT_EQ(run.seen(QStringLiteral("export.name")), "varer.csv");
    EXPECT_NE(run.seen(QStringLiteral("export.size")), "-1");
    EXPECT_EQ(run.seen(QStringLiteral("settings.send")), "Send til server");
    EXPECT_EQ(run.seen(QStringLiteral("settings.fetch")), "Hent fra server");
    EXPECT_EQ(run.seen(QStringLiteral("history.title")), "Lagerbevegelser A-1  Rør 22 mm");
    EXPECT_TRUE(run.seen(QStringLiteral("scan.status")).startsWith(QStringLiteral("Bokført 1 stk B-2 Bend 90 — på lager ")))
        << run.seen(QStringLiteral("scan.status")).toStdString();
    EXPECT_TRUE(run.seen(QStringLiteral("prices.imported")).contains(QStringLiteral("3"))) << run.report();
    EXPECT_EQ(run.seen(QStringLiteral("prices.lists")),
              "Nye varer (1)|Endrede priser (3)|Uendrede (0)|Kan ikke leses (1)");
    // The buying loop: the pipe in metres up to its order level, the bends in
    // whole packs, the tap at its smallest quantity; part of the order received.
    EXPECT_EQ(run.seen(QStringLiteral("proposal.lines")), "A-1 141|B-2 30|C-3 4");
    EXPECT_TRUE(run.seen(QStringLiteral("orders.made")).contains(QStringLiteral("1 (Leverandør 10), 2 (Leverandør 20)")))
        << run.report();
    EXPECT_TRUE(run.seen(QStringLiteral("order.printed")).contains(QStringLiteral("BESTILLING 1"))) << run.report();
    EXPECT_EQ(run.seen(QStringLiteral("receipt.typed")), "Mottatt 12 m av A-1 på bestilling 1");
    EXPECT_EQ(run.seen(QStringLiteral("receipt.scanned")), "Mottatt 30 stk av B-2 på bestilling 1");
}

// Under a window manager, as the user has it: "Oppsett" opened from the main
// window is the main window's own. Minimised, it takes the main window with
// it (or comes back); activating the main window, as a click on it does,
// brings the dialog up in front with the keyboard, and the main window is
// blocked only while the dialog is up.
TEST(ModalWindowTest, TheSettingsDialogStaysWithTheMainWindowUnderAWindowManager)
{
    VirtualScreen screen;
    if (const QString why = screen.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir home;
    UserRun run(QStringLiteral("modal"), home.path());
    run.onDisplay(screen.display());
    run.start();
    ASSERT_TRUE(run.finish()) << run.report();
    ASSERT_EQ(run.failures(), QStringList()) << run.report();
    EXPECT_EQ(run.seen(QStringLiteral("owner")), "main");
    EXPECT_TRUE(run.seen(QStringLiteral("minimised.main")) == "1" || run.seen(QStringLiteral("minimised.settings")) == "0")
        << "never down on its own\n" << run.report();
    EXPECT_EQ(run.seen(QStringLiteral("front")), "settings");
    EXPECT_EQ(run.seen(QStringLiteral("blocked")), "1");
    EXPECT_EQ(run.seen(QStringLiteral("after.blocked")), "0");
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgramDriveTest, ::testing::ValuesIn(EngineBackends()));
// The embedded engine serves one user at a time.
INSTANTIATE_TEST_SUITE_P(Server, TwoCopiesTest, ::testing::Values(Engine::tcpIp()));
// The guide is made on the embedded database a fresh machine starts on.
INSTANTIATE_TEST_SUITE_P(Embedded, GuideTourTest, ::testing::Values(Engine::singleUser()));
