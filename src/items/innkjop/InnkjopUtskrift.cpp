/*
 * Draws a Liste through the page engine, for the preview or the printer. Both ways put a function
 * that calls ListeDraw() into the shared Page() state and then start the engine. ListeDraw() works
 * down the page, while positions across are millimetres from the left margin, added up from the
 * column widths. plass() is asked before each row and before the sums, so that a new page begins
 * with the head and column titles.
 */
#include "items/innkjop/InnkjopUtskrift.h"

#include "app/IniStore.h"
#include "app/WindowSystem.h"
#include "app/core/Dato.h"
#include "app/core/Tall.h"
#include "app/keys/SkriverKeys.h"
#include "items/innkjop/Bestillinger.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace innkjop {
namespace {

void hode(const Liste& l)
{
    PageHeader(l.tittel, true);
    PageFont(ReadIniString(ini::SkriverFont), 9);
    PageFeed(1);
}

// Text right-aligned in a column ending at slutt mm from the left margin.
void hoeyreI(int slutt, const QString& tekst)
{
    // PageTextRight() takes the distance from the right margin, so the end is turned round: 1800
    // px between the margins at 10 px per mm is 180, and a column ending at 121 gives 59. max()
    // avoids dividing by a scale of 0.
    const UtskriftState& s = Page();
    PageTextRight((s.PageRightPx - s.PageLeftPx) / std::max(1, s.PageScale) - slutt, tekst);
}

void celle(const Liste::Kolonne& k, int x, const QString& tekst)
{
    // Numbers end 2 mm inside their column: one from 105 that is 18 wide ends its text at 121, and
    // the next column starts at 123.
    if (k.hoeyre)
        hoeyreI(x + k.mm - 2, tekst);
    else
        PageText(x, tekst);
}

void kolonnetitler(const Liste& l)
{
    PageFontStyle(PageBold);
    int x = 0;
    for (const Liste::Kolonne& k : l.kolonner) {
        celle(k, x, k.tittel);
        x += k.mm;
    }
    PageFontStyle(PageNoStyle);
    PageFeed(1);
    // x is now the sum of the widths, so the line is as long as the columns together.
    PageLine(0, 0, x, 0);
    PageFeed(0.3);
}

// A row whose top would be past the margin starts the next page.
void plass(const Liste& l, int linjer)
{
    if (!PageRowsPast(linjer))
        return;
    PageNewPage();
    hode(l);
    kolonnetitler(l);
}

} // namespace

void ListeDraw(const Liste& l)
{
    BusyCursor busy;
    hode(l);
    for (const QString& u : l.undertitler) {
        PageText(0, u);
        PageFeed(1);
    }
    PageFeed(1);
    kolonnetitler(l);
    for (const QStringList& rad : l.rader) {
        plass(l, 1);
        if (rad.size() == 1) {
            PageFeed(0.5);
            PageFontStyle(PageBold);
            PageText(0, rad.front());
            PageFontStyle(PageNoStyle);
            PageFeed(1);
            continue;
        }
        int x = 0;
        for (size_t i = 0; i < l.kolonner.size() && i < size_t(rad.size()); ++i) {
            celle(l.kolonner[i], x, rad[qsizetype(i)]);
            x += l.kolonner[i].mm;
        }
        PageFeed(1);
    }
    // One row more than the sums, for the gap above them: they move to the next page together.
    plass(l, int(l.summer.size()) + 1);
    PageFeed(0.5);
    PageFontStyle(PageBold);
    for (const QString& s : l.summer) {
        PageText(0, s);
        PageFeed(1);
    }
    PageFontStyle(PageNoStyle);
}

Liste BestillingListe(const Bestilling& b)
{
    Liste l;
    l.tittel = QStringLiteral("BESTILLING ") + QString::number(b.nr);
    // The date is the day of sending once there is one, before that the day of the order.
    l.undertitler << QStringLiteral("Til: ") + LeverandoerNavn(b.levernr, b.leverNavn)
                  << QStringLiteral("Dato: ") + dato::tekst((b.sendt.isValid() ? b.sendt : b.dato).date())
                         + QStringLiteral("    Vår bestilling nr. ") + QString::number(b.nr)
                  << QStringLiteral("Bestilt av: ") + b.bruker;
    l.kolonner = {{QStringLiteral("Deres varenr"), 28}, {QStringLiteral("Vårt varenr"), 25}, {QStringLiteral("Tekst"), 52},
                  {QStringLiteral("Antall"), 18, true}, {QStringLiteral("Enhet"), 12}, {QStringLiteral("Pris"), 20, true},
                  {QStringLiteral("Sum"), 20, true}};
    for (const Linje& x : b.linjer)
        l.rader.push_back({x.leverVarenr, x.varenr, x.tekst, tall::tekst(x.antall, 'g', 12), x.enhet,
                           tall::tekst(x.pris, 'f', 2, tall::Grupper::Ja), tall::tekst(x.sum(), 'f', 2, tall::Grupper::Ja)});
    l.summer << QStringLiteral("Sum bestilling: ") + tall::tekst(b.sum(), 'f', 2, tall::Grupper::Ja);
    return l;
}

void ForhaandsvisListe(const Liste& liste)
{
    // The preview repaints later, after the caller's list is gone: it draws its own copy.
    auto kopi = std::make_shared<Liste>(liste);
    Page().PageDrawProc = [kopi] { ListeDraw(*kopi); };
    Page().PageJobTitle = liste.tittel;
    PreviewShow();
    // The preview is no modal window: over a dialog of the loop it takes input
    // only as a window of that dialog.
    QWidget* over = QApplication::activeModalWidget();
    // windowHandle() is null until the preview has a native window, so this comes after
    // PreviewShow().
    if (QWidget* preview = PrintForms().form.get(); over && preview && preview->windowHandle())
        preview->windowHandle()->setTransientParent(over->windowHandle());
}

bool SkrivUtListe(const Liste& liste)
{
    UtskriftState& page = Page();
    // The function set below refers to the caller's list and must not stay behind after the
    // return. Putting the former one back also lets an open preview go on drawing its own
    // document.
    std::function<void()> foer = std::move(page.PageDrawProc);
    page.PageDrawProc = [&liste] { ListeDraw(liste); };
    page.PageJobTitle = liste.tittel;
    const bool ok = PreviewPrint();
    page.PageDrawProc = std::move(foer);
    return ok;
}

} // namespace innkjop
