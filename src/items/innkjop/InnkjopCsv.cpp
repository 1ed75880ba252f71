/*
 * Writes a print's table to a delimited file, under a name given by the caller or asked for in a
 * dialog; a step that fails returns false before commit(), the last call of a good run.
 */
#include "items/innkjop/InnkjopCsv.h"

#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "export/CsvLines.h"
#include "export/ExportFile.h"
#include "export/ExportSaveDialog.h"
#include "items/innkjop/InnkjopUtskrift.h"

namespace innkjop {

bool ListeCsv(const Liste& liste, const QString& fileName)
{
    ExportFile file;
    if (!file.create(fileName))
        return false;
    BusyCursor busy;
    CsvLines lines(file, QStringLiteral(";"));
    for (const Liste::Kolonne& k : liste.kolonner)
        lines.text(k.tittel);
    if (!lines.endLine())
        return false;
    for (const QStringList& rad : liste.rader) {
        if (rad.size() == 1)
            continue;
        // The column decides, not the look of the cell: "0012" in a left-aligned column stays text
        // and keeps its zeros, while "12" in a right-aligned one is written as a number. Cells
        // past the last column are text.
        for (qsizetype i = 0; i < rad.size(); ++i) {
            // A number as a number, without the thousands' separators of the print.
            const std::optional<double> tall = size_t(i) < liste.kolonner.size() && liste.kolonner[size_t(i)].hoeyre
                                                   ? tall::les(rad[i])
                                                   : std::nullopt;
            if (tall)
                lines.number(Value::real(*tall));
            else
                lines.textNeverFormula(rad[i]);
        }
        if (!lines.endLine())
            return false;
    }
    return lines.flush() && file.commit();
}

bool ListeTilRegneark(QWidget* parent, const Liste& liste, const QString& forslag)
{
    const QString name = AskExportFileName(parent, skarvonapath(QStringLiteral("export")) + forslag,
                                           QStringLiteral("Regneark (*.csv);;Alle filer (*)"), QStringLiteral("csv"));
    // An empty name means the dialog was cancelled, so false covers both that and a failed write.
    return !name.isEmpty() && ListeCsv(liste, name);
}

} // namespace innkjop
