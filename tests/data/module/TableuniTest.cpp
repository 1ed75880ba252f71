/*
 * Exercises the table operations on the embedded engine: the error window, opening and closing,
 * filters, editing, deleting, indexes and function keys. The fixture writes a settings file,
 * points the process-wide engine at a temporary alias and makes one closed table. A test then
 * calls free functions on that table and reads back its state, the texts of a window or the lines
 * of the log. Windows are modal, so the answer has to be queued before the call that opens one.
 * Engine and key slots outlive a test, which is why the teardown resets them.
 */
#include "EngineFixture.h"
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/IniStore.h"
#include "app/Program.h"
#include "app/core/cp1252.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Shell.h"
#include "app/textfil.h"
#include "data/Dbdialog.h"
#include "data/datafile.h"
#include "data/tabell/ErrorForm.h"
#include "data/tabell/Tableuni.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QStatusBar>

namespace {


// Varenr is text, so sorting and filters compare it as strings. The tests stay below ten records,
// where "1" to "9" sort the same way as the numbers do.
TableDef stockDef()
{
    TableDef t;
    t.tableName = QStringLiteral("Lager");
    t.componentName = QStringLiteral("LagerTable");
    t.orderFields = {QStringLiteral("Varenr")};
    t.fields = {TestField(QStringLiteral("Varenr"), FieldType::String, 10),
                TestField(QStringLiteral("Navn"), FieldType::String, 30),
                TestField(QStringLiteral("Antall"), FieldType::Float),
                TestField(QStringLiteral("Enhet"), FieldType::String, 5)};
    // Enhet is the required field: fill() always sets it, and a test that wants a failing save
    // leaves it out.
    t.fields[3].required = true;
    // Navn has no index here, which lets an index test see one being created.
    t.indexes = {IndexDef{QStringLiteral("Varenr"), {QStringLiteral("Varenr")}}};
    return t;
}

// What the error window showed.
struct ErrorSeen {
    // "reason" has a default so that cases without one can leave it out. It stays null when the
    // window hides its reason line.
    QString title, label1, label2, panel0, panel1, panel2, reason = {};
};

// Table operations on the embedded engine, with logging on and the
// process-wide engine pointed at a temporary alias "Testbase".
class TableuniFixture : public FrameFixture {
protected:
    // The order matters: the settings file before the startup that reads it, a fresh engine before
    // its alias file is set, and the alias before any table that names it is opened.
    void SetUp() override
    {
        FrameFixture::SetUp();
        writeFile(dataRoot() + QStringLiteral("etc/SKARVONA.INI"), "[STANDARD]\r\nLogToFile=1\r\n");
        EnvironmentStartup({});
        ResetDefaultEngine();
        DefaultEngine().aliasFile = tempPath(QStringLiteral("ALIASER.INI"));
        QString err;
        ASSERT_TRUE(DefaultEngine().setActive(true, &err)) << err.toStdString();
        ASSERT_TRUE(DefaultEngine().backend()->addAlias(QStringLiteral("Testbase"), tempPath(QStringLiteral("data")),
                                                        &err))
            << err.toStdString();
        table = newTable();
    }
    // Tables and module refer to the default engine, so they go before it is reset. Resetting the
    // key slots also drops lambdas that refer to local variables of the finished test.
    void TearDown() override
    {
        others.clear();
        table.reset();
        module.reset();
        ResetAliasdialog();
        ResetTableKeys();
        ResetDefaultEngine();
        FrameFixture::TearDown();
    }
    // The table is returned closed. All tables made here point at the same "def", so a change to
    // it would show in each of them.
    std::unique_ptr<Table> newTable()
    {
        auto t = std::make_unique<Table>(DefaultEngine());
        t->databaseName = QStringLiteral("Testbase");
        t->tableName = def.tableName;
        t->definition = &def;
        return t;
    }
    // The free functions get no module as an argument; creating one is enough for them to act on
    // its flags, as the tests of StopOpening and OpeningAll show.
    void withModule()
    {
        module = std::make_unique<TDataFiler>(DefaultEngine());
    }
    // Records "1".."n" with the names "Vare 1".."Vare n".
    void fill(int n)
    {
        // The table may be open already: one filter test calls OpenTable() before this. It is left
        // open on the first record in its current order.
        ASSERT_TRUE(table->open());
        for (int i = 1; i <= n; ++i) {
            ASSERT_TRUE(table->append());
            table->fieldByName(QStringLiteral("Varenr"))->setAsString(QString::number(i));
            table->fieldByName(QStringLiteral("Navn"))->setAsString(QStringLiteral("Vare %1").arg(i));
            table->fieldByName(QStringLiteral("Enhet"))->setAsString(QStringLiteral("stk"));
            ASSERT_TRUE(table->post()) << table->lastError().toStdString();
        }
        table->first();
    }
    // Walks the table as it stands, so an active filter and index decide which values come and in
    // what order. The cursor ends up past the last record.
    QStringList column(const QString& name)
    {
        QStringList out;
        table->first();
        while (!table->eof()) {
            out << table->fieldByName(name)->asString();
            table->next();
        }
        return out;
    }
    // Log messages without their time stamps.
    QStringList logged(const QString& prefix) const
    {
        // No log file gives an empty list, the same as a log without matching lines.
        QFile f(Log().fileName);
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        // The first two words of a line are the time stamp: "date time FEIL NR.0: x" becomes "FEIL
        // NR.0: x". Decoding as cp1252 keeps letters such as "å" comparable, and the empty piece
        // after the last line break is dropped.
        for (const QString& line : cp1252::decode(f.readAll()).split(QStringLiteral("\r\n")))
            if (const QString m = line.section(QLatin1Char(' '), 2); !line.isEmpty() && m.startsWith(prefix))
                out << m;
        return out;
    }
    // Queues "O&k" on the next error window and keeps what it showed.
    std::shared_ptr<ErrorSeen> expectError(ModalInspector also = {})
    {
        // Shared with the lambda, which fills it in only when the window opens. Read before that,
        // all its texts are null.
        auto seen = std::make_shared<ErrorSeen>();
        // isVisibleTo() asks whether the reason line would show together with its form, so the
        // answer does not depend on the form being on screen.
        AnswerModal(QStringLiteral("Ok"), [seen, also](QWidget* w) {
            auto* f = qobject_cast<TErrorForm*>(w);
            ASSERT_NE(f, nullptr) << w->metaObject()->className();
            *seen = {f->windowTitle(), f->Label1->text(), f->Label2->text(),
                     f->Panel0->text(), f->Panel1->text(), f->Panel2->text(),
                     f->Label3->isVisibleTo(f) ? f->Label3->text() : QString()};
            if (also)
                also(w);
        });
        return seen;
    }

    // Declared before the tables, and so destroyed after them, because they keep a pointer to it.
    TableDef def = stockDef();
    std::unique_ptr<Table> table;
    std::vector<std::unique_ptr<Table>> others;
    std::unique_ptr<TDataFiler> module;
};

// ---- the error window -------------------------------------------------------

class TableuniErrorTest : public TableuniFixture {};

TEST_F(TableuniErrorTest, WindowAndLogLinesForPlainAndDatabaseNumbers)
{
    struct Case {
        int number;
        QString text1, text2;
        ErrorSeen shown;
        QString log1, log2;
        QString reason = {};
    };
    // 4098, 4100 and 4101 have a text of their own: it takes Label1, text1 moves to Label2 and
    // text2 to Panel2. Other numbers, 4102 among them, show text1 and text2 as given. The first
    // log line carries the panels and the second the texts, so 4101 gives "FlashFiler " and then
    // "Tindravik ". A line break within a reason becomes a space in both window and log.
    const std::vector<Case> cases = {
        {0, "Kan ikke lagre denne posten", "VAREUTAK",
         {"FEIL", "Kan ikke lagre denne posten", "VAREUTAK", "", "0", ""},
         "FEIL NR.0:  ", "FEIL NR.0: Kan ikke lagre denne posten VAREUTAK"},
        {4101, "Tindravik", "",
         {"FEIL", "Databasen finnes ikke", "Tindravik", "FlashFiler", "4101", ""},
         "FEIL NR.4101: FlashFiler ", "FEIL NR.4101: Tindravik "},
        {4098, "TCP/IP", "db@vert",
         {"FEIL", "Finner ikke server", "TCP/IP", "FlashFiler", "4098", "db@vert"},
         "FEIL NR.4098: FlashFiler db@vert", "FEIL NR.4098: TCP/IP db@vert"},
        {4102, "Annet", "X", {"FEIL", "Annet", "X", "", "4102", ""}, "FEIL NR.4102:  ", "FEIL NR.4102: Annet X"},
        // The engine's reason: a line of its own, and with the texts in the log.
        {0, "Kan ikke lagre denne posten", "VAREUTAK",
         {"FEIL", "Kan ikke lagre denne posten", "VAREUTAK", "", "0", "", "database or disk is full"},
         "FEIL NR.0:  ", "FEIL NR.0: Kan ikke lagre denne posten VAREUTAK - database or disk is full",
         "database or disk is full"},
        {4100, "Lager", "Alias:Testbase",
         {"FEIL", "Kan ikke åpne tabell", "Lager", "FlashFiler", "4100", "Alias:Testbase", "Mistet forbindelsen: x"},
         "FEIL NR.4100: FlashFiler Alias:Testbase", "FEIL NR.4100: Lager Alias:Testbase - Mistet forbindelsen: x",
         "Mistet forbindelsen:\nx"},
    };
    for (const Case& c : cases) {
        // Without this the list compared below would also hold the two lines of each earlier case.
        ClearLog();
        auto seen = expectError();
        TableError(c.number, c.text1, c.text2, c.reason);
        EXPECT_EQ(seen->title, c.shown.title) << c.number;
        EXPECT_EQ(seen->label1, c.shown.label1) << c.number;
        EXPECT_EQ(seen->label2, c.shown.label2) << c.number;
        EXPECT_EQ(seen->panel0, c.shown.panel0) << c.number;
        EXPECT_EQ(seen->panel1, c.shown.panel1) << c.number;
        EXPECT_EQ(seen->panel2, c.shown.panel2) << c.number;
        EXPECT_EQ(seen->reason, c.shown.reason) << c.number;
        EXPECT_EQ(logged(QStringLiteral("FEIL NR.")), (QStringList{c.log1, c.log2})) << c.number;
    }
}

TEST_F(TableuniErrorTest, WindowLayoutAndMenu)
{
    // The form is never shown; what is checked here is already set by its constructor.
    TErrorForm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("FEIL"));
    // CustomizeWindowHint turns off the default title bar buttons, so the three must be absent
    // from the flags as well.
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(f.Label1->font().bold());
    EXPECT_EQ(f.Label1->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(f.Label1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(f.Label2->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(f.Panel0->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(f.Panel1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The "&" makes k the shortcut letter. Queued answers name this button plainly as "Ok".
    EXPECT_EQ(f.OkKnapp->text(), QStringLiteral("O&k"));
    EXPECT_EQ(f.Handling->title(), QStringLiteral("&Handling"));
    QStringList items;
    for (QAction* a : f.Handling->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{"Avslutt program", "Avbryt program", "-", "Vis loggfil"}));
}

// AvsluttProgram asks for an orderly end and leaves the exit code as it was, while AvbrytProgram
// halts and sets it to 0. Both stop further opening.
TEST_F(TableuniErrorTest, BothWaysOutStopOpeningAndEndTheRun)
{
    withModule();
    for (const bool at_once : {false, true}) {
        // The pass before has set this flag and the program state, so both are put back for the
        // second way out.
        module->StopOpening = false;
        ResetProgram();
        // A code other than 0, so that keeping it and clearing it can be told apart.
        Program().exitCode = 7;
        bool shown = false;
        // No button is pressed here: the menu action itself has to close the window, which is
        // checked while the callback still runs.
        CloseModal([&shown, at_once](QWidget* w) {
            auto* f = qobject_cast<TErrorForm*>(w);
            ASSERT_NE(f, nullptr);
            shown = true;
            (at_once ? f->AvbrytProgram : f->AvsluttProgram)->trigger();
            EXPECT_FALSE(f->isVisible());
        });
        TableError(0, QStringLiteral("x"), QStringLiteral("y"));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(module->StopOpening) << at_once;
        EXPECT_TRUE(Program().terminateRequested) << at_once;
        EXPECT_EQ(Program().exitCode, at_once ? 0 : 7);
        EXPECT_EQ(Program().halted, at_once);
    }
    // Nothing opens any more.
    EXPECT_FALSE(OpenTable(*table));
    // StopOpening is still set from the last pass, so OpenTable() refuses without a window; none
    // is queued.
    EXPECT_FALSE(table->isOpen());
}

TEST_F(TableuniErrorTest, ShowLogOpensTheLogFile)
{
    QStringList opened;
    // Takes the place of the real launcher, so no program is started, and reports success.
    SetShellLauncher([&](const QString& file, const QString&, const QString&) {
        opened << file;
        return true;
    });
    TErrorForm f;
    f.VisLoggfil->trigger();
    EXPECT_EQ(opened, QStringList{Log().fileName});
    // Rules out that the comparison above held only because both names were empty.
    EXPECT_FALSE(Log().fileName.isEmpty());
}

TEST_F(TableuniErrorTest, NothingWhileAllTablesOpen)
{
    withModule();
    // While all tables are being opened, TableError() shows no window and writes none of its
    // numbered lines. OpenTable() logs such failures in its own way, tested further down.
    module->OpeningAll = true;
    TableError(4100, QStringLiteral("Lager"), QStringLiteral("Alias:Testbase"));
    EXPECT_EQ(logged(QStringLiteral("FEIL NR.")), QStringList());
}

// ---- open and close -----------------------------------------------------------

class TableuniOpenTest : public TableuniFixture {};

TEST_F(TableuniOpenTest, OpenAndCloseAreLogged)
{
    ASSERT_TRUE(OpenTable(*table));
    EXPECT_TRUE(OpenTable(*table)); // an open table is closed and opened again
    CloseTable(*table);
    CloseTable(*table); // closed: nothing
    const QString user = CurrentUser();
    // Two opens and two closes: the second OpenTable() first closes the open table, and the second
    // CloseTable() adds nothing.
    EXPECT_EQ(logged(QStringLiteral("DB: ")),
              (QStringList{"DB: Testbase:Lager åpnes av " + user, "DB: Testbase:Lager lukkes av " + user,
                           "DB: Testbase:Lager åpnes av " + user, "DB: Testbase:Lager lukkes av " + user}));
}

TEST_F(TableuniOpenTest, NoDatabaseNameFallsBackToTindravikWhichIsNoAlias)
{
    // OpenTable() writes the name it falls back to into the table itself, so the name stays there
    // even though the opening fails.
    table->databaseName.clear();
    auto seen = expectError();
    EXPECT_FALSE(OpenTable(*table));
    EXPECT_EQ(table->databaseName, QStringLiteral("Tindravik"));
    EXPECT_EQ(seen->label1, QStringLiteral("Databasen finnes ikke"));
    EXPECT_EQ(seen->label2, QStringLiteral("Tindravik"));
    EXPECT_EQ(seen->panel1, QStringLiteral("4101"));
    EXPECT_EQ(logged(QStringLiteral("FEIL NR.")),
              (QStringList{"FEIL NR.4101: FlashFiler ", "FEIL NR.4101: Tindravik "}));
}

TEST_F(TableuniOpenTest, NetAliasIsTheDefaultDatabase)
{
    // This setting goes before the built-in fallback name, and it too is written into the table.
    WriteIniString(ini::NetAlias, QStringLiteral("Testbase"));
    table->databaseName.clear();
    EXPECT_TRUE(OpenTable(*table));
    EXPECT_EQ(table->databaseName, QStringLiteral("Testbase"));
}

TEST_F(TableuniOpenTest, TableThatCannotOpenOnAKnownAlias)
{
    // The alias exists, so the failure concerns the table itself: Panel2 names the alias, and the
    // reason line carries the engine's own words.
    table->definition = nullptr;
    table->tableName = QStringLiteral("Ukjent");
    auto seen = expectError();
    EXPECT_FALSE(OpenTable(*table));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke åpne tabell"));
    EXPECT_EQ(seen->label2, QStringLiteral("Ukjent"));
    EXPECT_EQ(seen->panel0, QStringLiteral("FlashFiler"));
    EXPECT_EQ(seen->panel2, QStringLiteral("Alias:Testbase"));
    EXPECT_EQ(seen->reason, QStringLiteral("Tabellen er ikke definert: Ukjent"));
}

TEST_F(TableuniOpenTest, ADatabaseFileThatIsNoDatabaseSaysSo)
{
    // This is the file the embedded engine keeps for the alias. It has to be spoilt before the
    // table is first opened. "not a database" is SQLite's wording.
    writeFile(tempPath(QStringLiteral("data/tabeller.sqlite")), QByteArray(4096, 'x'));
    auto seen = expectError();
    EXPECT_FALSE(OpenTable(*table));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke åpne tabell"));
    EXPECT_TRUE(seen->reason.contains(QStringLiteral("not a database"))) << seen->reason.toStdString();
    // Both numbered lines start with this prefix, but only the second one carries the reason.
    EXPECT_EQ(logged(QStringLiteral("FEIL NR.4100")).filter(QStringLiteral("not a database")).size(), 1);
}

TEST_F(TableuniOpenTest, FailuresWhileAllTablesOpenGoToTheLogOnly)
{
    withModule();
    // The prefix "FEIL" would also match the numbered lines, so the one-line list proves that
    // those were not written.
    module->OpeningAll = true;
    table->databaseName = QStringLiteral("Borte");
    EXPECT_FALSE(OpenTable(*table));
    // The engine's reason goes with the line.
    EXPECT_EQ(logged(QStringLiteral("FEIL")),
              QStringList{"FEIL UNDER ÅPNING AV TABELL! DB: Borte:Lager (Databasen finnes ikke: Borte)"});
}

TEST_F(TableuniOpenTest, ModesSetTheFlagsAndModeThreeToggles)
{
    // Mode 0 opens read-only, 1 shared for writing and 2 exclusively. Each pass starts from the
    // table as the previous mode left it.
    for (int mode : {0, 1, 2}) {
        ASSERT_TRUE(OpenTableMode(*table, mode)) << mode;
        EXPECT_TRUE(table->isOpen());
        EXPECT_EQ(table->readOnly, mode == 0) << mode;
        EXPECT_EQ(table->exclusive, mode == 2) << mode;
    }
    // Mode 2 has left the table open, so the first toggle closes it and the second opens it again.
    EXPECT_TRUE(OpenTableMode(*table, 3));
    EXPECT_FALSE(table->isOpen());
    EXPECT_TRUE(OpenTableMode(*table, 3));
    EXPECT_TRUE(table->isOpen());
}

TEST_F(TableuniOpenTest, ExclusiveModeRefusedWhileAnotherHoldsTheTable)
{
    // Held in "others" so that the second table stays open until the teardown; its shared use is
    // what blocks mode 2.
    others.push_back(newTable());
    ASSERT_TRUE(others.back()->open());
    auto seen = expectError();
    EXPECT_FALSE(OpenTableMode(*table, 2));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke åpne tabellen i eksklusiv modus"));
    EXPECT_EQ(seen->label2, QStringLiteral("Lager"));
}

// A change being edited survives every way a table gets closed.
TEST_F(TableuniOpenTest, ClosingSavesTheRecordBeingEdited)
{
    // Some of these leave the table closed and others open it again, which is why the loop opens
    // it only when needed.
    const std::vector<std::pair<const char*, std::function<void(Table&)>>> closers = {
        {"CloseTable", [](Table& t) { CloseTable(t); }},
        {"ReopenTable", [](Table& t) { ReopenTable(t); }},
        {"OpenTableMode 1", [](Table& t) { OpenTableMode(t, 1); }},
        {"F11", [](Table& t) { TableKeyDown(t, Qt::Key_F11, Qt::NoModifier); }},
        {"OpenTable", [](Table& t) { OpenTable(t); }},
    };
    fill(1);
    int n = 0;
    for (const auto& [name, close] : closers) {
        if (!table->isOpen()) {
            ASSERT_TRUE(table->open());
        }
        table->first();
        ASSERT_TRUE(EditRecord(*table));
        // A new text for each way of closing, so that a save made by the one before cannot pass
        // for this one.
        const QString text = QStringLiteral("Endret %1").arg(++n);
        table->fieldByName(QStringLiteral("Navn"))->setAsString(text);
        close(*table);
        // A second table reads what has been stored, not the edit buffer of the first.
        auto again = newTable();
        ASSERT_TRUE(again->open());
        EXPECT_EQ(again->fieldByName(QStringLiteral("Navn"))->asString(), text) << name;
    }
}

TEST_F(TableuniOpenTest, AFailedSaveKeepsTheTableOpenWithTheChange)
{
    fill(1);
    table->beforePost = [](Table&) { return false; }; // a rule that refuses silently
    ASSERT_TRUE(EditRecord(*table));
    table->fieldByName(QStringLiteral("Navn"))->setAsString(QStringLiteral("Ny"));
    CloseTable(*table);
    // CloseTable() reports nothing back, so the refusal shows only in the table: still open, still
    // in edit, with the new text in place.
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(table->state(), Table::State::Edit);
    EXPECT_EQ(table->fieldByName(QStringLiteral("Navn"))->asString(), QStringLiteral("Ny"));
    // With the save refused the table cannot be closed, so the lock fails before its message
    // appears; no answer is queued for one.
    EXPECT_FALSE(LockTableUntilOk(*table));
    EXPECT_TRUE(table->isOpen());
}

TEST_F(TableuniOpenTest, LockUntilOkClosesTillTheMessageIsAnswered)
{
    ASSERT_TRUE(OpenTable(*table));
    bool closedMeanwhile = false;
    // The lambda runs while the message is up, the only moment at which the table can be seen
    // closed.
    auto seen = AnswerModal(QStringLiteral("Ok"), [&](QWidget*) { closedMeanwhile = !table->isOpen(); });
    EXPECT_TRUE(LockTableUntilOk(*table));
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.contains(QStringLiteral("Tabellen er stengt til du trykker Ok")));
    EXPECT_TRUE(closedMeanwhile);
    EXPECT_TRUE(table->isOpen());
}

TEST_F(TableuniOpenTest, ChooseDatabaseMovesTheTableToTheLastChosenAlias)
{
    QString err;
    ASSERT_TRUE(DefaultEngine().backend()->addAlias(QStringLiteral("Annen"), tempPath(QStringLiteral("annen")), &err));
    withModule();
    fill(2);
    SetIndex(*table, QStringLiteral("Varenr"));
    // Asserted so that the empty index name at the end proves that the move cleared it.
    ASSERT_EQ(table->indexName(), QStringLiteral("Varenr"));

    // Cancelling leaves the table on its old alias.
    AnswerModal(QStringLiteral("Avbryt"));
    EXPECT_FALSE(ChooseTableDatabase(*table));
    EXPECT_EQ(table->databaseName, QStringLiteral("Testbase"));

    // The chosen alias is taken from this setting, not from the window's answer. The table is then
    // opened there, empty, because the two records stay behind in "Testbase".
    WriteIniString(ini::NetAlias, QStringLiteral("Annen"));
    AnswerModal(QStringLiteral("Endre valgt tabell"));
    EXPECT_TRUE(ChooseTableDatabase(*table));
    EXPECT_EQ(table->databaseName, QStringLiteral("Annen"));
    EXPECT_TRUE(table->isOpen());
    EXPECT_TRUE(table->isEmpty());
    EXPECT_EQ(table->indexName(), QString());
}

// ---- filters ------------------------------------------------------------------

class TableuniFilterTest : public TableuniFixture {};

TEST_F(TableuniFilterTest, EmptyUnfilteredTableAndEmptyFilterChangeNothing)
{
    ASSERT_TRUE(OpenTable(*table));
    // False means that no filter was set: an empty table without a filter has nothing to filter,
    // and its filter text stays as it was.
    EXPECT_FALSE(SetTableFilter(*table, QStringLiteral("Varenr='1'")));
    EXPECT_EQ(table->filterText(), QString());
    EXPECT_FALSE(table->filtered());
    fill(3);
    ASSERT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr>'1'")));
    EXPECT_FALSE(SetTableFilter(*table, QString())); // never removes a filter
    EXPECT_TRUE(table->filtered());
    EXPECT_EQ(table->filterText(), QStringLiteral("Varenr>'1'"));
}

TEST_F(TableuniFilterTest, OpensAClosedTableAndFilters)
{
    fill(3);
    // The function has to open the table itself before it can filter.
    table->close();
    EXPECT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr>='2'")));
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(column(QStringLiteral("Varenr")), (QStringList{"2", "3"}));
    // A filtered table with an empty view still takes a new filter.
    EXPECT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr='9'")));
    // The view is empty but a filter is on, so the refusal for an empty table does not apply and
    // the next filter can bring record 1 back.
    EXPECT_TRUE(table->isEmpty());
    EXPECT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr='1'")));
    EXPECT_EQ(column(QStringLiteral("Varenr")), QStringList{"1"});
}

TEST_F(TableuniFilterTest, SameFilterInForceLeavesTheCursorAlone)
{
    fill(3);
    ASSERT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr>='1'")));
    // The cursor is moved off the first record, because setting the filter anew could send it back
    // there unnoticed.
    table->first();
    table->next();
    ASSERT_EQ(table->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("2"));
    EXPECT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr>='1'")));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("2"));
}

TEST_F(TableuniFilterTest, BadFilterShowsTheErrorAndKeepsTheOldOne)
{
    fill(3);
    ASSERT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr='2'")));
    auto seen = expectError();
    // "Finnes" is no field of the table, so the engine turns the expression down and the earlier
    // filter must still hold.
    EXPECT_FALSE(SetTableFilter(*table, QStringLiteral("Finnes=1")));
    EXPECT_EQ(seen->label1, QStringLiteral("Ingenting å filtrere"));
    EXPECT_EQ(seen->label2, QStringLiteral("Lager"));
    EXPECT_TRUE(table->filtered());
    EXPECT_EQ(table->filterText(), QStringLiteral("Varenr='2'"));
    EXPECT_EQ(column(QStringLiteral("Varenr")), QStringList{"2"});
    // No override cursor may be left on the application after the failure.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---- records --------------------------------------------------------------------

class TableuniRecordTest : public TableuniFixture {};

TEST_F(TableuniRecordTest, PostOnBrowseSavesNothing)
{
    fill(1);
    int saves = 0;
    // The comma expression counts the call and then returns true, which lets the save go on.
    table->beforePost = [&](Table&) { return ++saves, true; };
    EXPECT_TRUE(PostRecord(*table));
    EXPECT_EQ(saves, 0);
    ASSERT_TRUE(EditRecord(*table));
    // Asking to edit twice is no error, and the record remains in the same edit.
    EXPECT_TRUE(EditRecord(*table)); // already editing
    EXPECT_TRUE(PostRecord(*table));
    EXPECT_EQ(saves, 1);
}

TEST_F(TableuniRecordTest, SaveFailureShowsTheWindowButARuleStopsSilently)
{
    ASSERT_TRUE(OpenTable(*table));
    // The new record has no Enhet yet, so the engine itself refuses the post and the window is
    // shown.
    ASSERT_TRUE(InsertRecord(*table));
    auto seen = expectError(); // Enhet is required
    EXPECT_FALSE(PostRecord(*table));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke lagre denne posten"));
    EXPECT_EQ(seen->label2, QStringLiteral("Lager"));
    table->fieldByName(QStringLiteral("Enhet"))->setAsString(QStringLiteral("stk"));
    // With Enhet filled in, only this rule can stop the save. It is expected to have told the user
    // itself, so no second window follows.
    table->beforePost = [](Table&) { return false; };
    EXPECT_FALSE(PostRecord(*table)); // no window queued: none may show
    // The unsaved record is kept, so the entry can be corrected and saved later.
    EXPECT_EQ(table->state(), Table::State::Insert);
}

TEST_F(TableuniRecordTest, InsertOpensTheTableAndRefusesReadOnly)
{
    // The table is still closed here; InsertRecord() opens it first.
    EXPECT_TRUE(InsertRecord(*table));
    EXPECT_EQ(table->state(), Table::State::Insert);
    EXPECT_TRUE(InsertRecord(*table)); // already inserting
    // Drops the unfinished record so that nothing is pending when the table is closed.
    table->cancel();
    table->close();
    // Set while the table is closed, as the tests do each time, so that it holds from the next
    // opening. InsertRecord() opens the table and only then refuses, leaving it open for browsing.
    table->readOnly = true;
    auto seen = expectError();
    EXPECT_FALSE(InsertRecord(*table));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke sette inn ny post i skrivebeskyttet tabell"));
    EXPECT_EQ(seen->label2, QStringLiteral("Lager"));
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(table->state(), Table::State::Browse);
}

TEST_F(TableuniRecordTest, EditOfAReadOnlyTableFails)
{
    // The record has to be written before the table becomes read-only.
    fill(1);
    table->close();
    table->readOnly = true;
    ASSERT_TRUE(OpenTable(*table));
    auto seen = expectError();
    EXPECT_FALSE(EditRecord(*table));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke redigere denne posten"));
}

TEST_F(TableuniRecordTest, FirstAndNextOpenTheTable)
{
    fill(2);
    table->close();
    // Opening puts the cursor on record 1 and the step then moves it, so the result is record 2.
    EXPECT_TRUE(NextRecord(*table));
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(table->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("2"));
    table->close();
    EXPECT_TRUE(FirstRecord(*table));
    EXPECT_EQ(table->fieldByName(QStringLiteral("Varenr"))->asString(), QStringLiteral("1"));
}

TEST_F(TableuniRecordTest, AskSaveChangesSavesOnYesAndCancelsOnNo)
{
    fill(1);
    // "No" goes first, while the stored name is still "Vare 1". In the other order the cancelled
    // edit would fall back to "Ja".
    for (const bool yes : {false, true}) {
        ASSERT_TRUE(EditRecord(*table));
        table->fieldByName(QStringLiteral("Navn"))->setAsString(yes ? QStringLiteral("Ja") : QStringLiteral("Nei"));
        auto seen = AnswerModal(yes ? QStringLiteral("Ja") : QStringLiteral("Nei"));
        AskSaveChanges(*table);
        EXPECT_TRUE(seen->texts.contains(QStringLiteral("Data er endret, vil du lagre endringer")));
        EXPECT_EQ(table->state(), Table::State::Browse);
        EXPECT_EQ(table->fieldByName(QStringLiteral("Navn"))->asString(), yes ? QStringLiteral("Ja") : QStringLiteral("Vare 1"));
    }
    // No answer is queued for this call, so a question would turn up as an unexpected window.
    AskSaveChanges(*table); // browsing: no question
}

// Only the exact word "Nei" switches saving off; "nei" in small letters does not.
TEST_F(TableuniRecordTest, SaveNewRecordsOnlyNoIsFalse)
{
    for (const auto& [value, expected] : std::vector<std::pair<QString, bool>>{
             {"Nei", false}, {"nei", true}, {"Ja", true}, {"", true}}) {
        WriteIniString(ini::LagreNyPost, value);
        EXPECT_EQ(SaveNewRecords(), expected) << value.toStdString();
    }
}

// ---- deleting and emptying ------------------------------------------------------

class TableuniDeleteTest : public TableuniFixture {};

TEST_F(TableuniDeleteTest, TheTwoSensesOfBekreftSlett)
{
    // Two functions read one setting with opposite defaults. ConfirmDelete() asks unless the value
    // is exactly "Nei"; DeleteRecord() asks only when it is exactly "Ja". So "ja" makes the first
    // ask and the second delete at once.
    struct Case {
        const char* value; // nullptr: no key
        bool confirmAsks, deleteAsks;
    };
    // The case without a key must come first, because a value written by a later case stays in the
    // settings.
    const std::vector<Case> cases = {
        {nullptr, true, false}, {"Ja", true, true}, {"Nei", false, false}, {"ja", true, false}, {"", true, false}};
    // One record per case, since each pass ends by deleting one.
    fill(int(cases.size()));
    for (const Case& c : cases) {
        const QString name = c.value ? QString::fromLatin1(c.value) : QStringLiteral("<none>");
        if (c.value)
            WriteIniString(ini::BekreftSlett, QString::fromLatin1(c.value));
        if (c.confirmAsks) {
            auto seen = AnswerModal(QStringLiteral("Avbryt"));
            EXPECT_FALSE(ConfirmDelete()) << name.toStdString();
            EXPECT_TRUE(seen->texts.contains(QStringLiteral("slette denne posten ?")));
        } else {
            EXPECT_TRUE(ConfirmDelete()) << name.toStdString();
        }
        const qint64 before = table->recordCount();
        if (c.deleteAsks) {
            // Where a question comes, it is first answered with no, which must keep the record,
            // and then with yes for the call after the block.
            AnswerModal(QStringLiteral("Avbryt"));
            DeleteRecord(*table);
            EXPECT_EQ(table->recordCount(), before) << name.toStdString();
            AnswerModal(QStringLiteral("Ok"));
        }
        DeleteRecord(*table);
        EXPECT_EQ(table->recordCount(), before - 1) << name.toStdString();
        // Catches a window that opened with no answer queued, which is how "does not ask" gets
        // tested.
        EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << name.toStdString();
    }
}

TEST_F(TableuniDeleteTest, DeleteFailureShowsTheWindow)
{
    fill(1);
    table->close();
    table->readOnly = true;
    ASSERT_TRUE(OpenTable(*table));
    // Turns the question off, so the next window can only be the error.
    WriteIniString(ini::BekreftSlett, QStringLiteral("Nei"));
    auto seen = expectError();
    DeleteRecord(*table);
    EXPECT_EQ(seen->label1, QStringLiteral("Feil under sletting av post i tabellen"));
    EXPECT_EQ(table->recordCount(), 1);
}

TEST_F(TableuniDeleteTest, EmptyWholeTableOnlyAfterConfirmation)
{
    fill(5);
    // Two of the five records are left in view, and recordCount() counts those two.
    ASSERT_TRUE(SetTableFilter(*table, QStringLiteral("Varenr<='2'")));
    int asked = 0;
    // Counts calls per record. Emptying must not run this hook, yet must leave it in place on the
    // table.
    table->beforeDelete = [&](Table&) { return ++asked, true; };

    AnswerModal(QStringLiteral("Avbryt operasjonen"));
    EmptyWholeTable(*table);
    EXPECT_EQ(table->recordCount(), 2);

    AnswerModal(QStringLiteral("Ok, tøm hele tabellen"));
    EmptyWholeTable(*table);
    EXPECT_TRUE(table->isOpen());
    EXPECT_TRUE(table->filtered()); // the filter comes back with the table
    EXPECT_EQ(asked, 0);           // no question per record
    EXPECT_TRUE(bool(table->beforeDelete));
    // A second table without the filter sees what is really stored.
    auto all = newTable();
    ASSERT_TRUE(all->open());
    EXPECT_EQ(all->recordCount(), 0); // also the records outside the filter
}

TEST_F(TableuniDeleteTest, EmptyingFailureIsShownAndTheTableReopened)
{
    fill(2);
    table->close();
    table->readOnly = true;
    ASSERT_TRUE(OpenTable(*table));
    // The answers are queued in the order of the windows: first the question, then the error.
    AnswerModal(QStringLiteral("Ok, tøm hele tabellen"));
    auto seen = expectError();
    EmptyWholeTable(*table);
    EXPECT_EQ(seen->label1, QStringLiteral("Feil under tømming av tabellen"));
    // The failed emptying must not leave the table closed, nor lose any of its records.
    EXPECT_TRUE(table->isOpen());
    EXPECT_EQ(table->recordCount(), 2);
}

// ---- indexes --------------------------------------------------------------------

class TableuniIndexTest : public TableuniFixture {};

TEST_F(TableuniIndexTest, SetIndexCreatesAMissingIndexAndEndsShared)
{
    fill(3);
    // Record 1 gets a name that sorts last, so that order by Navn (2, 3, 1) differs from order by
    // number.
    ASSERT_TRUE(table->first());
    table->edit();
    table->fieldByName(QStringLiteral("Navn"))->setAsString(QStringLiteral("Ø siste"));
    table->post();
    // Makes sure that the index is created by the call below and was not there before.
    EXPECT_FALSE(table->indexNames().contains(QStringLiteral("NAVN"), Qt::CaseInsensitive));
    SetIndex(*table, QStringLiteral("Navn"));
    EXPECT_TRUE(table->isOpen());
    // The table must not stay exclusive after the index is made; the second table opened at the
    // end proves it from outside.
    EXPECT_FALSE(table->exclusive);
    EXPECT_EQ(table->indexName(), QStringLiteral("Navn"));
    EXPECT_EQ(column(QStringLiteral("Varenr")), (QStringList{"2", "3", "1"}));
    // Another client may use it again at once.
    others.push_back(newTable());
    EXPECT_TRUE(others.back()->open());
}

TEST_F(TableuniIndexTest, IndexOnAnUnknownFieldShowsTheWindowAndStaysOpen)
{
    fill(1);
    auto seen = expectError();
    // The index name doubles as the field name when the index has to be made, hence "Pris" twice
    // in the message.
    SetIndex(*table, QStringLiteral("Pris"));
    EXPECT_EQ(seen->label1, QStringLiteral("Kan ikke lage index: Pris (felt:Pris)"));
    EXPECT_EQ(seen->label2, QStringLiteral("Lager"));
    EXPECT_TRUE(table->isOpen());
    EXPECT_FALSE(table->exclusive);
}

TEST_F(TableuniIndexTest, ClosedTableIsLeftAlone)
{
    // Both calls return without opening the table or showing a window.
    SetIndex(*table, QStringLiteral("Navn"));
    AddTableIndex(*table, QStringLiteral("Navn"), QStringLiteral("Navn"));
    EXPECT_FALSE(table->isOpen());
    EXPECT_EQ(table->indexName(), QString());
}

// ---- keys -----------------------------------------------------------------------

class TableuniKeyTest : public TableuniFixture {};

TEST_F(TableuniKeyTest, ExactModifierSets)
{
    fill(1);
    QStringList calls;
    // The slots are process-wide and these lambdas refer to the local list, so the teardown has to
    // clear them.
    TableKeys().printTable = [&](Table&, const QString& title) { calls << "print " + title; };
    TableKeys().writeHtmlPage = [&](Table& t) { calls << "html " + t.tableName; };
    TableKeys().showTableInfo = [&](Table& t) { calls << "info " + t.tableName; };
    const auto C = Qt::ControlModifier, S = Qt::ShiftModifier, A = Qt::AltModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        bool handled;
        QString call;
    };
    // A key acts only with exactly its own modifiers: Ctrl+P prints, but Ctrl+Shift+P does
    // nothing. Ctrl+F8 runs its slot and still returns false, so the key counts as not handled.
    const std::vector<Case> cases = {
        {Qt::Key_P, C, true, "print Lager"},  {Qt::Key_P, C | S, false, ""}, {Qt::Key_P, {}, false, ""},
        {Qt::Key_F8, C, false, "html Lager"}, {Qt::Key_F8, C | A, false, ""},
        {Qt::Key_F1, S, true, "info Lager"},  {Qt::Key_F1, S | C, false, ""}, {Qt::Key_F1, {}, false, ""},
        {Qt::Key_F2, S, false, ""},           {Qt::Key_F3, C, false, ""},     {Qt::Key_F4, A, false, ""},
        {Qt::Key_F11, S, false, ""},          {Qt::Key_A, {}, false, ""},
    };
    for (const Case& c : cases) {
        calls.clear();
        EXPECT_EQ(TableKeyDown(*table, c.key, c.mods), c.handled) << c.key << " " << c.mods.toInt();
        EXPECT_EQ(calls, c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.key << " " << c.mods.toInt();
        // Also shows that F2, F3, F4 and F11 with a modifier did not do what they do alone.
        EXPECT_EQ(table->state(), Table::State::Browse);
        EXPECT_TRUE(table->isOpen());
    }
}

TEST_F(TableuniKeyTest, FunctionKeysWorkTheRecordAndTheTable)
{
    fill(1);
    // Alone, F2 edits, F3 saves, F4 inserts, and F11 closes or opens the table.
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_F2, Qt::NoModifier));
    EXPECT_EQ(table->state(), Table::State::Edit);
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_F3, Qt::KeypadModifier)); // keypad is no held key
    EXPECT_EQ(table->state(), Table::State::Browse);
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_F4, Qt::NoModifier));
    EXPECT_EQ(table->state(), Table::State::Insert);
    // F11 saves a pending record before it closes. The new one lacks the required Enhet, so it
    // would be refused and the table would stay open.
    table->cancel();
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_F11, Qt::NoModifier));
    EXPECT_FALSE(table->isOpen());
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_F11, Qt::NoModifier));
    EXPECT_TRUE(table->isOpen());
}

TEST_F(TableuniKeyTest, EmptySlotsStillCountAsHandled)
{
    // No slot is set here. Ctrl+P and Shift+F1 are claimed all the same, while Ctrl+F8 stays
    // unhandled with or without a slot.
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_P, Qt::ControlModifier));
    EXPECT_TRUE(TableKeyDown(*table, Qt::Key_F1, Qt::ShiftModifier));
    EXPECT_FALSE(TableKeyDown(*table, Qt::Key_F8, Qt::ControlModifier));
}

TEST_F(TableuniKeyTest, EveryKeyRestartsTheIdleTimer)
{
    // The first setting turns automatic closing on and the second gives the idle time in seconds:
    // 5 becomes an interval of 5000 ms.
    WriteIniInteger(ini::DatabaseAutoLukk, 1);
    WriteIniInteger(ini::DatabaseAutoTimerSekund, 5);
    withModule();
    EXPECT_FALSE(module->FileTimer.isActive());
    // The key has no function of its own and returns false, yet it starts the timer.
    EXPECT_FALSE(TableKeyDown(*table, Qt::Key_A, Qt::NoModifier));
    EXPECT_TRUE(module->FileTimer.isActive());
    EXPECT_EQ(module->FileTimer.interval(), 5000);
}

TEST_F(TableuniKeyTest, CtrlF11OpensAllGroups)
{
    withModule();
    // One of the module's own tables, not the fixture's; the pointer is valid only as long as the
    // module lives.
    Table* varer = module->table(QStringLiteral("VareTable"));
    ASSERT_NE(varer, nullptr);
    // The group is marked for opening and its folder set to the test alias. Both are written after
    // the module was made, so they are read when the key is pressed.
    WriteIniInteger(ini::DatabaseGroup(QStringLiteral("Varer"), QStringLiteral("\u00c5pnes")), 1);
    WriteIniString(ini::DatabaseGroup(QStringLiteral("Varer"), QStringLiteral("Mappe")), QStringLiteral("Testbase"));
    // Like Ctrl+F8, the key does its work and still returns false.
    EXPECT_FALSE(TableKeyDown(*table, Qt::Key_F11, Qt::ControlModifier));
    EXPECT_TRUE(varer->isOpen());
}

} // namespace
