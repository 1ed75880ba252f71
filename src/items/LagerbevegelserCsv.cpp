/*
 * Writes the filtered history to a semicolon-separated file, one line per change, under a line of
 * titles. The walk over the cursor hands each row's values to a callback that formats them, and
 * the file is committed only after the last line has been flushed.
 */
#include "items/LagerbevegelserCsv.h"

#include "app/WindowSystem.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/Table.h"
#include "export/CsvLines.h"
#include "export/ExportFile.h"
#include "export/RegisterWalk.h"

bool LagerbevegelserCsv(Table& bevegelser, const QString& fileName)
{
    ExportFile file;
    if (!file.create(fileName))
        return false;
    BusyCursor busy;
    CsvLines lines(file, QStringLiteral(";"));
    for (const char* title :
         {"Tid", "Varenummer", "Årsak", "Endring", "På lager etter", "Bruker", "Rolle", "Uttakslinje", "Register"})
        lines.text(QString::fromUtf8(title));
    if (!lines.endLine())
        return false;
    // The definition must have Tid, as the pointer is used unchecked; its field definition decides
    // how the time is written.
    const FieldDef& tid = *bevegelser.def()->field(QStringLiteral("Tid"));
    // A history without the login (the embedded engine's) leaves its column empty.
    const bool rolle = bevegelser.def()->field(QStringLiteral("Rolle")) != nullptr;
    QStringList fields{QStringLiteral("Tid"),        QStringLiteral("Varenr"), QStringLiteral("Aarsak"),
                       QStringLiteral("Endring"),    QStringLiteral("Beholdning"), QStringLiteral("Bruker"),
                       QStringLiteral("Linje"),      QStringLiteral("Register")};
    // Added last so that the other indexes hold with or without it: it is read as v[8] but written
    // seventh, under its title.
    if (rolle)
        fields << QStringLiteral("Rolle");
    const bool walked = WalkRegister(bevegelser, fields, [&](const std::vector<const Value*>& v) {
        // Item numbers come from suppliers' files, names from logins: none
        // may become a spreadsheet's formula.
        lines.text(fieldformat::displayText(tid, *v[0]));
        lines.textNeverFormula(v[1]->toText());
        lines.text(v[2]->toText());
        lines.number(*v[3]);
        lines.number(*v[4]);
        lines.textNeverFormula(v[5]->toText());
        lines.textNeverFormula(rolle ? v[8]->toText() : QString());
        lines.number(*v[6]);
        lines.textNeverFormula(v[7]->toText());
        return lines.endLine();
    });
    // Each step runs only if the one before succeeded, so a broken walk or a failed flush never
    // reaches commit.
    return walked && lines.flush() && file.commit();
}
