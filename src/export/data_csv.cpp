/*
 * Writes the item register as separated text, as a price list or a stock list, both made by one
 * shared writer. A menu entry asks for a file name and starts the list with progress; the list
 * then walks the register and passes each record through CsvLines into an ExportFile. The commit
 * comes last, so a failure or a stop on the way ends without it.
 */
#include "export/data_csv.h"

#include "app/Felles.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/engine/Value.h"
#include "export/CsvLines.h"
#include "export/EksportFremdrift.h"
#include "export/ExportFile.h"
#include "export/ExportSaveDialog.h"
#include "export/RegisterWalk.h"

namespace {

// Both lists: number, text, a price, stock and unit of every item (the price
// field's name is its column title); the stock list adds the total of price × stock.
bool WriteList(Table& varer, const QString& fileName, const QString& separator, const QString& priceField,
               bool withTotal, Fremdrift* fremdrift)
{
    ExportFile file;
    if (!file.create(fileName))
        return false;
    BusyCursor busy;
    CsvLines lines(file, separator);
    for (const QString& title : {QStringLiteral("Varenummer"), QStringLiteral("Tekst"), priceField, QStringLiteral("Pålager"),
                                 QStringLiteral("Enhet")})
        lines.text(title);
    if (!lines.endLine())
        return false;
    double total = 0;
    // The indexes v[0] to v[4] follow the order of the names given here, so a field added in the
    // middle shifts those after it, and the titles above must follow.
    const bool walked = WalkRegister(
        varer, {QStringLiteral("Varenr"), QStringLiteral("Tekst"), priceField, QStringLiteral("PaaLager"), QStringLiteral("Enhet")},
        [&](const std::vector<const Value*>& v) {
            lines.textNeverFormula(v[0]->toText());
            lines.textNeverFormula(v[1]->toText());
            // Price and stock go through number, so a stock of -3 gets no apostrophe for its
            // leading minus.
            lines.number(*v[2]);
            lines.number(*v[3]);
            lines.textNeverFormula(v[4]->toText());
            // The products are summed unrounded: 10 at 12.50 and 4 at 3.00 give 137.
            if (withTotal)
                total += v[2]->toFloat() * v[3]->toFloat();
            return lines.endLine();
        }, fremdrift);
    if (!walked)
        return false;
    if (withTotal) {
        // The total stands alone in the first column of the last line, with two decimals.
        lines.text(FormatNumber(0, 2, total));
        if (!lines.endLine())
            return false;
    }
    // What CsvLines still holds must reach the file before the commit; a failed flush prevents the
    // commit.
    return lines.flush() && file.commit();
}

} // namespace

bool PrislisteCsv(Table& varer, const QString& fileName, const QString& separator, Fremdrift* fremdrift)
{
    return WriteList(varer, fileName, separator, QStringLiteral("Utpris"), false, fremdrift);
}

bool LagerlisteCsv(Table& varer, const QString& fileName, const QString& separator, Fremdrift* fremdrift)
{
    return WriteList(varer, fileName, separator, QStringLiteral("Kostpris"), true, fremdrift);
}

namespace {

using List = bool (*)(Table&, const QString&, const QString&, Fremdrift*);

// A name typed without a suffix is a spreadsheet's, so it gets ".csv".
bool ForRegneark(QWidget* parent, Table& varer, const QString& separator, const QString& proposed, List list)
{
    const QString name = AskExportFileName(parent, skarvonapath(QStringLiteral("export")) + proposed,
                                           QStringLiteral("Regneark (*.csv);;Alle filer (*)"), QStringLiteral("csv"));
    // An empty name is a cancel and ends here, before any progress or file. The lambda borrows
    // name and the arguments by reference, so it must not outlive this call.
    return !name.isEmpty()
           && EksportMedFremdrift(parent, name, [&](Fremdrift* f) { return list(varer, name, separator, f); });
}

} // namespace

bool PrislisteForRegneark(QWidget* parent, Table& varer, const QString& separator)
{
    return ForRegneark(parent, varer, separator, QStringLiteral("varer.csv"), &PrislisteCsv);
}

bool LagerlisteForRegneark(QWidget* parent, Table& varer, const QString& separator)
{
    return ForRegneark(parent, varer, separator, QStringLiteral("varelager.csv"), &LagerlisteCsv);
}
