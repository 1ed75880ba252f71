/*
 * Records canvas and printer calls instead of drawing them. Each canvas call appends an item with
 * the page, font, pen and brush of that moment, and printer calls are logged as text in events.
 * The printer passes its page number on to the recorder, so that later items carry the right page.
 * No device is involved, so text sizes follow from font size, dpi and text length alone.
 */
#include "print/RecordingCanvas.h"

#include <cmath>

int RecordingCanvas::fontPixels() const
{
    // A point is 1/72 inch: 12 points at 600 dpi are 100 pixels.
    return int(std::lround(double(font.size) * dpi / 72.0));
}

QSize RecordingCanvas::textExtent(const QString& text)
{
    const int h = fontPixels();
    // Each character counts as half the height, so "ABC" at 100 pixels is 150 wide whatever its
    // letters.
    return QSize(int(text.size()) * std::max(1, h / 2), h);
}

void RecordingCanvas::add(Op op, std::vector<QPoint> points, const QString& text, int angle)
{
    // Font, pen and brush are stored with the item, so changing them later does not alter what was
    // recorded.
    items.push_back(Item{op, page, text, std::move(points), angle, font, pen, brush});
}

void RecordingCanvas::textOut(int x, int y, const QString& text)
{
    add(Op::Text, {QPoint(x, y)}, text);
}

void RecordingCanvas::textOutRotated(int x, int y, int tenths, const QString& text)
{
    add(Op::RotatedText, {QPoint(x, y)}, text, tenths);
}

void RecordingCanvas::line(int x1, int y1, int x2, int y2)
{
    add(Op::Line, {QPoint(x1, y1), QPoint(x2, y2)});
}

void RecordingCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    add(Op::Rectangle, {QPoint(x1, y1), QPoint(x2, y2)});
}

void RecordingCanvas::roundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH)
{
    // The third point is the corner's width and height, not a position.
    add(Op::RoundRect, {QPoint(x1, y1), QPoint(x2, y2), QPoint(cornerW, cornerH)});
}

void RecordingCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    add(Op::Ellipse, {QPoint(x1, y1), QPoint(x2, y2)});
}

void RecordingCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // Two corners of the box, then the points that give the start and end rays.
    add(Op::Arc, {QPoint(x1, y1), QPoint(x2, y2), QPoint(x3, y3), QPoint(x4, y4)});
}

void RecordingCanvas::polyline(const std::vector<QPoint>& points)
{
    add(Op::Polyline, points);
}

// Page 0 means all pages. The pointers lead into items, so use them before more is recorded.
std::vector<const RecordingCanvas::Item*> RecordingCanvas::of(Op op, int onPage) const
{
    std::vector<const Item*> out;
    for (const Item& i : items)
        if (i.op == op && (onPage == 0 || i.page == onPage))
            out.push_back(&i);
    return out;
}

std::vector<const RecordingCanvas::Item*> RecordingCanvas::texts(int onPage) const
{
    // Rotated texts have their own kind and are not included.
    return of(Op::Text, onPage);
}

RecordingPrinter::RecordingPrinter(int width, int height, int dpi)
    : portraitWidth(width), portraitHeight(height), recorder(dpi)
{
}

bool RecordingPrinter::setPrinterIndex(int i)
{
    // Logged before the check, so a refused index also shows in events.
    events << QStringLiteral("index %1").arg(i);
    if (i < -1 || i >= names.size()) {
        error = QStringLiteral("Skriveren finnes ikke (nr. %1)").arg(i);
        return false;
    }
    index = i;
    return true;
}

bool RecordingPrinter::printDialog(QWidget*)
{
    ++dialogsShown;
    events << QStringLiteral("dialog");
    // The answer is set beforehand; no dialog appears.
    return dialogAnswer;
}

bool RecordingPrinter::beginDoc()
{
    if (inDocument) {
        error = QStringLiteral("En utskrift pågår allerede");
        return false;
    }
    if (failBegin) {
        error = QStringLiteral("Skriveren svarer ikke");
        return false;
    }
    // Logged only after both checks, so a refused start leaves no event and changes only the error
    // text.
    events << QStringLiteral("begin ") + jobTitle;
    inDocument = true;
    page = 1;
    recorder.page = 1;
    return true;
}

void RecordingPrinter::newPage()
{
    events << QStringLiteral("page");
    ++page;
    // Both page numbers must move together, or new items would be filed under the old page.
    recorder.page = page;
}

bool RecordingPrinter::endDoc()
{
    events << QStringLiteral("end");
    inDocument = false;
    return true;
}

void RecordingPrinter::abort()
{
    events << QStringLiteral("abort");
    // Items recorded before the abort are kept.
    inDocument = false;
}
