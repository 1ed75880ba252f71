/*
 * Exports tables as HTML pages through HtmlTabellside, TabellSomHtml and Ctrl+F8, and checks the
 * bytes that land on disk. The first two tests fill def, call table() to create, fill and rewind a
 * small table, export it and read the page back. The last two export the item register instead,
 * with a launcher callback that records what would have been opened. The tests' own table lives in
 * the fixture's engine, so TearDown destroys it before the base class takes the engine down.
 */
#include "EngineFixture.h"
#include "ModuleFixture.h"

#include "app/IniStore.h"
#include "app/keys/FolderKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Shell.h"
#include "data/tabell/Tableuni.h"
#include "export/ExportFile.h"
#include "export/htmldata.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path starts at this source file, not at the working folder. A file that can't be read gives
// a text such as "(no fixture Priser.htm)", so the comparison fails with the missing name in its
// message.
QByteArray Fixture(const QString& name)
{
    QFile f(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/export/html/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no fixture ") + name.toUtf8() + ')';
}

// A width of 0 makes the page fall back on the field's size: Tekst below has size 40 and width 0,
// and counts as 40 in the percentages.
FieldDef Shown(const QString& name, FieldType type, int size, int width, const QString& title)
{
    FieldDef f = TestField(name, type, size);
    f.displayWidth = width;
    f.title = title;
    return f;
}

class HtmlTablePageTest : public ModuleFixture {
protected:
    void TearDown() override
    {
        own.reset(); // before the engine it lives in
        ResetTableKeys();
        ModuleFixture::TearDown();
    }

    // The table of def in the test's alias, with the records given as texts.
    Table& table(const std::vector<std::vector<QString>>& records)
    {
        // Replaces the table of an earlier call, so a reference from that call is dead from here
        // on. The table holds a pointer to def, which must therefore be filled first. The checks
        // are EXPECT because ASSERT can't be used in a function that returns a value.
        own = std::make_unique<Table>(*engine);
        own->definition = &def;
        own->tableName = def.tableName;
        own->databaseName = alias;
        EXPECT_TRUE(own->open()) << own->lastError().toStdString();
        for (const auto& r : records) {
            EXPECT_TRUE(own->append());
            // Texts go to the fields by position; a record with fewer texts than fields leaves the
            // rest unset.
            for (size_t i = 0; i < r.size(); ++i)
                EXPECT_TRUE(own->field(int(i)).setAsString(r[i])) << own->lastError().toStdString();
            EXPECT_TRUE(own->post()) << own->lastError().toStdString();
        }
        // Back to the first record, so that a test can tell afterwards whether the export moved
        // the cursor.
        EXPECT_TRUE(own->first());
        return *own;
    }

    TableDef def;
    std::unique_ptr<Table> own;
};

TEST_P(HtmlTablePageTest, PageOfTheVisibleFieldsInTheirDisplayTexts)
{
    def.tableName = QStringLiteral("Priser.db");
    def.fields = {Shown(QStringLiteral("Nr"), FieldType::String, 12, 12, QStringLiteral("nr.")),
                  Shown(QStringLiteral("Tekst"), FieldType::String, 40, 0, QStringLiteral("tekst & <merknad>")),
                  Shown(QStringLiteral("Pris"), FieldType::Float, 0, 10, QString())};
    // If its width of 10 counted, the sum would be 62 and the shares 19% and 65%.
    def.fields[2].visible = false;
    Table& t = table({{QStringLiteral("A-1"), QStringLiteral("Rør; \"é\" <b> & Æ"), QStringLiteral("3")},
                           {QStringLiteral("B-2"), QString(), QStringLiteral("4")}});
    // The slash at the end matters: the page's path is the folder and the file name joined as they
    // are. "Priser.db" loses its extension and becomes "Priser.htm".
    const QString folder = tempPath(QStringLiteral("side/"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Widths 12 and 40 of 52: 23% and 77%; the hidden price takes no part.
    EXPECT_EQ(HtmlTabellside(t, QStringLiteral("Priser & sånt"), folder), folder + QStringLiteral("Priser.htm"));

    EXPECT_EQ(readFile(folder + QStringLiteral("Priser.htm")), Fixture(QStringLiteral("Priser.htm")));
    EXPECT_EQ(t.field(0).asString(), QStringLiteral("A-1")) << "the cursor stays";
    EXPECT_FALSE(t.eof());
}

TEST_P(HtmlTablePageTest, WidthsAsWholePercentagesInTwoPlacesAndNumbersInTheirFormat)
{
    def.tableName = QStringLiteral("Koder");
    // Widths 1 and 19 of 20 give 5% and 95%; the single digit is padded with a space, as in
    // "width= 5%".
    def.fields = {Shown(QStringLiteral("K"), FieldType::String, 1, 1, QStringLiteral("k")),
                  Shown(QStringLiteral("Pris"), FieldType::Float, 0, 19, QStringLiteral("pris"))};
    def.fields[1].displayFormat = QStringLiteral("0.00");
    // The number is given with a decimal comma, and the format "0.00" shows it as 1234,50.
    Table& t = table({{QStringLiteral("x"), QStringLiteral("1234,5")}});
    const QString folder = tempPath(QStringLiteral("side/"));
    ASSERT_TRUE(QDir().mkpath(folder));

    ASSERT_EQ(HtmlTabellside(t, QStringLiteral("Koder"), folder), folder + QStringLiteral("Koder.htm"));

    const QList<QByteArray> lines = readFile(folder + QStringLiteral("Koder.htm")).split('\n');
    // Four lines of head, two titles, one line between, four for the record (two cells inside the
    // row's own two lines), two at the end and the empty piece after the last line end. The second
    // cell is thus lines[9].
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[4], "<td width= 5% align=left valign=top bgcolor=#E1E100><p align=left><b>k</b></td>\r");
    EXPECT_EQ(lines[5], "<td width=95% align=left valign=top bgcolor=#E1E100><p align=left><b>pris</b></td>\r");
    EXPECT_EQ(lines[9], "<td align=left valign=top>1234,50 </td>\r");
}

// Ctrl+F8 in a table window: the page of the register in the program's own
// folder, named after the table, then opened by the desktop.
TEST_P(HtmlTablePageTest, CtrlF8WritesTheRegistersPageInTheProgramsFolderAndOpensIt)
{
    addItem({QStringLiteral("A-1"), QStringLiteral("Rør"), {}, 2, 10});
    // The key does nothing for HTML until this has run. The launcher below takes the desktop's
    // place and reports success, so no program starts.
    InstallTabellSomHtml();
    QStringList opened;
    SetShellLauncher([&](const QString& file, const QString& parameters, const QString& folder) {
        opened << file << parameters << folder;
        return true;
    });

    EXPECT_FALSE(TableKeyDown(items(), Qt::Key_F8, Qt::ControlModifier)) << "the key goes on to the window";

    const QString folder = skarvonapath(QStringLiteral("export\\html"));
    EXPECT_EQ(opened, (QStringList{folder + QStringLiteral("Varer.htm"), QString(), folder}));
    const QList<QByteArray> lines = readFile(folder + QStringLiteral("Varer.htm")).split('\n');
    ASSERT_EQ(lines.size(), 4 + 8 + 1 + 10 + 2 + 1); // head, titles, one record, end, and after the last line end
    EXPECT_TRUE(lines[0].contains("<title>Varer</title>"));
    EXPECT_EQ(lines[1], "<font size=6><b>Varer</b></font>\r");
    // The register's visible columns: varenr. 12, tekst 40, ... of 135.
    EXPECT_EQ(lines[4], "<td width= 9% align=left valign=top bgcolor=#E1E100><p align=left><b>varenr.</b></td>\r");
    EXPECT_EQ(lines[5], "<td width=30% align=left valign=top bgcolor=#E1E100><p align=left><b>tekst</b></td>\r");
    EXPECT_EQ(lines[14], "<td align=left valign=top>A-1 </td>\r");
    // The page is written with one byte per letter: ø is F8, not the two bytes of UTF-8.
    EXPECT_EQ(lines[15], "<td align=left valign=top>R\xf8r </td>\r");
    EXPECT_EQ(lines[16], "<td align=left valign=top>10,00 </td>\r");
    EXPECT_EQ(QDir(workFolder()).entryList(QDir::Files), QStringList()) << "nothing in the working folder";
}

TEST_P(HtmlTablePageTest, APageThatCannotBeWrittenIsSaidAndNothingOpens)
{
    // An ordinary file set as the export folder: no page can be created inside it, so the export
    // must fail.
    const QString notAFolder = dataRoot() + QStringLiteral("export/html-fil");
    writeFile(notAFolder, "x");
    WriteIniString(ini::Folder(QStringLiteral("export\\html")), notAFolder);
    bool opened = false;
    SetShellLauncher([&](const QString&, const QString&, const QString&) { return opened = true; });
    // Drops any earlier error, so the text checked below belongs to this export. The answer to the
    // message box is set up before the call, which would otherwise wait for a click.
    ClearExportError();
    auto seen = AnswerModal(QStringLiteral("OK"));

    TabellSomHtml(items());

    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(LastExportError().startsWith(QStringLiteral("Feil under oppretting av ny fil: ")));
    EXPECT_FALSE(opened);
    EXPECT_EQ(readFile(notAFolder), QByteArray("x"));
}

INSTANTIATE_TEST_SUITE_P(Backends, HtmlTablePageTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
