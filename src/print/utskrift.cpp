/*
 * Draws pages in whole millimetres on the attached canvas, keeping origin, current row, scale and
 * line height in one shared state. PageGeometry must run before drawing, since it sets the scale,
 * margins and edges that the other calls convert with. A drawing procedure then places itself with
 * PageSetX and PageSetY, picks a font, writes, and moves down with PageFeed; PageText and
 * PageTextAt leave the row where it is. Both PageFont and writing text remeasure the line height,
 * so a feed follows the font last used.
 */
#include "print/utskrift.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkriverKeys.h"
#include "print/Canvas.h"
#include "print/PrinterPort.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace {

// Drawing before any surface is attached goes nowhere.
class NullCanvas : public Canvas {
public:
    QSize textExtent(const QString&) override { return {}; }
    void textOut(int, int, const QString&) override {}
    void textOutRotated(int, int, int, const QString&) override {}
    void line(int, int, int, int) override {}
    void rectangle(int, int, int, int) override {}
    void roundRect(int, int, int, int, int, int) override {}
    void ellipse(int, int, int, int) override {}
    void arc(int, int, int, int, int, int, int, int) override {}
    void polyline(const std::vector<QPoint>&) override {}
};

UtskriftState& State()
{
    static UtskriftState state;
    return state;
}

// Looks the canvas up on each call, so a change of PageCanvas takes effect at once.
Canvas& C()
{
    static NullCanvas none;
    Canvas* c = State().PageCanvas;
    return c ? *c : none;
}

// At sign and "My": the tallest and deepest letters of the fonts in use.
const QString kProbe = QStringLiteral("@My");

// For divisions. PageScale is a public field that may hold 0, which Mm can multiply by but nothing
// can divide by.
int Scale()
{
    return std::max(State().PageScale, 1);
}

// The added millimetre makes up for the integer division, so a row is not lower than its letters:
// at scale 5, 23 pixels give 4 + 1 = 5 mm.
void MeasureLine()
{
    State().PageLineHeight = C().textHeight(kProbe) / Scale() + 1;
}

// PageWidest only grows here, in millimetres rounded down. To get the width of one group of texts,
// set it to 0 first, as PageLetterHead does for its labels.
void Measured(const QString& text)
{
    UtskriftState& s = State();
    MeasureLine();
    s.PageWidest = std::max(s.PageWidest, C().textWidth(text) / Scale());
}

QPoint At(int x, int y)
{
    return QPoint(Mm(x), Mm(y));
}

} // namespace

// Until a client sets its own procedures, drawing gives the test page and a click beeps.
UtskriftState::UtskriftState()
    : PageDrawProc([] { TestPage(); }),
      PageClickProc([](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { QApplication::beep(); })
{
}

UtskriftState& Page()
{
    return State();
}

// Replaces the whole state, client procedures and canvas included, so drawing goes nowhere until a
// canvas is attached again.
void ResetUtskrift()
{
    State() = UtskriftState();
}

int Mm(int n)
{
    return n * State().PageScale;
}

// The scale is stored first because Mm reads it for the margins. With w = 1050, scale 5 and side
// margins of 10 mm, PageLeftPx is 50, PageRightPx 1050 - 50 - 1 = 999, PageHalfWidth 949 / 2 / 5 =
// 94 and PageMaxX 199. PageMaxX and PageMaxY count from the edge of the surface, PageHalfWidth and
// PageHalfHeight are distances inside the margins.
void PageGeometry(int w, int h, int scale)
{
    UtskriftState& s = State();
    s.PageScale = std::max(scale, 1);
    s.PageOriginX = ReadIniInteger(ini::SkriverVenstreMarg);
    s.PageY = ReadIniInteger(ini::SkriverToppMarg);
    s.PageLeftPx = Mm(s.PageOriginX);
    s.PageTopPx = Mm(s.PageY);
    s.PageRightPx = w - Mm(ReadIniInteger(ini::SkriverHoyreMarg)) - 1;
    s.PageBottomPx = h - Mm(ReadIniInteger(ini::SkriverBunnMarg)) - 1;
    s.PageHalfWidth = ((s.PageRightPx - s.PageLeftPx) / 2) / s.PageScale;
    s.PageHalfHeight = ((s.PageBottomPx - s.PageTopPx) / 2) / s.PageScale;
    s.PageMaxX = s.PageRightPx / s.PageScale;
    s.PageMaxY = s.PageBottomPx / s.PageScale;
}

// Counts from the left margin, not from the present origin, so calls do not add up: with a 10 mm
// margin PageSetX(5) gives 15 every time.
void PageSetX(int n)
{
    State().PageOriginX = n + State().PageLeftPx / Scale();
}

void PageSetY(int n)
{
    State().PageY = n + State().PageTopPx / Scale();
}

// Takes fractions of a line but keeps the row a whole millimetre. In the default rounding mode
// halves go to the even number: from row 10 with 5 mm lines, 1.5 lines give 17.5 and row 18, half
// a line gives 12.5 and row 12.
void PageFeed(double lines)
{
    UtskriftState& s = State();
    s.PageY = int(std::nearbyint(s.PageLineHeight * lines + s.PageY));
}

// Only the printer gets a new sheet. On the preview just the position goes back to the top left
// margin corner.
void PageNewPage()
{
    if (State().PageToPrinter)
        Printer().newPage();
    PageSetX(0);
    PageSetY(0);
}

// Tells whether n more lines of the present height reach the bottom margin. At scale 5, row 270, 5
// mm lines and PageBottomPx 1434, three lines end at 1425 and fit, while four end at 1450 and do
// not. Set the font before asking, as the answer rests on PageLineHeight.
bool PageRowsPast(int n)
{
    const UtskriftState& s = State();
    return Mm(n * s.PageLineHeight + s.PageY) >= s.PageBottomPx;
}

// Does not remeasure PageLineHeight; PageFont does. At scale 5, 12 points become 12 / 3.85 * 5 =
// 15.6, so size 16 on the screen.
void PageFontSize(int points)
{
    // On the screen a point is a point of the page drawn at PageScale pixels per
    // millimetre, seen at the screen's 96 pixels per inch.
    C().font.size = State().PageToPrinter ? points : int(std::nearbyint(points / 3.85 * State().PageScale));
}

void PageFont(const QString& name, int points)
{
    C().font.name = name;
    PageFontSize(points);
    MeasureLine();
}

// Sets all four flags at once, so a style left out of the sum is turned off.
void PageFontStyle(int styles)
{
    CanvasFont& f = C().font;
    f.bold = styles & PageBold;
    f.italic = styles & PageItalic;
    f.underline = styles & PageUnderline;
    f.strikeOut = styles & PageStrikeOut;
}

// The division by 3 is whole: width 2 gives 2 pixels at scale 5 and 8 at scale 12. Below scale 3
// the product is 0 and the minimum of 1 pixel takes over.
void PagePenWidth(int n)
{
    C().pen.width = std::max(1, n * (State().PageScale / 3));
}

void PageTextAt(int column, int rowOffset, const QString& text)
{
    const UtskriftState& s = State();
    C().textOut(Mm(s.PageOriginX + column), Mm(s.PageY + rowOffset), text);
    Measured(text);
}

bool PageText(int column, const QString& text)
{
    PageTextAt(column + 1, 0, text);
    return true;
}

// Works out the column where the text must start to end at the right margin. With edges 50 and
// 999, a text 200 pixels wide and scale 5, 749 / 5 = 149, less 1 is column 148. That column then
// counts from PageOriginX, so an origin moved in from the margin moves the text right by as much.
void PageTextRight(int distance, const QString& text)
{
    const UtskriftState& s = State();
    PageTextAt((s.PageRightPx - C().textWidth(text) - s.PageLeftPx) / Scale() - distance - 1, 0, text);
}

void PageLabelLine(const QString& text)
{
    PageTextAt(1, 0, text);
    if (State().PageAutoFeed)
        PageFeed(1);
}

void PageTextRotated(int tenths, int column, int rowOffset, const QString& text)
{
    const UtskriftState& s = State();
    C().textOutRotated(Mm(s.PageOriginX + column), Mm(s.PageY + rowOffset), tenths, text);
    Measured(text);
}

void PageFootnote(const QString& text)
{
    const UtskriftState& s = State();
    Canvas& c = C();
    const int n = Mm(s.PageHalfWidth) - c.textWidth(text) / 2;
    c.font.name = ReadIniString(ini::SkriverFont);
    PageFontSize(8);
    c.font.colour = Qt::black;
    c.textOut(s.PageLeftPx + Mm(5), s.PageBottomPx - (c.textHeight(kProbe) + 10),
              QString::number(n) + QStringLiteral("-") + text);
}

// Measures first so that the band fits the font now set. The brush stays grey afterwards;
// PageHeading turns it white again once its text is written.
void PageBand()
{
    const UtskriftState& s = State();
    Canvas& c = C();
    MeasureLine();
    c.brush = CanvasBrush{QColor(192, 192, 192), CanvasBrush::Solid};
    c.rectangle(s.PageLeftPx, Mm(s.PageY) - s.PageScale / 4, s.PageRightPx, Mm(s.PageY) + Mm(s.PageLineHeight));
}

void PageHeading(const QString& text)
{
    C().font.colour = Qt::black;
    PageBand();
    // Written after the band, which would otherwise cover it.
    PageText(0, text);
    C().brush = CanvasBrush{Qt::white, CanvasBrush::Solid};
    PageFeed(1);
}

void PageCheckBox(int column, const QString& text, bool checked)
{
    const UtskriftState& s = State();
    Canvas& c = C();
    const int left = s.PageLeftPx + Mm(column + 1);
    const int top = Mm(s.PageY) + s.PageLineHeight / 4;
    const int side = Mm(s.PageLineHeight - s.PageLineHeight / 3);
    c.rectangle(left, top, left + side, top + side);
    if (checked) {
        c.line(left, top, left + side, top + side);
        c.line(left, top + side, left + side, top);
    }
    // The line height serves as the box's room: with 5 mm lines the side is 5 - 1 = 4 mm, and the
    // text starts 5 mm to the right of the box's left edge.
    PageText(column + s.PageLineHeight, text);
}

void PageGrid(int step, const QColor& colour)
{
    // A step under a millimetre would never reach the edge.
    if (step < 1)
        return;
    const UtskriftState& s = State();
    Canvas& c = C();
    // Unlike the colour, the width is not put back, so a client that needs a thicker pen sets it
    // again after the grid.
    c.pen.width = 1;
    const QColor kept = c.pen.colour;
    c.pen.colour = colour;
    for (int x = s.PageOriginX; x <= s.PageMaxX; x += step)
        c.line(Mm(x), Mm(s.PageY), Mm(x), Mm(s.PageMaxY));
    for (int y = s.PageY; y <= s.PageMaxY; y += step)
        c.line(Mm(s.PageOriginX + 1), Mm(y), Mm(s.PageMaxX), Mm(y));
    c.pen.colour = kept;
}

void PageFrame()
{
    const UtskriftState& s = State();
    PagePenWidth(2);
    C().pen.colour = Qt::black;
    C().rectangle(s.PageLeftPx, s.PageTopPx, s.PageRightPx, s.PageBottomPx);
}

void PageLine(int x, int y, int dx, int dy)
{
    const UtskriftState& s = State();
    const QPoint a = At(s.PageOriginX + x, s.PageY + y), b = At(s.PageOriginX + x + dx, s.PageY + y + dy);
    C().line(a.x(), a.y(), b.x(), b.y());
}

void PageEllipse(int x1, int y1, int x2, int y2)
{
    const UtskriftState& s = State();
    C().ellipse(Mm(s.PageOriginX + x1), Mm(s.PageY + y1), Mm(s.PageOriginX + x2), Mm(s.PageY + y2));
}

void PageArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const int ox = State().PageOriginX, oy = State().PageY;
    C().arc(Mm(ox + x1), Mm(oy + y1), Mm(ox + x2), Mm(oy + y2), Mm(ox + x3), Mm(oy + y3), Mm(ox + x4), Mm(oy + y4));
}

// The clamp keeps the number within the styles up to DiagCross before the cast. Pen and brush end
// as black and solid white, whatever the caller had set.
void PageHatchBox(int left, int top, int right, int bottom, int brushStyle)
{
    const UtskriftState& s = State();
    Canvas& c = C();
    c.brush = CanvasBrush{Qt::black, CanvasBrush::Style(std::clamp(brushStyle, 0, int(CanvasBrush::DiagCross)))};
    c.pen.colour = Qt::white;
    c.rectangle(Mm(s.PageOriginX + left), Mm(s.PageY + top), Mm(s.PageOriginX + right), Mm(s.PageY + bottom));
    c.pen.colour = Qt::black;
    c.brush = CanvasBrush{Qt::white, CanvasBrush::Solid};
}

// Each outline repeats its first point to close the figure. From (0, 0) with size 2, kind 3 has a
// shaft 2 long and 2 thick, a head from -3 to 3 and its tip at (5, 0); kind 5 is the same turned
// down, with its tip at (0, 5).
void PageArrow(int x, int y, int size, int kind)
{
    const int X = x + State().PageOriginX, Y = y + State().PageY, c = size, d = c / 2;
    std::vector<QPoint> p;
    if (kind == 3) {
        const int e = Y - d, f = X + c;
        p = {At(f, e), At(X, e), At(X, e + c), At(f, e + c), At(f, e + 2 * c), At(f + c + d, Y), At(f, e - c), At(f, e)};
    } else if (kind == 5) {
        const int h = Y + c, g = X - d;
        p = {At(g, h), At(g, Y), At(g + c, Y), At(g + c, h), At(g + 2 * c, h), At(X, h + c + d), At(g - c, h), At(g, h)};
    } else {
        return;
    }
    C().polyline(p);
}

QString PageCompanyLine()
{
    QString line = ReadIniString(ini::FirmaNavn) + QStringLiteral(" ") + ReadIniString(ini::FirmaPostNr) + QStringLiteral(" ")
                   + ReadIniString(ini::FirmaPostSted) + QStringLiteral(" Telefon: ") + ReadIniString(ini::FirmaTelefon);
    if (!ReadIniString(ini::FirmaTelefax).isEmpty())
        line += QStringLiteral(" Telefax: ") + ReadIniString(ini::FirmaTelefax);
    line += QStringLiteral(" Org.nr: ") + ReadIniString(ini::FirmaOrgNr) + QStringLiteral("  Kontonr.:") + ReadIniString(ini::FirmaKontoNr);
    return line.left(255);
}

// On preprinted paper the title stands alone, without company name or company line, and
// companyLineAtFoot has no effect. The current row ends below the header, ready for the client's
// first line.
void PageHeader(const QString& title, bool companyLineAtFoot)
{
    UtskriftState& s = State();
    Canvas& c = C();
    s.PageJobTitle = title.left(255);
    const QString companyLine = PageCompanyLine();
    PageSetX(0);
    PageSetY(0);
    c.pen.width = 1;
    PageFont(ReadIniString(ini::SkriverHeaderFont), 20);
    const bool preprinted = ReadIniInteger(ini::SkriverFortryktHeader) == 1;
    if (preprinted) {
        if (ReadIniInteger(ini::PrnLHJH) == 1)
            PageTextRight(0, title);
        else
            PageText(0, title);
        PageFeed(1);
        PageFont(ReadIniString(ini::SkriverFont), 8);
    } else {
        PageText(0, ReadIniString(ini::FirmaNavn));
        PageTextRight(0, title);
        // Fed before the font changes: PageFont remeasures the line for 8 points, and the row
        // would then move too little to clear the 20 point title.
        PageFeed(1);
        PageFont(ReadIniString(ini::SkriverFont), 8);
        if (companyLineAtFoot)
            c.textOut(Mm(s.PageOriginX), s.PageBottomPx + c.textHeight(kProbe) + 10, companyLine);
        else
            PageText(0, companyLine);
    }
    s.PageLineHeight = c.textHeight(kProbe) / Scale() + 1;
    PageFeed(1);
    if (preprinted)
        PageFeed(ReadIniInteger(ini::SkriverLogojustering));
}

void PageLetterHead(const QString& title)
{
    UtskriftState& s = State();
    Canvas& c = C();
    PageFrame();

    PageSetX(5);
    PageSetY(25);
    // The edges are drawn in for the grid alone, since PageGrid runs up to PageMaxX and PageMaxY,
    // and are put back right after.
    s.PageMaxX -= 5;
    s.PageMaxY -= 5;
    PageGrid(4, QColor(176, 255, 255));
    s.PageMaxX += 5;
    s.PageMaxY += 5;

    PageSetX(0);
    PageSetY(0);
    PagePenWidth(2);
    c.pen.colour = Qt::black;
    c.line(s.PageLeftPx, s.PageTopPx + Mm(20), s.PageRightPx, s.PageTopPx + Mm(20));

    c.brush = CanvasBrush{QColor(0, 128, 0), CanvasBrush::Solid};
    // The title's box fills the right half of the 20 mm strip above the line, with 1 mm free over
    // and under it.
    c.roundRect(Mm(s.PageHalfWidth + s.PageOriginX + 1), s.PageTopPx + Mm(1), s.PageRightPx - Mm(1),
                s.PageTopPx + Mm(19), Mm(5), Mm(5));
    PageFont(QStringLiteral("Arial"), 20);
    c.font.colour = Qt::white;
    PageTextAt(s.PageHalfWidth + 4, 2, title);

    c.brush = CanvasBrush{Qt::white, CanvasBrush::Solid};
    c.font.colour = Qt::black;
    PageFontStyle(PageNoStyle);
    PageFont(QStringLiteral("Arial"), 20);
    c.font.name = ReadIniString(ini::SkriverHeaderFont);
    PageTextAt(4, 2, ReadIniString(ini::FirmaNavn));

    PageFont(QStringLiteral("Arial"), 12);
    PageTextAt(4, 14, ReadIniString(ini::FirmaPostNr) + QStringLiteral(" ") + ReadIniString(ini::FirmaPostSted));

    PageFont(QStringLiteral("Arial"), 6);
    PageSetX(60);
    PageSetY(3);
    // Makes each PageLabelLine move one row down. It stays on after the letterhead, so later label
    // lines feed as well.
    s.PageAutoFeed = true;
    s.PageWidest = 0;
    for (const char* label : {"e-post:", "telefon:", "telefax:", "mobiltlf.:", "org.nr.:"})
        PageLabelLine(QLatin1String(label));
    // The values start to the right of the widest label. Labels begin at 60 + 1 mm; if the widest
    // is 9 mm, the origin becomes 71 and the values begin at 72. The row goes back to 3 so that
    // each value stands beside its label, which holds only while both lists keep the same order
    // and length.
    PageSetX(s.PageWidest + 62);
    PageSetY(3);
    for (const Setting& key : {ini::FirmaEpost, ini::FirmaTelefon, ini::FirmaTelefax, ini::FirmaMobil, ini::FirmaOrgNr})
        PageLabelLine(ReadIniString(key));

    PageSetX(0);
    PageSetY(0);
    PagePenWidth(1);
}

void TestPage()
{
    PageLetterHead(QStringLiteral("Test utskrift"));
    PagePenWidth(1);

    PageSetX(10);
    PageSetY(40);
    // A roll on its side: two edges, the near end's half and the far end's ring.
    PageLine(20, 0, 140, 0);
    // The edges run from 20 to 160, the middles of the arc's box (0 to 40) and of the ellipse (140
    // to 180), so they meet the curves at their top and bottom.
    PageLine(20, 100, 140, 0);
    PageArc(0, 0, 40, 100, 20, 0, 20, 100);
    PageEllipse(140, 0, 180, 100);
    PageEllipse(143, 5, 177, 95);

    PageFont(QStringLiteral("Arial"), 10);
    PageArrow(113, 10, 2, 3);

    PageSetX(10);
    PageSetY(170);
    PageLine(100, 0, 0, 30);
    PageFont(QStringLiteral("Arial Black"), 12);
    PageTextAt(10, 0, QStringLiteral("TESTING"));

    PageHatchBox(21, 11, 29, 19, CanvasBrush::DiagCross);
    PageHatchBox(21, 26, 29, 34, CanvasBrush::DiagCross);

    for (const char* text : {"Test 123", "Ny linje under", "Skal være på", "Samme vertikale linje"}) {
        PageTextRight(100, QString::fromUtf8(text));
        PageFeed(1);
    }

    PageFont(QStringLiteral("Arial"), 10);
    PageTextAt(38, 24, QStringLiteral("Testing 1234"));
    PageFootnote(QStringLiteral("tegningskilde: TEST"));

    PageFont(QStringLiteral("Courier New"), 10);
    PageSetX(0);
    PageSetY(0);
    PageTextAt(1, 21, QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012"));

    PageFont(QStringLiteral("Arial"), 22);
    PageTextAt(1, 31, QStringLiteral("Dette er en test 123 ÆØÅ xxxx Dette er en test 123 ÆØÅ"));

    PageFont(QStringLiteral("Times New Roman"), 16);
    PageTextAt(1, 41, QStringLiteral("Dette er en test 123 ÆØÅ xxxx Dette er en test 123 xxx ÆØÅ Dette er en test 123 ÆØÅ"));

    PageFont(QStringLiteral("Arial"), 12);
    // The angle is in tenths of a degree: 36 steps of 100 go round the full circle from one fixed
    // point, and the text shows i * 10 as degrees.
    for (int i = 1; i <= 36; ++i)
        PageTextRotated(i * 100, 100, 250, QStringLiteral("Rotert tekst, ") + QString::number(i * 10) + QStringLiteral(" grader"));
}
