/*
 * Prints the item register as a priced stock list or as a picking list. Each list starts in Begin,
 * which sets up the printer, asks about items without stock and opens the document; on false the
 * list stops with nothing to close. Both then write header, date and column heading and hand
 * WalkItems a callback that prints one item. The table's cursor ties it together: the line and
 * value functions read the current record, which the walk moves.
 */
#include "items/VareregisterUtskrift.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/core/Dato.h"
#include "app/dialogs/JaNei.h"
#include "app/textfil.h"
#include "data/engine/Table.h"
#include "print/PrinterPort.h"
#include "print/ListFields.h"
#include "print/Prnproc.h"

#include <QDate>
#include <cmath>

namespace {

QString L(const QString& text, int width)
{
    return PadRight(text, width);
}

QString R(const QString& text, int width)
{
    return PadLeft(text, width);
}

QString VarelagerHeading()
{
    // The widths add up to 87 characters, as do those of VarelagerLinje; the 31 here covers its 30
    // of text and one space. Change both together.
    return L(QStringLiteral("varenr"), 13) + L(QStringLiteral("tekst"), 31) + R(QStringLiteral("kostpris"), 15)
           + R(QStringLiteral("antall"), 10) + QStringLiteral(" ") + L(QStringLiteral("enh."), 5)
           + R(QStringLiteral("sum"), 12);
}

QString PlukklisteHeading()
{
    return L(QStringLiteral("varenr"), 13) + L(QStringLiteral("tekst"), 31) + R(QStringLiteral("antall"), 10)
           + QStringLiteral(" enh.");
}

void Heading(const QString& heading)
{
    PrnBold(true);
    PrnLine(heading);
    PrnRule();
    PrnBold(false);
}

// The common walk of both lists; each included item goes to print, which
// answers PrnLine's answer. Rules follow the 2nd, 5th, 8th ... item. The
// register goes back to the item it stood on: its window's "V&elg" books the
// item under the cursor.
template <typename PrintItem, typename AfterBreak>
void WalkItems(Table& t, bool withoutStock, const QString& heading, PrintItem print, AfterBreak afterBreak)
{
    ControlsSuspended suspended(t);
    const Table::Bookmark chosen = t.bookmark();
    // Declared after suspended and so destroyed before it: the jump back happens while the
    // controls are still suspended.
    struct BackToChosen {
        Table& t;
        const Table::Bookmark& at;
        ~BackToChosen()
        {
            if (at.valid() && !t.gotoBookmark(at))
                WriteLog(QStringLiteral("FEIL: Varelisten finner ikke varen den stod på igjen: ") + t.lastError());
        }
    } back{t, chosen};
    t.first();
    int c = 0;
    while (!t.eof()) {
        if (withoutStock || ListNumber(t, "PaaLager") > 0) {
            // c is 2 ahead of items 3, 6 and 9. The item after a rule resets it to 0 without being
            // counted, so the first group has two items and later ones three.
            if (c == 2) {
                PrnRule();
                c = 0;
            } else {
                ++c;
            }
            if (!print()) {
                PrnNewPage();
                Heading(heading);
                afterBreak();
            }
        }
        // A move that fails short of the end would leave eof false and print the same item for
        // ever.
        if (!t.next())
            break;
    }
}

bool Begin(Table& t, bool& withoutStock)
{
    const QString title = QStringLiteral("Varelager: ") + t.databaseName;
    if (!PrnSetup(title))
        return false;
    withoutStock = JaNei(QStringLiteral("Ta med varer som ikke er på lager"), true);
    return PrnBeginDoc(ReadIniString(ini::FirmaNavn), title);
}

void DateLines()
{
    PrnLine(QStringLiteral("Dato:") + dato::tekst(QDate::currentDate()));
    PrnLine(QString());
}

} // namespace

// At a cost price of 10, a stock of 2.5 gives 20 and 3.5 gives 40. A stock of 0.4 passes the
// walk's test for stock yet adds 0.
double VarelagerVerdi(Table& t)
{
    // A stock of 2.5 counts as 2: the whole number nearest, halves to the even one.
    return ListNumber(t, "Kostpris") * std::nearbyint(ListNumber(t, "PaaLager"));
}

QString VarelagerLinje(Table& t)
{
    return L(ListText(t, "Varenr"), 13) + L(ListText(t, "Tekst"), 30) + QStringLiteral(" ") + R(ListText(t, "Kostpris"), 15)
           + R(ListText(t, "PaaLager"), 10) + QStringLiteral(" ") + L(ListText(t, "Enhet"), 5)
           + FormatNumber(12, 2, VarelagerVerdi(t));
}

QString PlukklisteLinje(Table& t)
{
    return L(ListText(t, "Varenr"), 13) + L(ListText(t, "Tekst"), 30) + QStringLiteral(" ") + R(ListText(t, "PaaLager"), 10)
           + QStringLiteral(" ") + L(ListText(t, "Enhet"), 5) + QStringLiteral("  ________________");
}

void VarelagerMedKostpris(Table& varer)
{
    bool withoutStock = true;
    if (!Begin(varer, withoutStock))
        return;
    const QString heading = VarelagerHeading();
    PrnPageHeader();
    DateLines();
    Heading(heading);
    double total = 0;
    WalkItems(
        varer, withoutStock, heading,
        [&] {
            total += VarelagerVerdi(varer);
            return PrnLine(VarelagerLinje(varer));
        },
        [] {});
    PrnLine(QString());
    PrnBold(true);
    // The caption is 22 characters, so 65 more end the total at 87, under the sum column.
    PrnLine(QStringLiteral("Sum KOSTPRIS varelager") + FormatNumber(65, 2, total));
    PrnEndDoc();
}

void VarelagerPlukkliste(Table& varer)
{
    bool withoutStock = true;
    if (!Begin(varer, withoutStock))
        return;
    const QString heading = PlukklisteHeading();
    PrnSetBodySize(10);
    PrnPageHeader();
    DateLines();
    Heading(heading);
    // The last callback sets the body size again after each page break, once the heading is
    // repeated.
    WalkItems(
        varer, withoutStock, heading, [&] { return PrnLine(PlukklisteLinje(varer)); }, [] { PrnSetBodySize(10); });
    PrnEndDoc();
}
