/*
 * Turns the outcome of a price import into plain text lines and prints them. The counts come from
 * the Resultat, while the item lists come from the Plan, so the two passed in must belong to the
 * same import. Lines are built once, as a list of strings in fixed-width columns, and the printing
 * goes through that same list, so paper and list cannot differ. The columns line up only in a
 * fixed-pitch font.
 */
#include "items/import/PrisSammendrag.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/core/Dato.h"
#include "app/core/Tall.h"
#include "print/Prnproc.h"

#include <QDate>
#include <cmath>

namespace prisfil {
namespace {

QString pris(double v)
{
    return tall::tekst(v, 'f', 2, tall::Grupper::Ja);
}

// A price the item does not have stays blank, as in the preview.
QString pris(const Value& v)
{
    return v.isNull() ? QString() : pris(v.toFloat());
}

// The item's number and text, as each list of items begins its lines.
QString vare(const QString& nr, const QString& tekst)
{
    // The text is cut to 30 characters before it is padded, so a long one cannot push the price
    // columns out of line. Number, text and the two spaces take 20 + 1 + 30 + 1 = 52 characters.
    return PadRight(nr, 20) + QLatin1Char(' ') + PadRight(tekst.left(30), 30) + QLatin1Char(' ');
}

QString vare(const Endring& e)
{
    return vare(e.etter[KVarenr].toText(), e.etter[KTekst].toText());
}

} // namespace

QString sammendragTekst(const Resultat& r)
{
    return QStringLiteral("Lagt til: %1   Endret: %2   Uendret: %3   Avvist: %4")
        .arg(r.lagtTil)
        .arg(r.endret)
        .arg(r.uendret)
        .arg(r.avvist);
}

// Each list gets its heading only when it has entries. Unchanged items appear in the counts alone.
QStringList sammendragLinjer(const Resultat& r, const Plan& plan, const QString& fil)
{
    QStringList l;
    l << QStringLiteral("Fil: ") + fil;
    l << QStringLiteral("Dato:") + dato::tekst(QDate::currentDate());
    l << QString() << sammendragTekst(r);
    if (!plan.nye.empty()) {
        l << QString() << QStringLiteral("Nye varer");
        l << vare(QStringLiteral("varenr"), QStringLiteral("tekst")) + PadLeft(QStringLiteral("innpris"), 12)
                 + PadLeft(QStringLiteral("kostpris"), 12) + PadLeft(QStringLiteral("utpris"), 12);
        for (const Endring& e : plan.nye)
            l << vare(e) + PadLeft(pris(e.etter[KInnpris]), 12) + PadLeft(pris(e.etter[KKostpris]), 12)
                     + PadLeft(pris(e.etter[KUtpris]), 12);
    }
    if (!plan.endrede.empty()) {
        l << QString() << QStringLiteral("Endrede priser");
        l << vare(QStringLiteral("varenr"), QStringLiteral("tekst")) + PadLeft(QStringLiteral("gammel"), 12)
                 + PadLeft(QStringLiteral("ny"), 12) + PadLeft(QStringLiteral("endring"), 10);
        for (const Endring& e : plan.endrede) {
            // NaN has no per cent to show, so such a line says "ny pris" instead. A change from
            // 100 to 112.50 gives 12.5, shown with one decimal.
            const double p = e.prosent();
            l << vare(e) + PadLeft(pris(e.gammelPris()), 12) + PadLeft(pris(e.nyPris()), 12)
                     + PadLeft(std::isnan(p) ? QStringLiteral("ny pris") : tall::tekst(p, 'f', 1) + QStringLiteral(" %"), 10);
        }
    }
    if (!plan.avviste.empty()) {
        l << QString() << QStringLiteral("Linjer som ikke kunne leses");
        for (const Avvist& a : plan.avviste)
            l << QStringLiteral("linje ") + QString::number(a.linje) + QStringLiteral(": ") + a.grunn;
    }
    return l;
}

void skrivUtSammendrag(const Resultat& r, const Plan& plan, const QString& fil, const QString& registerNavn)
{
    const QString title = QStringLiteral("Prisimport: ") + registerNavn;
    // The document is begun only after the setup succeeds, so a cancelled dialog returns with
    // nothing to end.
    if (!PrnSetup(title) || !PrnBeginDoc(ReadIniString(ini::FirmaNavn), title))
        return;
    PrnPageHeader();
    for (const QString& linje : sammendragLinjer(r, plan, fil))
        if (!PrnLine(linje))
            PrnNewPage();
    PrnEndDoc();
}

} // namespace prisfil
