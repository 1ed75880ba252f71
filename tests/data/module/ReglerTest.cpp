/*
 * Starts a data module on a fresh settings file and embedded engine, then checks the rules it puts
 * on inserts, posts, deletes, stock withdrawals and numbering. Tests call start() first, since the
 * engine and the module do not exist before it. Records then go through the module's own tables,
 * so that its rules run, while separate Table objects on the same engine play another user or read
 * what is really stored. Dialogs are answered by AnswerModal calls made before the action that
 * opens them, and TearDown fails the test if an unexpected one appeared. The last-used numbers in
 * module->Siste are shared state that many steps change, so the order of steps within a test
 * matters.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/IniStore.h"
#include "app/dialogs/MsgForm.h"
#include "app/keys/DatabaseKeys.h"
#include "app/kt_reg.h"
#include "data/Firmvelg.h"
#include "data/datafile.h"
#include "data/tabell/Tableuni.h"

#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <random>

namespace {

// Midnight of the current day, so a field that was given a date without a time compares equal to
// it.
QDateTime today()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// A data module started with "-autologon" on a fresh APPDATA, with the
// groups the rules need opened on the embedded engine.
class ReglerFixture : public FrameFixture {
protected:
    // Brings up settings, environment, engine and module in that order. The extra lines land in
    // section STANDARD because they follow its last key; they need their own line ends. It returns
    // void, as the ASSERT macros require.
    void start(const QByteArray& extra = {})
    {
        // The file must be in place before the environment and the module start, as these keys
        // decide which table groups are opened. The byte \xc5 is Å in Latin-1; the escape ends at
        // the p, which is no hex digit.
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"),
                  "[STANDARD]\r\nDatabase_Varer_\xc5pnes=1\r\nDatabase_Firma_\xc5pnes=1\r\n"
                  "Database_Prosjekt_\xc5pnes=1\r\nDatabase_Utstyr_\xc5pnes=1\r\nDatabase_Salg_\xc5pnes=1\r\n"
                      + extra);
        EnvironmentStartup({QStringLiteral("-autologon")});
        engine = std::make_unique<Engine>();
        module = std::make_unique<TDataFiler>(*engine);
        module->DataFilerCreate();
        ASSERT_TRUE(lines().isOpen());
    }
    void TearDown() override
    {
        // Asked first, while the module is still there. The module goes before the engine it was
        // built on, and the base class clears up last.
        EXPECT_EQ(TakeUnexpectedModals(), QStringList());
        module.reset();
        engine.reset();
        FrameFixture::TearDown();
    }
    // The name must be that of a table the module has, as the result is dereferenced without a
    // check; the same goes for field names in f().
    Table& t(const char* component) { return *module->table(QLatin1String(component)); }
    Table& lines() { return t("VareTable"); }
    Table& items() { return t("VareRegister"); }
    static Field& f(Table& table, const char* name) { return *table.fieldByName(QLatin1String(name)); }

    // A record through the module's table, so its rules run.
    void addItem(const QString& nr, double stock, double cost, const QString& text = QStringLiteral("rør"))
    {
        // A new item by way of the module's register, leaving that cursor in use by later steps.
        // Tests that need a certain item current call FinnVareNr afterwards instead of relying on
        // where the post left the cursor.
        ASSERT_TRUE(InsertRecord(items()));
        f(items(), "Varenr").setAsString(nr);
        f(items(), "Tekst").setAsString(text);
        f(items(), "Interntekst").setAsString(QStringLiteral("hylle 4"));
        f(items(), "Enhet").setAsString(QStringLiteral("stk"));
        f(items(), "Kostpris").setAsFloat(cost);
        f(items(), "PaaLager").setAsFloat(stock);
        ASSERT_TRUE(PostRecord(items()));
    }
    void addLine(const QString& varenr)
    {
        ASSERT_TRUE(InsertRecord(lines()));
        f(lines(), "VARENR").setAsString(varenr);
        ASSERT_TRUE(PostRecord(lines()));
    }
    double stockInDatabase(const QString& nr)
    {
        // A cursor of its own, so the answer is the stored stock and not what the register's
        // record buffer holds. The index is set before findKey, which makes the key an item
        // number.
        Table probe(*engine);
        probe.tableName = QStringLiteral("Varer");
        probe.databaseName = items().databaseName;
        EXPECT_TRUE(probe.open());
        probe.setIndexName(QStringLiteral("VARENR"));
        EXPECT_TRUE(probe.findKey({Value::text(nr)}));
        return probe.fieldByName(QStringLiteral("PaaLager"))->asFloat();
    }

    // Declared before the module, so that it is destroyed after it even if TearDown did not reset
    // them.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TDataFiler> module;
};

using ReglerLinjer = ReglerFixture;

TEST_F(ReglerLinjer, SavedLineHandsItsNumbersToTheNextNewLine)
{
    start();
    ASSERT_TRUE(InsertRecord(lines()));
    EXPECT_EQ(f(lines(), "DATO").asDateTime(), today());
    // The fields must hold a real 0 rather than be empty, hence both checks. JOBB is the contrast:
    // it is expected to stay null on a new line.
    for (const char* n : {"PROSJEKTNR", "SYSTEMNR", "UTSTYRNR", "UTSTYRDEL", "TIMETYPE2"}) {
        EXPECT_FALSE(f(lines(), n).isNull()) << n;
        EXPECT_EQ(f(lines(), n).asFloat(), 0) << n;
    }
    EXPECT_FALSE(f(lines(), "AVLEST").isNull());
    EXPECT_FALSE(f(lines(), "AVLEST").asBoolean());
    EXPECT_FALSE(f(lines(), "TILLEGG").asBoolean());
    EXPECT_TRUE(f(lines(), "JOBB").isNull());

    // These values are what the post is to remember. TOTAL is left out on purpose, as the post
    // works it out: 12.5 * 4 = 50.
    f(lines(), "PROSJEKTNR").setAsFloat(1200);
    f(lines(), "SYSTEMNR").setAsFloat(3);
    f(lines(), "TIMETYPE2").setAsInteger(2);
    f(lines(), "UTSTYRNR").setAsFloat(17);
    f(lines(), "UTSTYRDEL").setAsFloat(9);
    f(lines(), "SUM").setAsFloat(12.5);
    f(lines(), "ANTALL").setAsFloat(4);
    ASSERT_TRUE(PostRecord(lines()));
    EXPECT_EQ(f(lines(), "TOTAL").asFloat(), 50);

    ASSERT_TRUE(InsertRecord(lines()));
    // Nothing was typed yet, so these numbers can come from nowhere but the line saved before.
    EXPECT_EQ(f(lines(), "PROSJEKTNR").asFloat(), 1200);
    EXPECT_EQ(f(lines(), "SYSTEMNR").asFloat(), 3);
    EXPECT_EQ(f(lines(), "TIMETYPE2").asInteger(), 2);
    EXPECT_EQ(f(lines(), "UTSTYRNR").asFloat(), 17);
    EXPECT_EQ(f(lines(), "UTSTYRDEL").asFloat(), 0) << "the equipment part comes from the view switch only";
    f(lines(), "PROSJEKTNR").setAsFloat(1300);
    // A missing quantity counts as 0, so the total is a stored 0 and not an empty field. The
    // project 1300 replaces 1200 as the last-used one at this post.
    f(lines(), "SUM").setAsFloat(12.5); // no quantity
    ASSERT_TRUE(PostRecord(lines()));
    EXPECT_EQ(f(lines(), "TOTAL").asFloat(), 0);
    EXPECT_FALSE(f(lines(), "TOTAL").isNull());
    EXPECT_EQ(module->Siste.ProsjektNr, 1300);

    // An old line saved while a Behold lives (marked read, given a cost
    // price) hands nothing on ...
    ASSERT_TRUE(lines().first());
    // Makes sure the cursor stands on the older line, since the checks below tell the two lines
    // apart by 1200 and 1300.
    ASSERT_EQ(f(lines(), "PROSJEKTNR").asFloat(), 1200);
    {
        // Lives to the end of this block and covers the post. Without it, saving this line would
        // make 1200 the last-used project; with it 1300 stays, while the total still becomes 12.5
        // * 2 = 25.
        const SisteVerdier::Behold behold(module->Siste);
        ASSERT_TRUE(EditRecord(lines()));
        f(lines(), "AVLEST").setAsBoolean(true);
        f(lines(), "ANTALL").setAsFloat(2);
        ASSERT_TRUE(PostRecord(lines()));
    }
    EXPECT_EQ(f(lines(), "TOTAL").asFloat(), 25) << "the total is worked out all the same";
    EXPECT_EQ(module->Siste.ProsjektNr, 1300);
    EXPECT_EQ(module->Siste.Avdeling, 2);
    // ... while editing one, as typing in the grid does, makes its numbers the last-used ones.
    ASSERT_TRUE(EditRecord(lines()));
    // The project number is not touched here, so the 1200 handed on is read from the saved record,
    // not from a newly typed value.
    f(lines(), "TEKST1").setAsString(QStringLiteral("rettet"));
    ASSERT_TRUE(PostRecord(lines()));
    EXPECT_EQ(module->Siste.ProsjektNr, 1200);
}

TEST_F(ReglerLinjer, ViewsSwitchColumnsAndLastUsedNumbers)
{
    start();
    for (double nr : {1100.0, 1200.0}) {
        ASSERT_TRUE(InsertRecord(t("ProsjektTable")));
        f(t("ProsjektTable"), "PROSJEKTNR").setAsFloat(nr);
        ASSERT_TRUE(PostRecord(t("ProsjektTable")));
        // Project 1100 gets parts 13 and 12, project 1200 gets 14 and 13. The higher number goes
        // in first, so the 14 expected at the end shows that the first part is not simply the
        // lowest number.
        for (double part : {nr / 100 + 2, nr / 100 + 1}) {
            ASSERT_TRUE(InsertRecord(t("SystemTable")));
            EXPECT_EQ(f(t("SystemTable"), "PROSJEKTNR").asFloat(), nr) << "a new part belongs to the current project";
            f(t("SystemTable"), "SYSTEMNR").setAsFloat(part);
            ASSERT_TRUE(PostRecord(t("SystemTable")));
        }
    }
    // Equipment 56 goes in before 55, with LINKDEL 6 and 5. That the table later stands on 55
    // therefore shows number order and not the order of entry.
    for (double nr : {56.0, 55.0}) {
        ASSERT_TRUE(InsertRecord(t("Utstyrtable")));
        EXPECT_EQ(f(t("Utstyrtable"), "DATOINST").asDateTime(), today());
        EXPECT_FALSE(f(t("Utstyrtable"), "SERVICEAVT").asBoolean());
        f(t("Utstyrtable"), "UTSTYRNR").setAsFloat(nr);
        f(t("Utstyrtable"), "LINKDEL").setAsFloat(nr - 50);
        ASSERT_TRUE(PostRecord(t("Utstyrtable")));
    }
    // As at start: the last project, its first part, the first equipment.
    module->OpenAllFiles();
    // Four parts exist, two for each project; the filter set by standing on project 1200 leaves
    // its own two.
    EXPECT_EQ(f(t("ProsjektTable"), "PROSJEKTNR").asFloat(), 1200);
    EXPECT_EQ(t("SystemTable").filterText(), QStringLiteral("PROSJEKTNR=1200"));
    EXPECT_TRUE(t("SystemTable").filtered());
    EXPECT_EQ(t("SystemTable").recordCount(), 2);
    EXPECT_EQ(f(t("Utstyrtable"), "UTSTYRNR").asFloat(), 55);

    // Takes the numbers of the current equipment, 55 and its LINKDEL 5, as last used and clears
    // the project, so that new lines belong to one side only. The visible columns change with it.
    module->SetVareListeUtstyr();
    EXPECT_EQ(module->Siste.UtstyrNr, 55);
    EXPECT_EQ(module->Siste.UtstyrDel, 5);
    EXPECT_EQ(module->Siste.ProsjektNr, 0);
    for (const char* shown : {"UTSTYRNR", "UTSTYRDEL", "JOBB"})
        EXPECT_TRUE(f(lines(), shown).visible()) << shown;
    for (const char* hidden : {"PROSJEKTNR", "SYSTEMNR", "TIMETYPE2", "TILLEGG", "AVLEST"})
        EXPECT_FALSE(f(lines(), hidden).visible()) << hidden;
    // The part 5 comes from the switch just made. The controls check after the post makes sure
    // that no disabling of the grid was left behind.
    ASSERT_TRUE(InsertRecord(lines()));
    EXPECT_EQ(f(lines(), "UTSTYRDEL").asFloat(), 5);
    ASSERT_TRUE(PostRecord(lines()));
    EXPECT_FALSE(lines().controlsDisabled());

    // The way back: project and part are taken from the current records, the equipment numbers
    // become 0 and the columns change over again.
    module->SetVareListeProsjekt();
    EXPECT_EQ(module->Siste.ProsjektNr, 1200);
    EXPECT_EQ(module->Siste.SystemNr, 14) << "the first part of the project";
    EXPECT_EQ(module->Siste.UtstyrNr, 0);
    EXPECT_EQ(module->Siste.UtstyrDel, 0);
    EXPECT_FALSE(f(lines(), "JOBB").visible());
    EXPECT_TRUE(f(lines(), "AVLEST").visible());
}

using ReglerVarer = ReglerFixture;

TEST_F(ReglerVarer, NewItemDefaultsAndLookupByExactNumber)
{
    start();
    ASSERT_TRUE(InsertRecord(items()));
    EXPECT_TRUE(f(items(), "PaaslagProsent").asBoolean());
    // As with new lines, a stored false is wanted and not an empty field. The record is then
    // cancelled, so the register is still empty for the lookups.
    for (const char* no : {"Arbeid", "IBestilling", "ToEnheter", "Egenproduksjon"}) {
        EXPECT_FALSE(f(items(), no).isNull()) << no;
        EXPECT_FALSE(f(items(), no).asBoolean()) << no;
    }
    EXPECT_EQ(f(items(), "Flagg").asInteger(), 0);
    items().cancel();

    // Entered out of order, so that A-100 as first record proves the index order. B-2 and B-20 are
    // both beginnings of B-200: the first exists as an item of its own and must be found with its
    // price 30, the second must not be found.
    addItem(QStringLiteral("B-200"), 1, 10);
    addItem(QStringLiteral("A-100"), 1, 20);
    addItem(QStringLiteral("B-2"), 1, 30);
    EXPECT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
    EXPECT_EQ(items().indexName(), QStringLiteral("VARENR"));
    EXPECT_EQ(f(items(), "Kostpris").asFloat(), 30);
    EXPECT_FALSE(module->FinnVareNr(QStringLiteral("B-20"))) << "no partial match";
    EXPECT_FALSE(module->FinnVareNr(QString()));
    ASSERT_TRUE(items().first());
    EXPECT_EQ(f(items(), "Varenr").asString(), QStringLiteral("A-100")) << "the register keeps the item-number order";
}

TEST_F(ReglerVarer, TakingOutStockCountsEveryWithdrawal)
{
    start();
    addItem(QStringLiteral("R-1"), 2, 10);
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("R-1")));
    // Stock may go below zero: 2 - 3 = -1 is saved, not refused.
    EXPECT_TRUE(module->TrekkFraLager(3));
    EXPECT_EQ(f(items(), "PaaLager").asFloat(), -1);
    EXPECT_EQ(f(items(), "SistUt").asDateTime(), today());
    EXPECT_EQ(items().state(), Table::State::Browse);
    EXPECT_EQ(stockInDatabase(QStringLiteral("R-1")), -1);

    // Another user takes 4 of the item after this cursor read it; both count.
    Table other(*engine);
    // A freshly opened cursor stands on the first record, here the sole item, so no search is
    // needed before the edit.
    other.tableName = QStringLiteral("Varer");
    other.databaseName = items().databaseName;
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.edit());
    ASSERT_TRUE(other.addToNumber(QStringLiteral("PaaLager"), -4));
    ASSERT_TRUE(other.post());
    // The stored stock is now -1 - 4 = -5, and 1.5 less gives -6.5. Counting from the -1 this
    // cursor had read would give -2.5 and lose the other withdrawal.
    EXPECT_TRUE(module->TrekkFraLager(1.5));
    EXPECT_EQ(stockInDatabase(QStringLiteral("R-1")), -6.5);
    EXPECT_EQ(f(items(), "PaaLager").asFloat(), -6.5);
}

TEST_F(ReglerVarer, FailedStockChangeLeavesTheItemBrowsing)
{
    start();
    addItem(QStringLiteral("R-1"), 5, 10);
    Table other(*engine);
    other.tableName = QStringLiteral("Varer");
    other.databaseName = items().databaseName;
    ASSERT_TRUE(other.open());
    // This cursor has none of the module's rules, so the delete asks no question. The module's
    // register still shows the item, and its next save has no record to go to.
    ASSERT_TRUE(other.remove()); // gone under this cursor
    // Has to be set up before the withdrawal, which shows the error window and waits for its
    // answer. Afterwards the register must be out of edit state, or the next step would work on a
    // half-changed record.
    auto error = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(module->TrekkFraLager(1));
    EXPECT_TRUE(error->answered);
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Kan ikke lagre denne posten")));
    EXPECT_EQ(items().state(), Table::State::Browse);
}

TEST_F(ReglerVarer, BookingWritesTheLineFromTheItem)
{
    start();
    // The number has 16 characters, more than the line's VARENR can hold. The stock must still be
    // taken from the item under its full number, 10 - 4 = 6, while the line gets the first 12
    // characters.
    addItem(QStringLiteral("ABCDEFGHIJKLMNOP"), 10, 12.5, QStringLiteral("kobberrør 15 mm"));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("ABCDEFGHIJKLMNOP")));
    ASSERT_TRUE(module->BokfoerUttak(4));
    EXPECT_EQ(lines().state(), Table::State::Browse);
    EXPECT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(f(lines(), "VARENR").asString(), QStringLiteral("ABCDEFGHIJKL")) << "the line keeps 12 characters";
    EXPECT_EQ(f(lines(), "TEKST1").asString(), QStringLiteral("kobberrør 15 mm"));
    EXPECT_EQ(f(lines(), "TEKST2").asString(), QStringLiteral("hylle 4"));
    EXPECT_EQ(f(lines(), "ENHET").asString(), QStringLiteral("stk"));
    EXPECT_EQ(f(lines(), "ANTALL").asFloat(), 4);
    // 4 pieces at the cost price 12.5, which the booking copied to SUM.
    EXPECT_EQ(f(lines(), "TOTAL").asFloat(), 50);
    EXPECT_EQ(stockInDatabase(QStringLiteral("ABCDEFGHIJKLMNOP")), 6);

    // The cut number is no item: the price update leaves the line alone.
    ASSERT_TRUE(EditRecord(items()));
    f(items(), "Kostpris").setAsFloat(99);
    ASSERT_TRUE(PostRecord(items()));
    module->OppdaterKostPris();
    EXPECT_EQ(f(lines(), "SUM").asFloat(), 12.5);
    EXPECT_EQ(lines().state(), Table::State::Browse);
}

TEST_F(ReglerVarer, CostPriceUpdateRecomputesTheTotal)
{
    start();
    addItem(QStringLiteral("K-1"), 10, 12.5);
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("K-1")));
    // The booked line starts with SUM 12.5 and quantity 2. After the new price 20 its total has to
    // be 2 * 20 = 40.
    ASSERT_TRUE(module->BokfoerUttak(2));
    ASSERT_TRUE(EditRecord(items()));
    f(items(), "Kostpris").setAsFloat(20);
    ASSERT_TRUE(PostRecord(items()));
    module->SetVareListeUtstyr(); // last-used numbers 0 ...
    ASSERT_TRUE(EditRecord(lines()));
    f(lines(), "PROSJEKTNR").setAsFloat(777);
    ASSERT_TRUE(PostRecord(lines()));
    // Saving the line just before made 777 the last-used project, so it is set back to 0 here.
    // Otherwise the check after the price update could not tell whether the update had handed the
    // number on.
    module->Siste.ProsjektNr = 0;
    module->OppdaterKostPris();
    EXPECT_EQ(f(lines(), "SUM").asFloat(), 20);
    EXPECT_EQ(f(lines(), "TOTAL").asFloat(), 40);
    EXPECT_EQ(module->Siste.ProsjektNr, 0) << "... and the repriced line's numbers go on to no booking";

    // A line being typed is saved as typed, its cost price with it, and hands its numbers on.
    ASSERT_TRUE(EditRecord(lines()));
    // The line is left in edit state. The price update then has to finish the user's edit, and
    // that post counts as an ordinary one: 778 becomes the last-used project.
    f(lines(), "PROSJEKTNR").setAsFloat(778);
    module->OppdaterKostPris();
    EXPECT_EQ(lines().state(), Table::State::Browse);
    EXPECT_EQ(module->Siste.ProsjektNr, 778);
}

TEST_F(ReglerVarer, ALineThatCannotBeSavedPutsTheStockBack)
{
    start();
    addItem(QStringLiteral("L-1"), 10, 5);
    // The line table is closed to make it read-only and then opened again, so that the booking
    // fails at the line and not at the stock.
    CloseTable(lines());
    lines().readOnly = true;
    ASSERT_TRUE(OpenTable(lines()));
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("L-1")));
    auto error = AnswerModal(QStringLiteral("Ok"));
    EXPECT_FALSE(module->BokfoerUttak(3));
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Kan ikke sette inn ny post i skrivebeskyttet tabell")));
    // Both the stored record and the register's own copy must be back at 10, not 7, with no edit
    // left open and no line written.
    EXPECT_EQ(stockInDatabase(QStringLiteral("L-1")), 10);
    EXPECT_EQ(f(items(), "PaaLager").asFloat(), 10);
    EXPECT_EQ(items().state(), Table::State::Browse);
    EXPECT_EQ(lines().recordCount(), 0);
}

TEST_F(ReglerVarer, FinnVareProbesTheSortedList)
{
    start();
    // A fixed seed, so that a failing order comes again at the next run. The sizes cover the empty
    // list, one line, and both even and odd counts.
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 3, 5, 8, 13}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(lines().emptyTable());
        ReopenTable(lines());
        QStringList numbers;
        // Padded to three digits, V010 to V130, so that text order and number order agree.
        for (int i = 0; i < n; ++i)
            numbers << QStringLiteral("V%1").arg(i * 10 + 10, 3, 10, QLatin1Char('0'));
        QStringList shuffled = numbers;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        // Entered shuffled, so that the search has to rely on the index and not on the order of
        // entry.
        for (const QString& nr : shuffled)
            addLine(nr);
        for (const QString& wanted : numbers) {
            EXPECT_TRUE(module->FinnVare(wanted)) << wanted.toStdString();
            EXPECT_EQ(f(lines(), "VARENR").asString(), wanted);
        }
        // One before all numbers, two that fall into gaps of the longer lists, and one after all
        // of them.
        for (const char* missing : {"A", "V015", "V045", "Z"}) {
            EXPECT_FALSE(module->FinnVare(QLatin1String(missing))) << missing;
            // It stands on the last line probed, found by halving as a person would.
            if (n > 0) {
                // The range runs from low up to but not including high. With five lines and V015
                // it probes V030, V020 and V010 and ends there; with Z it probes V030, V040 and
                // V050 and ends on the last line. FinnVare must leave the cursor on the same line.
                int low = 0, high = n, probe = n / 2;
                while (numbers[probe] != QLatin1String(missing) && high - low > 1) {
                    (numbers[probe] > QLatin1String(missing) ? high : low) = probe;
                    probe = (low + high) / 2;
                }
                EXPECT_EQ(f(lines(), "VARENR").asString(), numbers[probe]) << missing;
            }
        }
        EXPECT_EQ(lines().indexName(), QStringLiteral("VARENR"));
        EXPECT_FALSE(lines().controlsDisabled());
    }
    EXPECT_FALSE(module->FinnVare(QString())) << "an empty list finds nothing, not even the empty text";
}

using ReglerSletting = ReglerFixture;

TEST_F(ReglerVarer, EquipmentNarrowsItsJobsAndPicturesTakeTheirLinks)
{
    // The picture table needs this further group, which start() does not open by itself.
    start("Database_Dokument_\xc5pnes=1\r\n");
    // Records made beside the rules, as another program of the suite would.
    auto direct = [this](const char* table, const std::vector<std::pair<const char*, double>>& values) {
        // A table set up by hand on the same database has none of the module's defaults or checks,
        // so just the listed fields are filled.
        Table raw(*engine);
        raw.databaseName = t("Utstyrtable").databaseName;
        raw.tableName = QLatin1String(table);
        ASSERT_TRUE(raw.open()) << raw.lastError().toStdString();
        ASSERT_TRUE(raw.append());
        for (const auto& [field, v] : values)
            raw.fieldByName(QLatin1String(field))->setAsFloat(v);
        ASSERT_TRUE(raw.post());
    };
    direct("Utstyr", {{"UTSTYRNR", 5}});
    direct("Utstyr", {{"UTSTYRNR", 7}});
    direct("STDJOBB", {{"UTSTYRNR", 5}, {"JOBB", 1}});
    direct("STDJOBB", {{"UTSTYRNR", 7}, {"JOBB", 2}});
    direct("STDJOBB", {{"UTSTYRNR", 7}, {"JOBB", 3}});
    Table& equipment = t("Utstyrtable");
    Table& jobs = t("JobbTable");
    // The module's tables were opened before these records were added; opening them again brings
    // the records in.
    ReopenTable(jobs);
    ReopenTable(equipment);
    // Moving in the equipment table alone must change the filter of the jobs: equipment 7 has jobs
    // 2 and 3, equipment 5 has job 1.
    equipment.last();
    EXPECT_EQ(jobs.filterText(), QStringLiteral("UTSTYRNR=7"));
    EXPECT_EQ(jobs.recordCount(), 2);
    equipment.first();
    EXPECT_EQ(jobs.filterText(), QStringLiteral("UTSTYRNR=5"));
    EXPECT_EQ(jobs.recordCount(), 1);

    direct("Lever", {{"Nr", 12001}});
    Table& companies = t("FirmaTable");
    ReopenTable(companies);
    Table& pictures = t("BildeTable");
    pictures.setFilterText(QStringLiteral("NR=12001"));
    pictures.setFiltered(true);
    ASSERT_TRUE(pictures.insert());
    EXPECT_EQ(f(pictures, "nr").asInteger(), 12001) << "taken from the current company";
    EXPECT_FALSE(f(pictures, "strekk").asBoolean());
    EXPECT_FALSE(f(pictures, "strekk").isNull());
    pictures.cancel();
}

TEST_F(ReglerSletting, DeletesAskUnlessTheSettingSaysNei)
{
    start();
    struct Case {
        const char* setting;
        const char* answer; // nullptr: no question expected
        bool deleted;
    };
    // Just the exact spelling "Nei" turns the question off; an empty value and "nei" in small
    // letters still ask. With a question, the record goes on "Ok" and stays on "Avbryt".
    const Case cases[] = {{"Nei", nullptr, true}, {"", "Avbryt", false}, {"Ja", "Ok", true}, {"nei", "Avbryt", false}};
    for (const char* component : {"VareTable", "VareRegister", "ButikkTable", "Utstyrtable", "SystemTable"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(component) + " " + c.setting);
            // Written while the module runs, so the setting has to take effect on the next delete
            // without a new start.
            WriteIniString(ini::BekreftSlett, QLatin1String(c.setting));
            Table& table = t(component);
            // SystemTable may carry the filter on the current project, which would hide records
            // from emptying and counting.
            if (!table.filterText().isEmpty())
                table.setFiltered(false);
            ASSERT_TRUE(table.emptyTable());
            ReopenTable(table);
            ASSERT_TRUE(InsertRecord(table));
            // Required fields without a default would stop the post. The text "1" also reads as a
            // number, so it fits text and number fields alike.
            for (int i = 0; i < table.fieldCount(); ++i)
                if (table.field(i).isNull() && table.field(i).def().required)
                    table.field(i).setAsString(QStringLiteral("1"));
            ASSERT_TRUE(PostRecord(table));
            std::shared_ptr<ModalSeen> question;
            // No answer is prepared when no question is expected; a window that appears all the
            // same is reported in TearDown.
            if (c.answer)
                question = AnswerModal(QLatin1String(c.answer));
            table.remove();
            if (question) {
                EXPECT_TRUE(question->answered);
                EXPECT_TRUE(question->texts.contains(QStringLiteral("slette denne posten ?")));
            }
            EXPECT_EQ(table.recordCount(), c.deleted ? 0 : 1);
        }
    }
}

TEST_F(ReglerSletting, ACompanyIsDeletedByName)
{
    // The setting that silences the other deletes is on, and the company is asked about
    // nevertheless, with its name in the question.
    start("Bekreft_Slett=Nei\r\n");
    // A new company first opens the window that asks for its kind, so an answer must be ready
    // before the insert.
    auto chooser = AnswerModal(QStringLiteral("Ok"));
    ASSERT_TRUE(InsertRecord(t("FirmaTable")));
    f(t("FirmaTable"), "Navn").setAsString(QStringLiteral("Rørlegger AS"));
    ASSERT_TRUE(PostRecord(t("FirmaTable")));
    auto no = AnswerModal(QStringLiteral("Avbryt"));
    EXPECT_FALSE(t("FirmaTable").remove());
    EXPECT_TRUE(no->texts.contains(QStringLiteral("vil du slette Rørlegger AS ?"))) << no->texts.join('|').toStdString();
    EXPECT_EQ(t("FirmaTable").recordCount(), 1);
    auto yes = AnswerModal(QStringLiteral("Ok"));
    EXPECT_TRUE(t("FirmaTable").remove());
    EXPECT_EQ(t("FirmaTable").recordCount(), 0);
}

using ReglerFirma = ReglerFixture;

ModalInspector choose(bool customer)
{
    // The flag is captured by value, as the function runs later, when the window is up. Valg1
    // makes a customer, Valg2 a supplier; the choice must be made before the window is closed with
    // "Ok".
    return [customer](QWidget* w) {
        auto* chooser = qobject_cast<TVelgFirmaVindu*>(w);
        ASSERT_NE(chooser, nullptr);
        (customer ? chooser->Valg1 : chooser->Valg2)->setChecked(true);
    };
}

TEST_F(ReglerFirma, NumbersFollowTheHighestOfTheirKind)
{
    start();
    Table& firms = t("FirmaTable");
    struct Case {
        bool customer;
        qint64 expected;
    };
    // An empty register first, then one with customers 12001..12040 and suppliers 20001..20007.
    for (const Case& c : {Case{true, 12001}, Case{false, 20001}}) {
        // The insert saves the new company at once, so the cancel at the end of a round does not
        // take it away. The table is emptied again to give the next kind an empty register too.
        ASSERT_TRUE(firms.emptyTable());
        ReopenTable(firms);
        AnswerModal(QStringLiteral("Ok"), choose(c.customer));
        ASSERT_TRUE(InsertRecord(firms));
        EXPECT_EQ(f(firms, "Nr").asInteger(), c.expected);
        firms.cancel();
    }
    ASSERT_TRUE(firms.emptyTable());
    {
        Table raw(*engine);
        raw.tableName = QStringLiteral("Lever");
        raw.databaseName = firms.databaseName;
        ASSERT_TRUE(raw.open());
        auto add = [&](qint64 nr, bool customer) {
            ASSERT_TRUE(raw.insert());
            raw.fieldByName(QStringLiteral("Nr"))->setAsInteger(nr);
            raw.fieldByName(QStringLiteral("Kunde"))->setAsBoolean(customer);
            ASSERT_TRUE(raw.post());
        };
        // 40 customers and 7 suppliers, 47 records. The supplier numbers lie above all customer
        // numbers, so a plain highest number plus one would give a new customer 20009 instead of
        // 12041.
        for (qint64 nr = 12001; nr <= 12040; ++nr)
            add(nr, true);
        for (qint64 nr = 20001; nr <= 20007; ++nr)
            add(nr, false);
    }
    ReopenTable(firms);
    AnswerModal(QStringLiteral("Ok"), choose(false));
    ASSERT_TRUE(InsertRecord(firms));
    EXPECT_EQ(f(firms, "Nr").asInteger(), 20008);
    EXPECT_TRUE(f(firms, "Leverandor").asBoolean());
    EXPECT_FALSE(f(firms, "Kunde").asBoolean());
    EXPECT_TRUE(f(firms, "Mva").asBoolean());
    EXPECT_FALSE(f(firms, "Utstyr").asBoolean());
    EXPECT_EQ(firms.state(), Table::State::Edit) << "saved at once and edited again";
    // The 47 records and the new one. The cancel that follows drops the edit but not the saved
    // record.
    EXPECT_EQ(firms.recordCount(), 48);
    firms.cancel();

    AnswerModal(QStringLiteral("Ok"), choose(true));
    ASSERT_TRUE(InsertRecord(firms));
    EXPECT_EQ(f(firms, "Nr").asInteger(), 12041);
    EXPECT_TRUE(f(firms, "Kunde").asBoolean());
    firms.cancel();

    WriteIniString(ini::LagreNyPost, QStringLiteral("Nei"));
    auto cancelled = AnswerModal(QStringLiteral("Avbryt"));
    EXPECT_FALSE(InsertRecord(firms));
    EXPECT_TRUE(cancelled->answered);
    EXPECT_EQ(firms.state(), Table::State::Browse);
    // 48 and the customer 12041 make 49; breaking off the choice of kind adds no record and leaves
    // no insert open.
    EXPECT_EQ(firms.recordCount(), 49);
}

TEST_F(ReglerFirma, NextDocumentNumber)
{
    start();
    Table& offers = t("TilbudTable");
    ASSERT_TRUE(offers.isOpen());
    struct Case {
        const char* answer;
        int expected;
        bool error;
    };
    // With no document yet the user is asked for the first number. 500 is taken as it is; a text
    // that is no number gives an error window and the number 1.
    for (const Case& c : {Case{"500", 500, false}, Case{"abc", 1, true}, Case{"", 1, true}}) {
        SCOPED_TRACE(c.answer);
        auto prompt = AnswerModal(QStringLiteral("Ja"), [&](QWidget*) {
            MsgFormInstance()->LetStr->setText(QLatin1String(c.answer));
        });
        // Prepared after the prompt's answer, in the order in which the two windows come up.
        std::shared_ptr<ModalSeen> error;
        if (c.error)
            error = AnswerModal(QStringLiteral("Ok"));
        EXPECT_EQ(module->HentNesteSalgNummer(offers), c.expected);
        EXPECT_TRUE(prompt->texts.contains(QStringLiteral("Angi nummeret du vil starte på:")));
        if (error) {
            EXPECT_TRUE(error->texts.contains(QStringLiteral("Feil ved oppretting av nytt nummer!")));
        }
    }
    for (int nr : {41, 7}) {
        AnswerModal(QStringLiteral("Ja"), [](QWidget*) { MsgFormInstance()->LetStr->setText(QStringLiteral("7")); });
        ASSERT_TRUE(InsertRecord(offers));
        // Overwrites the number the insert proposed. The higher one is saved first, so 42 below
        // follows from the highest number and not from the last record.
        f(offers, "Nummer").setAsInteger(nr);
        ASSERT_TRUE(PostRecord(offers));
    }
    EXPECT_EQ(module->HentNesteSalgNummer(offers), 42);

    // A new head numbers on from the whole table, also when it is filtered.
    ASSERT_TRUE(SetTableFilter(offers, QStringLiteral("Nummer=7")));
    // Through the filter just document 7 can be seen, and numbering from that view would give 8.
    // The insert drops the filter and arrives at 41 + 1 = 42.
    ASSERT_TRUE(InsertRecord(offers));
    EXPECT_EQ(f(offers, "Nummer").asInteger(), 42);
    EXPECT_FALSE(offers.filtered());
    offers.cancel();
}

TEST_F(ReglerVarer, AnotherUsersChangeOfTheItemRefusesNoWithdrawal)
{
    start();
    addItem(QStringLiteral("S-1"), 10, 1);
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("S-1")));
    Table other(*engine);
    other.tableName = QStringLiteral("Varer");
    other.databaseName = items().databaseName;
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.edit());
    // Changes SistUt, which the withdrawal writes as well, and a text it does not write, both
    // after the register had read the item.
    other.fieldByName(QStringLiteral("SistUt"))->setAsDateTime(today().addDays(-1));
    other.fieldByName(QStringLiteral("Tekst"))->setAsString(QStringLiteral("endret"));
    ASSERT_TRUE(other.post());

    // The withdrawal goes through: 10 - 2 = 8, and SistUt moves from yesterday to today. The text
    // of the other user is kept and now shows in the register.
    EXPECT_TRUE(module->TrekkFraLager(2));
    EXPECT_EQ(items().state(), Table::State::Browse);
    EXPECT_EQ(stockInDatabase(QStringLiteral("S-1")), 8);
    EXPECT_EQ(f(items(), "SistUt").asDateTime(), today());
    EXPECT_EQ(f(items(), "Tekst").asString(), QStringLiteral("endret")) << "the record comes back as it is now";
}

TEST_F(ReglerFirma, ShopSaleDefaultsAndSum)
{
    start();
    // Set before the insert, which fills INITIALER from the user name: the first four letters in
    // capitals, karianne to KARI.
    SetCurrentUser(QStringLiteral("karianne"));
    Table& shop = t("ButikkTable");
    ASSERT_TRUE(InsertRecord(shop));
    EXPECT_EQ(f(shop, "Transnr").asInteger(), 0);
    EXPECT_EQ(f(shop, "Antall").asFloat(), 1);
    EXPECT_EQ(f(shop, "INITIALER").asString(), QStringLiteral("KARI"));
    // Compares the date part alone, so the field may carry a time of day.
    EXPECT_EQ(f(shop, "Dato").asDateTime().date(), QDate::currentDate());
    f(shop, "Pris").setAsFloat(19.5);
    f(shop, "Antall").setAsFloat(2);
    // The sum is worked out at the post, from the typed values and not from the default quantity
    // 1: 19.5 * 2 = 39.
    ASSERT_TRUE(PostRecord(shop));
    EXPECT_EQ(f(shop, "Sum").asFloat(), 39);
}

} // namespace
