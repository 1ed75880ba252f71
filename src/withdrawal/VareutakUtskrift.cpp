/*
 * Prints the withdrawal lines of a table as a fixed-width list, with or without prices. Both entry
 * points run the print setup first and then hand the shared walk their heading, their line builder
 * and the column for the second text. The walk begins the document but leaves ending it to the
 * caller, so that the priced list can still add its total.
 */
#include "withdrawal/VareutakUtskrift.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/core/Dato.h"
#include "data/engine/Table.h"
#include "print/ListFields.h"
#include "print/Prnproc.h"

#include <QDate>

namespace {

const QString kHeadingMedPris = QStringLiteral("  varenr                  sum    antall enh.         total  tekst");
const QString kHeadingUtenPris = QStringLiteral("  varenr           antall enh.  tekst");

QString Mark(Table& t)
{
    // A table without AVLEST gets the same two blanks as an unmarked line, so the columns stay in
    // place.
    const Field* f = t.fieldByName(QStringLiteral("AVLEST"));
    return f && f->asBoolean() ? QStringLiteral("x ") : QStringLiteral("  ");
}

void Heading(const QString& heading)
{
    PrnBold(true);
    PrnLine(heading);
    PrnRule();
    PrnBold(false);
}

// The common walk: head, date line, heading, and every line of the view with
// a rule after every third; the second text under the first one's column.
// False when the document could not begin; total is the sum of the lines' totals.
bool PrintLines(Table& t, const QString& title, const QString& heading, QString (*lineOf)(Table&), int tekst2Column,
                double& total)
{
    total = 0;
    if (!PrnBeginDoc(ReadIniString(ini::FirmaNavn), title.left(255)))
        return false;
    PrnPageHeader();
    PrnLine(QStringLiteral("Dato:") + dato::tekst(QDate::currentDate()));
    PrnLine(QString());
    Heading(heading);
    {
        // Lives only in this block, so the suspension ends with the walk.
        ControlsSuspended suspended(t);
        t.first();
        int counter = 0;
        while (!t.eof()) {
            if (++counter == 3) {
                counter = 0;
                PrnRule();
            }
            // A false here leads to a new page, which repeats the heading so that its columns stay
            // labelled.
            if (!PrnLine(lineOf(t))) {
                PrnNewPage();
                Heading(heading);
            }
            const QString tekst2 = ListText(t, "TEKST2");
            if (!tekst2.isEmpty())
                PrnLine(QString(tekst2Column, QLatin1Char(' ')) + tekst2);
            total += ListNumber(t, "TOTAL");
            if (!t.next())
                break;
        }
    }
    return true;
}

} // namespace

QString UttakLinjeMedPris(Table& t)
{
    // Padding also cuts, so 2 + 13 + 14 + 10 + 1 + 4 + 14 + 2 = 60 characters stand before TEKST1.
    // The caller passes the same 60 as the column for TEKST2.
    return (Mark(t) + PadRight(ListText(t, "VARENR"), 13) + PadLeft(ListText(t, "SUM"), 14) + PadLeft(ListText(t, "ANTALL"), 10)
            + QStringLiteral(" ") + PadRight(ListText(t, "ENHET"), 4) + PadLeft(ListText(t, "TOTAL"), 14)
            + QStringLiteral("  ") + ListText(t, "TEKST1"))
        .left(255);
}

QString UttakLinjeUtenPris(Table& t)
{
    return (Mark(t) + PadRight(ListText(t, "VARENR"), 13) + PadLeft(ListText(t, "ANTALL"), 10) + QStringLiteral(" ")
            + PadRight(ListText(t, "ENHET"), 4) + QStringLiteral("  ") + ListText(t, "TEKST1"))
        .left(255);
}

void UtskriftMedPris(Table& vareTable, const QString& title)
{
    if (!PrnSetup(title))
        return;
    double total = 0;
    if (!PrintLines(vareTable, title, kHeadingMedPris, &UttakLinjeMedPris, 60, total))
        return;
    PrnLine(QString());
    // Right-aligned in 58, where the TOTAL column of the lines ends: 60 less the two blanks before
    // the text.
    PrnLine(FormatNumber(58, 2, total));
    PrnEndDoc();
}

void UtskriftUtenPris(Table& vareTable, const QString& title)
{
    if (!PrnSetup(title))
        return;
    // Needed only as an argument; this list does not print the sum.
    double total = 0;
    if (PrintLines(vareTable, title, kHeadingUtenPris, &UttakLinjeUtenPris, 46, total))
        PrnEndDoc();
}
