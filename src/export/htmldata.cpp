/*
 * Writes the view of any open table as one HTML page, and opens that page for the user when it
 * comes from the table key. HtmlTabellside measures the visible fields, writes the head and the
 * title row, scans the records into rows and commits at the end. TabellSomHtml chooses folder and
 * caption and opens the result, and InstallTabellSomHtml connects it to the key.
 */
#include "export/htmldata.h"

#include "app/Felles.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/ExportFile.h"
#include "export/HtmlTekst.h"
#include "print/TablePrint.h"

#include <QDir>
#include <vector>

namespace {

bool WriteHtmlLine(ExportFile& f, const QString& line)
{
    return f.write(HtmlLine(line));
}

} // namespace

QString HtmlTabellside(Table& table, const QString& caption, const QString& folder)
{
    if (!table.isOpen() || !table.def()) {
        TableError(0, QStringLiteral("Kan ikke lage HTML av tabellen"), table.tableName,
                   QStringLiteral("Tabellen er ikke åpen"));
        return {};
    }
    BusyCursor busy;
    const TableDef& def = *table.def();
    // The indexes kept here serve the table's fields, the definition and the scanned row alike, so
    // all three must keep the same field order.
    std::vector<int> shown;
    int total = 0;
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (table.field(i).visible()) {
            shown.push_back(i);
            total += PrintWidth(def.fields[size_t(i)]);
        }
    }

    const QString path =
        QDir(folder).filePath(HtmlFileBase(table.tableName.section(QLatin1Char('.'), 0, 0)) + QStringLiteral(".htm"));
    ExportFile f;
    // The chain stops at the first line that fails, and the later steps then see ok as false.
    bool ok = f.create(path)
              && WriteHtmlLine(f, QStringLiteral("<html><head><meta Name=\"Generator\" Content=\"Vestkorr\"><title>")
                             + HtmlText(table.tableName) + QStringLiteral("</title></head><body bgcolor=\"#FFFFFF\">"))
              && WriteHtmlLine(f, QStringLiteral("<font size=6><b>") + HtmlText(caption) + QStringLiteral("</b></font>"))
              && WriteHtmlLine(f, QStringLiteral("<table  border=1 cellpadding=3 width=100%>"))
              && WriteHtmlLine(f, QStringLiteral("<tr>"));
    for (size_t n = 0; ok && n < shown.size(); ++n) {
        const FieldDef& fd = def.fields[size_t(shown[n])];
        // Each column gets its share of the summed print widths: widths 10 and 20 give 33% and
        // 67%. Shares are rounded one by one, so three equal columns give 33% each and 99% in all.
        // The test of total avoids a division by zero.
        const int percent = total > 0 ? qRound(100.0 * PrintWidth(fd) / total) : 0;
        ok = WriteHtmlLine(f, QStringLiteral("<td width=") + QStringLiteral("%1%").arg(percent, 2)
                         + QStringLiteral(" align=left valign=top bgcolor=#E1E100><p align=left><b>")
                         + HtmlText(table.field(shown[n]).displayLabel()) + QStringLiteral("</b></td>"));
    }
    ok = ok && WriteHtmlLine(f, QStringLiteral("</tr>"));
    if (!ok)
        return {};

    // The view is read beside the cursor, so the controls bound to the table stay as they are.
    bool written = true;
    // The scan ends as soon as a line cannot be written, and written remembers that this was the
    // cause.
    const bool read = table.scan(false, [&](const Table::Row& r) {
        written = WriteHtmlLine(f, QStringLiteral("<tr>"));
        for (size_t n = 0; written && n < shown.size(); ++n) {
            const size_t i = size_t(shown[n]);
            written = WriteHtmlLine(f, QStringLiteral("<td align=left valign=top>")
                                  + HtmlText(fieldformat::displayText(def.fields[i], r.values[i])) + QStringLiteral(" </td>"));
        }
        written = written && WriteHtmlLine(f, QStringLiteral("</tr>"));
        return written;
    });
    // Tested before read, so that a failed write is not reported as a failed reading of the table.
    if (!written)
        return {};
    if (!read) {
        TableError(0, QStringLiteral("Feil under lesing av tabellen"), table.tableName, table.lastError());
        return {};
    }
    // The path is returned only after the commit, so a caller that gets one can open a complete
    // page.
    if (!WriteHtmlLine(f, QStringLiteral("</table>")) || !WriteHtmlLine(f, QStringLiteral("</body></html>")) || !f.commit())
        return {};
    return path;
}

void TabellSomHtml(Table& table)
{
    // The program's own folder, not the working folder, which may be anyone's.
    const QString folder = skarvonapath(QStringLiteral("export\\html"));
    const QString path = HtmlTabellside(table, table.tableName, folder);
    // An empty path means that no page was made, and there is nothing to open.
    if (!path.isEmpty())
        ShellOpen(path, QString(), folder);
}

void InstallTabellSomHtml()
{
    // The lambda captures nothing and is handed its table at each call, so it can stay installed
    // while tables come and go.
    TableKeys().writeHtmlPage = [](Table& table) { TabellSomHtml(table); };
}
