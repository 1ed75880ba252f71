/*
 * Prints a table as fixed-width text lines through the Prn routines: a title row, one line for
 * each record, and optional heading and sum lines around them. PrintTable takes the table from its
 * first record to the end, while the title line and the record lines both get their column widths
 * from PrintWidth, which keeps titles and values under each other. InstallTablePrint hooks the
 * print into the table keys.
 */
#include "print/TablePrint.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "print/Canvas.h"
#include "print/PrinterPort.h"
#include "print/Prnproc.h"

int PrintWidth(const FieldDef& f)
{
    if (f.displayWidth > 0)
        return f.displayWidth;
    switch (f.type) {
    case FieldType::String: return f.stringSize();
    case FieldType::Float: return 10;
    case FieldType::Smallint: return 6;
    case FieldType::Word: return 5;
    case FieldType::Integer:
    case FieldType::AutoInc: return 11;
    case FieldType::Boolean: return 5;
    case FieldType::DateTime: return 18;
    case FieldType::Memo:
    case FieldType::Graphic: return 10;
    }
    return 10;
}

QString TablePrintTitles(Table& t)
{
    QString line;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const Field& f = t.field(i);
        if (f.visible())
            line += PadRight(f.displayLabel(), PrintWidth(f.def())) + QLatin1Char(' ');
    }
    return line.left(255);
}

QString TablePrintLine(Table& t)
{
    QString line;
    for (int i = 0; i < t.fieldCount(); ++i) {
        const Field& f = t.field(i);
        if (!f.visible())
            continue;
        const int width = PrintWidth(f.def());
        // Amounts and other floating-point numbers stand to the right.
        line += (f.def().type == FieldType::Float ? PadLeft(f.displayText(), width) : PadRight(f.displayText(), width))
                + QLatin1Char(' ');
    }
    return line.left(255);
}

namespace {

void Titles(Table& t)
{
    Canvas& c = Printer().canvas();
    PrnBold(true);
    c.brush.colour = Qt::yellow;
    PrnLine(TablePrintTitles(t));
    c.brush.colour = Qt::white;
    PrnBold(false);
}

} // namespace

void PrintTable(Table& table, const QString& title, const QStringList& heading, const QStringList& sums)
{
    // Both early exits come before any line is sent, so PrnEndDoc is reached only for a document
    // that PrnBeginDoc has started.
    if (!PrnSetup(title))
        return;
    if (!PrnBeginDoc(ReadIniString(ini::FirmaNavn), title))
        return;
    PrnPageHeader();
    if (!heading.isEmpty()) {
        PrnBold(true);
        for (const QString& line : heading)
            PrnLine(line);
        PrnBold(false);
        PrnLine(QString());
    }
    Titles(table);
    table.disableControls();
    table.first();
    while (!table.eof()) {
        // A false answer starts a new page with the titles repeated; the loop then goes on to the
        // next record, so this line is not sent again.
        if (!PrnLine(TablePrintLine(table))) {
            PrnNewPage();
            Titles(table);
        }
        // A failed move ends the loop even when eof is not set, which keeps the same record from
        // printing without end.
        if (!table.next())
            break;
    }
    table.enableControls();
    if (!sums.isEmpty() && !PrnLine(QString()))
        PrnNewPage();
    for (const QString& line : sums)
        if (!PrnLine(line))
            PrnNewPage();
    PrnEndDoc();
}

void InstallTablePrint()
{
    TableKeys().printTable = [](Table& table, const QString& title) { PrintTable(table, title); };
}
