/*
 * Runs the catalogue's page writers from the menu and reports the result in a box. The two list
 * entries share LagKatalog and differ only in the writer and texts they pass. The counts come from
 * HtmlSisteKjoring, which must be asked after the run it is to describe.
 */
#include "export/HtmlKatalogMeny.h"

#include "app/dialogs/Fremdrift.h"
#include "app/dialogs/MsgForm.h"
#include "data/engine/Table.h"
#include "export/sHtml.h"

#include <QDir>
#include <QLocale>

namespace {

// Grouped the way the default locale writes numbers.
QString Antall(qint64 n)
{
    return QLocale().toString(n);
}

QString Varesider(qint64 n)
{
    return Antall(n) + (n == 1 ? QStringLiteral(" vareside") : QStringLiteral(" varesider"));
}

using Run = bool (*)(Table&, const QString&, Fremdrift*);

// The text in skrevet needs a %1, which takes the page count with its noun: one page gives
// "Varelisten og 1 vareside er skrevet i".
void LagKatalog(QWidget* parent, Table& varer, Run run, const QString& ferdig, const QString& skrevet)
{
    const QString mappe = HtmlVareMappe();
    bool ok = false;
    {
        Fremdrift fremdrift(parent, QStringLiteral("Skriver HTML-sider ..."), QStringLiteral("HTML vareliste"));
        ok = run(varer, mappe, &fremdrift);
    }
    const HtmlKjoring k = HtmlSisteKjoring();
    const QString where = QDir::toNativeSeparators(mappe);
    // Tested before ok, so a stopped run gets its own box whatever the writer returned. A run that
    // neither was stopped nor succeeded shows no box here.
    if (k.avbrutt) {
        MsgDialog(QStringLiteral("Avbrutt: %1 av %2 varesider er skrevet i").arg(Antall(k.varesider), Antall(k.varer)),
                  where, QStringLiteral("Lag listen på nytt for å få med resten."), MsgInformation);
    } else if (ok) {
        MsgDialog(ferdig, skrevet.arg(Varesider(k.varesider)), where, MsgInformation);
    }
}

} // namespace

void LagHtmlVareliste(QWidget* parent, Table& varer)
{
    LagKatalog(parent, varer, &HtmlVareliste, QStringLiteral("HTML-varelisten er laget"),
               QStringLiteral("Varelisten og %1 er skrevet i"));
}

void LagHtmlIndex(QWidget* parent, Table& varer)
{
    LagKatalog(parent, varer, &HtmlIndex, QStringLiteral("HTML-indeksen er laget"),
               QStringLiteral("Indeksen, varelisten og %1 er skrevet i"));
}

// Writes a single page, so there is no progress window. The page count is read second, after
// HtmlVareside has run; with a count of 0 no box claims an update.
void OppdaterHtml(Table& varer)
{
    const QString mappe = HtmlVareMappe();
    // A page the firm put there has been named as left alone.
    if (HtmlVareside(varer, mappe) && HtmlSisteKjoring().varesider > 0)
        MsgDialog(QStringLiteral("Varesiden er oppdatert"), QStringLiteral("Siden er skrevet i"),
                  QDir::toNativeSeparators(mappe), MsgInformation);
}
