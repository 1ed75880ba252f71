/*
 * Runs each export over the register with the cursor on a middle item and checks that it stands
 * there afterwards, whether the export succeeds or fails. A table of named functions drives one
 * loop, with the expected result deciding whether a message box has to be answered.
 */
#include "EngineFixture.h"
#include "ExportItems.h"

#include "export/Data_SQL.h"
#include "export/data_csv.h"
#include "export/sHtml.h"
#include "export/xmlvare.h"

#include <QDir>
#include <functional>

namespace {

class ExportCursorTest : public ExportItems {};

// The register window's "V&elg" books the item the cursor stands on, so an
// export leaves it where the user put it, also one that fails halfway.
TEST_P(ExportCursorTest, EveryExportOfTheRegisterLeavesTheCursorWhereItWas)
{
    mixedRegister();
    ASSERT_TRUE(FirstRecord(items()));
    // The second item is chosen because a walk that forgot to go back would end up at the first
    // item or past the last.
    ASSERT_TRUE(NextRecord(items()));
    ASSERT_EQ(currentNr(), QStringLiteral("B-2"));
    const QString html = tempPath(QStringLiteral("html/")), broken = tempPath(QStringLiteral("broken/"));
    ASSERT_TRUE(QDir().mkpath(html));
    // A folder bearing the page's name makes opening it as a file fail, after earlier pages have
    // been written.
    ASSERT_TRUE(QDir().mkpath(broken + QStringLiteral("C-3.htm"))); // the last page cannot be written
    writeFile(tempPath(QStringLiteral("a-file")), "x");
    QStringList lines;
    const struct {
        const char* name;
        std::function<bool()> run;
        bool written;
    } exports[] = {
        {"price csv", [&] { return PrislisteCsv(items(), tempPath(QStringLiteral("varer.csv")), QStringLiteral(";")); }, true},
        {"stock csv", [&] { return LagerlisteCsv(items(), tempPath(QStringLiteral("lager.csv")), QStringLiteral(";")); }, true},
        {"xml", [&] { return XmlVarePrisliste(items(), tempPath(QStringLiteral("varer.xml"))); }, true},
        {"sql script", [&] { return SqlInsertScript(lines, items(), QStringLiteral("Varer")); }, true},
        {"item page", [&] { return HtmlVareside(items(), html); }, true},
        {"register list", [&] { return HtmlVareliste(items(), html); }, true},
        {"index", [&] { return HtmlIndex(items(), html); }, true},
        {"register list failing", [&] { return HtmlVareliste(items(), broken); }, false},
        {"csv failing", [&] { return PrislisteCsv(items(), tempPath(QStringLiteral("a-file/v.csv")), QStringLiteral(";")); }, false},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        // The answer must be arranged before the export runs, since a modal box holds up the call
        // until it is closed.
        auto said = e.written ? nullptr : AnswerModal(QStringLiteral("OK"));
        EXPECT_EQ(e.run(), e.written);
        EXPECT_TRUE(!said || said->answered);
        EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
        // Reading to the end must not leave the end-of-table state set.
        EXPECT_FALSE(items().eof());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportCursorTest, ::testing::ValuesIn(EngineBackends()));

} // namespace
