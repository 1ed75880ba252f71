/*
 * Prints text lists by keeping one shared place on the page, PrnX and PrnY, and turning each line
 * into drawing calls on the canvas of the current Printer(). PrnSetup has to come before
 * PrnBeginDoc, because it sets the orientation and with it the page width that margins and tab
 * stops are computed from. PrnPageHeader then leaves the place below the head, and PrnLine feeds
 * and draws until its false result tells the caller to use PrnNewPage. PrnY is the bottom of the
 * line last fed, so text goes at PrnY less PrnLineHeight.
 */
#include "print/Prnproc.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkriverKeys.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/MsgForm.h"
#include "print/Canvas.h"
#include "print/PrinterPort.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

PrnprocState& State()
{
    static PrnprocState state;
    return state;
}

// Holds v to 0..65535: -5 becomes 0 and 70000 becomes 65535. Callers widen to long long before
// they multiply, so the product cannot overflow int on its way here.
uint16_t To16(long long v)
{
    return uint16_t(std::clamp<long long>(v, 0, 0xFFFF));
}

// Line heights are measured on this fixed text, so they depend on the font and not on the line
// being printed.
const QString kProbe = QStringLiteral("ABCJabcj");

void PrinterError(const QString& text)
{
    MsgDialog(QStringLiteral("Utskriften kan ikke gjennomføres:"), text, QString(), MsgError);
}

Canvas& PrnCanvas()
{
    return Printer().canvas();
}

// Leaves bold, italic and the other styles as they were, which is why PrnPageHeader clears them
// first.
void SetFont(const QString& name, int size)
{
    Canvas& c = PrnCanvas();
    c.font.name = name;
    c.font.size = size;
}

} // namespace

PrnprocState& Prn()
{
    return State();
}

void ResetPrnproc()
{
    State() = PrnprocState();
}

// Whole pixels: a portrait page of 4960 gives 24, a landscape one of 7016 gives 23. The value
// follows the printer's present orientation.
int PrnUnit()
{
    PrinterPort& p = Printer();
    return p.pageWidth() / (p.landscape() ? 300 : 200);
}

int PrnRightMargin()
{
    return ReadIniInteger(ini::SkriverHoyreMarg) * PrnUnit();
}

int PrnBottomLimit()
{
    return Printer().pageHeight() - State().PrnBottom;
}

// With a unit of 24, stop 3 comes from the table as 720 and stop 25 is computed as 6000. A
// negative k reads stop 0.
int PrnTabStop(int k)
{
    const PrnprocState& s = State();
    if (k < PrnprocState::kTabStops)
        return s.PrnTabStops[size_t(std::max(k, 0))];
    return To16(static_cast<long long>(k) * PrnUnit() * 10);
}

bool PrnSetup(const QString& title)
{
    PrinterPort& p = Printer();
    // Before the dialog, which names the PDF file after the job.
    p.setTitle(title.left(255));
    if (!p.setPrinterIndex(ReadIniInteger(ini::SkriverIndex))) {
        PrinterError(p.lastError());
        return false;
    }
    // A stored 1 skips the dialog.
    const bool go = ReadIniInteger(ini::SkriverVisDialog) == 1 || p.printDialog(QApplication::activeWindow());
    // After the dialog, and also when it was cancelled: the setting decides.
    p.setLandscape(ReadIniInteger(ini::SkriverOrientering) == 1);
    // If the user declines, the running document goes on, and QtPrinterPort::beginDoc then refuses
    // the new one.
    if (p.printing() && JaNei(QStringLiteral("En utskrift pågår allerede, vil du avbryte denne ?"), true))
        p.abort();
    return go;
}

bool PrnBeginDoc(const QString& companyName, const QString& title)
{
    PrnprocState& s = State();
    const int unit = PrnUnit();
    s.PrnY = 0;
    s.PrnTabIndex = 0;
    s.PrnX = 0;
    // A margin of 20 with a unit of 24 is 480 pixels.
    s.PrnLeft = To16(static_cast<long long>(ReadIniInteger(ini::SkriverVenstreMarg)) * unit);
    s.PrnTop = To16(static_cast<long long>(ReadIniInteger(ini::SkriverToppMarg)) * unit);
    s.PrnBottom = To16(static_cast<long long>(ReadIniInteger(ini::SkriverBunnMarg)) * unit);
    s.PrnLineHeight = 50;
    s.PrnBodySize = 8;
    s.PrnPaged = false;
    s.PrnTabStops[0] = 0;
    for (int k = 1; k < PrnprocState::kTabStops; ++k)
        s.PrnTabStops[size_t(k)] = To16(static_cast<long long>(k) * unit * 10);

    s.PrnCompanyLine = (ReadIniString(ini::FirmaPostNr) + QStringLiteral(" ") + ReadIniString(ini::FirmaPostSted)
                        + QStringLiteral("   e-post: ") + ReadIniString(ini::FirmaEpost) + QStringLiteral("   telefon: ")
                        + ReadIniString(ini::FirmaTelefon) + QStringLiteral("   telefax: ") + ReadIniString(ini::FirmaTelefax)
                        + QStringLiteral("   mobiltlf.: ") + ReadIniString(ini::FirmaMobil) + QStringLiteral("   org.nr.: ")
                        + ReadIniString(ini::FirmaOrgNr) + QStringLiteral("   kontonr.: ") + ReadIniString(ini::FirmaKontoNr))
                           .left(255);

    PrinterPort& p = Printer();
    Canvas& c = p.canvas();
    c.brush = CanvasBrush{Qt::white, CanvasBrush::Solid};
    c.pen = CanvasPen{Qt::black, 1, CanvasPen::Solid};
    // The page engine draws on the same canvas and may have left white text.
    c.font.colour = Qt::black;
    p.setTitle(title.left(255));
    if (!p.beginDoc()) {
        PrinterError(p.lastError());
        return false;
    }
    // No bottom margin stored: a tenth of the page is kept free, so a height of 7016 gives 701 and
    // a limit of 6315.
    if (s.PrnBottom == 0)
        s.PrnBottom = To16(p.pageHeight() / 10);
    s.PrnCompanyName = companyName.left(255);
    s.PrnTitle = title.left(255);
    return true;
}

void PrnBold(bool on)
{
    PrnCanvas().font.bold = on;
    // Turning bold off ends the other styles too; turning it on leaves them alone.
    if (!on) {
        Canvas& c = PrnCanvas();
        c.font.italic = c.font.underline = c.font.strikeOut = false;
    }
}

void PrnBodyFont()
{
    SetFont(QStringLiteral("Courier New"), State().PrnBodySize);
}

void PrnSetBodySize(int points)
{
    // Clamped before narrowing, since 300 would otherwise wrap to 44.
    State().PrnBodySize = uint8_t(std::clamp(points, 1, 255));
    PrnCanvas().font.size = State().PrnBodySize;
}

// Measures in the font current at the call, so a font change belongs before it. A height of 100
// gives a step of 108, and 1.5 lines move PrnY by 162.
void PrnLineFeed(double lines)
{
    PrnprocState& s = State();
    Canvas& c = PrnCanvas();
    s.PrnLineHeight = c.textHeight(kProbe);
    s.PrnStep = uint8_t(std::clamp(s.PrnLineHeight + s.PrnLineHeight / 12, 0, 0xFF));
    s.PrnY = To16(static_cast<long long>(s.PrnY) + static_cast<long long>(std::nearbyint(s.PrnStep * lines)));
    s.PrnTabIndex = 0;
    s.PrnX = s.PrnLeft;
    // A fill colour behind one line's text ends with that line.
    c.brush.colour = Qt::white;
}

// Draws on the line already fed and does not move PrnY. The index and PrnX end at the following
// stop, ready for the next segment.
void PrnColumnText(int stop, const QString& text)
{
    PrnprocState& s = State();
    stop = std::clamp(stop, 0, 0xFF);
    PrnCanvas().textOut(PrnTabStop(stop), s.PrnY - s.PrnLineHeight, text);
    s.PrnTabIndex = uint8_t(std::min(stop + 1, 0xFF));
    s.PrnX = To16(PrnTabStop(stop + 1));
}

bool PrnPageFull()
{
    return State().PrnY >= PrnBottomLimit();
}

// The line is drawn even when the result is false; false only means that the next one belongs on a
// new page. With two tabs, the segments use stops 0 and 1 and the remainder stop 2.
bool PrnLine(const QString& text)
{
    PrnprocState& s = State();
    PrnLineFeed(1);
    QString rest = text.left(255);
    for (qsizetype tab = rest.indexOf(QLatin1Char('\t')); tab >= 0; tab = rest.indexOf(QLatin1Char('\t'))) {
        PrnColumnText(s.PrnTabIndex, rest.left(tab));
        rest.remove(0, tab + 1);
    }
    // Without a tab, PrnX is still the left margin from PrnLineFeed.
    PrnCanvas().textOut(s.PrnX, s.PrnY - s.PrnLineHeight, rest);
    return !PrnPageFull();
}

void PrnPageHeader()
{
    PrnprocState& s = State();
    PrinterPort& p = Printer();
    Canvas& c = p.canvas();
    PrnBold(false);
    s.PrnPreprinted = ReadIniInteger(ini::SkriverFortrykt) == 1;
    if (!s.PrnPreprinted) {
        SetFont(QStringLiteral("Times New Roman"), 20);
        c.textOut(s.PrnLeft, s.PrnTop, s.PrnCompanyName);
        c.textOut(p.pageWidth() - c.textWidth(s.PrnTitle) - PrnRightMargin(), s.PrnTop, s.PrnTitle);
        s.PrnY = To16(static_cast<long long>(s.PrnTop) + c.textHeight(kProbe));
        c.line(s.PrnLeft, s.PrnY, p.pageWidth() - PrnRightMargin(), s.PrnY);
        SetFont(QStringLiteral("Arial"), 6);
        PrnLine(s.PrnCompanyLine);
    } else {
        SetFont(QStringLiteral("Arial"), 30);
        c.textOut(s.PrnLeft, s.PrnTop, s.PrnTitle);
        s.PrnLineHeight = s.PrnTop + c.textHeight(kProbe);
        // Adds to PrnY, so this branch relies on PrnBeginDoc or PrnNewPage having set it to 0.
        s.PrnY = To16(static_cast<long long>(s.PrnY) + s.PrnLineHeight);
    }
    SetFont(QStringLiteral("Arial"), 12);
    PrnLineFeed(2);
    PrnBodyFont();
}

// Prints the number of the page still open, so it must run before the printer moves on. It also
// leaves the body font set.
void PrnPageNumber()
{
    if (ReadIniInteger(ini::SkriverSidenummer) == 0)
        return;
    PrinterPort& p = Printer();
    Canvas& c = p.canvas();
    PrnBodyFont();
    c.textOut(p.pageWidth() / 2, PrnBottomLimit() + 5 * c.textHeight(kProbe),
              QStringLiteral("-") + QString::number(p.pageNumber()) + QStringLiteral("-"));
}

void PrnNewPage()
{
    PrnprocState& s = State();
    PrnPageNumber();
    s.PrnPaged = true;
    s.PrnY = 0;
    s.PrnTabIndex = 0;
    Printer().newPage();
    PrnPageHeader();
}

void PrnEndDoc()
{
    // PrnNewPage numbers the page it leaves, so the last page gets its number here. A document of
    // one page gets none.
    if (State().PrnPaged)
        PrnPageNumber();
    PrinterPort& p = Printer();
    if (p.printing() && !p.endDoc())
        PrinterError(p.lastError());
}

void PrnRule()
{
    // PrnY - 1 is the last pixel row above the line's bottom.
    const PrnprocState& s = State();
    PrnCanvas().line(s.PrnLeft, s.PrnY - 1, Printer().pageWidth() - s.PrnLeft, s.PrnY - 1);
}
