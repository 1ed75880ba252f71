/*
 * Translates canvas calls into QPainter calls. Each drawing method sets up the painter from the
 * canvas's font, pen and brush just before it draws, so a change to those fields takes effect at
 * the next call and settings made directly on the painter are overwritten. Without a painter the
 * drawing methods do nothing, while text can still be measured.
 */
#include "print/QtCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QtMath>
#include <cmath>

namespace {

Qt::BrushStyle QtBrushStyle(CanvasBrush::Style s)
{
    switch (s) {
    case CanvasBrush::Solid: return Qt::SolidPattern;
    case CanvasBrush::Clear: return Qt::NoBrush;
    case CanvasBrush::Horizontal: return Qt::HorPattern;
    case CanvasBrush::Vertical: return Qt::VerPattern;
    case CanvasBrush::FDiagonal: return Qt::FDiagPattern;
    case CanvasBrush::BDiagonal: return Qt::BDiagPattern;
    case CanvasBrush::Cross: return Qt::CrossPattern;
    case CanvasBrush::DiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::SolidPattern;
}

// The rectangle of two corners with the right and bottom edges left out.
QRect Box(int x1, int y1, int x2, int y2)
{
    // QRect counts both corner pixels as inside, hence the -1: x values 10 and 20, in either
    // order, give a width of 10.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

// Qt takes arc angles on the circle the ellipse is stretched from; a ray from
// the centre meets the ellipse at that parameter.
double RayParameter(const QRectF& box, int x, int y)
{
    const QPointF c = box.center();
    const double a = box.width() / 2, b = box.height() / 2;
    // The y difference is negated because device y grows downwards while arc angles run
    // counter-clockwise. In a box 200 wide and 100 high, a ray at 45 degrees gives a parameter of
    // about 63.4.
    const double theta = std::atan2(-(y - c.y()), x - c.x());
    return qRadiansToDegrees(std::atan2(a * std::sin(theta), b * std::cos(theta)));
}

} // namespace

QFont QtCanvas::qfont() const
{
    QFont f(font.name);
    // Where the named face is not installed, a face of the same kind stands in:
    // the lists must keep their fixed pitch.
    const QString name = font.name.toLower();
    if (name.startsWith(QLatin1String("courier")))
        f.setStyleHint(QFont::TypeWriter);
    else if (name.startsWith(QLatin1String("times")))
        f.setStyleHint(QFont::Serif);
    else if (name.startsWith(QLatin1String("arial")))
        f.setStyleHint(QFont::SansSerif);
    // At a fixed 96 dpi, 8 points are 10.67 and so 11 pixels. The floor of 1 is there because Qt
    // does not accept a font size of 0.
    if (fixedDpi_ > 0)
        f.setPixelSize(std::max(int(std::lround(font.size * fixedDpi_ / 72.0)), 1));
    else
        f.setPointSize(std::max(font.size, 1));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    return f;
}

QSize QtCanvas::textExtent(const QString& text)
{
    // Measuring on the target device gives the widths its resolution will produce; without a
    // device Qt's screen metrics are used.
    const QFontMetrics m = device_ ? QFontMetrics(qfont(), device_) : QFontMetrics(qfont());
    return QSize(m.horizontalAdvance(text), m.height());
}

// Prepares pen and brush and tells whether drawing is possible. Open shapes pass false, so that no
// fill is applied to them.
bool QtCanvas::ready(bool withBrush)
{
    if (!painter_)
        return false;
    QPen p(pen.colour, std::max(pen.width, 1));
    p.setStyle(pen.style == CanvasPen::Clear ? Qt::NoPen : Qt::SolidLine);
    p.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(p);
    painter_->setBrush(withBrush ? QBrush(brush.colour, QtBrushStyle(brush.style)) : QBrush(Qt::NoBrush));
    return true;
}

// The caller must have checked that a painter is attached.
void QtCanvas::drawText(int x, int y, const QString& text)
{
    const QFont f = qfont();
    painter_->setFont(f);
    const QFontMetrics m(f, painter_->device());
    // A solid brush fills the text's cell; any other leaves the page showing.
    if (brush.style == CanvasBrush::Solid)
        painter_->fillRect(QRect(x, y, m.horizontalAdvance(text), m.height()), brush.colour);
    painter_->setPen(font.colour);
    // y is the top of the text cell, but Qt draws from the baseline, so the ascent is added.
    painter_->drawText(x, y + m.ascent(), text);
}

void QtCanvas::textOut(int x, int y, const QString& text)
{
    if (!painter_)
        return;
    drawText(x, y, text);
}

void QtCanvas::textOutRotated(int x, int y, int tenths, const QString& text)
{
    if (!painter_)
        return;
    painter_->save();
    painter_->translate(x, y);
    // Positive angles turn counter-clockwise and Qt's turn clockwise: 900 tenths becomes -90
    // degrees, and the text runs upwards. Save and restore keep the turn from reaching later
    // calls.
    painter_->rotate(-tenths / 10.0);
    drawText(0, 0, text);
    painter_->restore();
}

void QtCanvas::line(int x1, int y1, int x2, int y2)
{
    if (ready(false))
        painter_->drawLine(x1, y1, x2, y2);
}

void QtCanvas::rectangle(int x1, int y1, int x2, int y2)
{
    if (ready(true))
        painter_->drawRect(Box(x1, y1, x2, y2));
}

void QtCanvas::roundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH)
{
    // The corner sizes are full widths and heights and Qt wants radii, so 20 becomes 10.
    if (ready(true))
        painter_->drawRoundedRect(Box(x1, y1, x2, y2), cornerW / 2.0, cornerH / 2.0, Qt::AbsoluteSize);
}

void QtCanvas::ellipse(int x1, int y1, int x2, int y2)
{
    if (ready(true))
        painter_->drawEllipse(Box(x1, y1, x2, y2));
}

void QtCanvas::arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (!ready(false))
        return;
    const QRectF box = Box(x1, y1, x2, y2);
    const double start = RayParameter(box, x3, y3);
    double span = RayParameter(box, x4, y4) - start;
    // The arc runs counter-clockwise from the first ray to the second: from 170 to -170 the
    // difference is -340, which becomes 20. Two equal rays give the whole ellipse.
    while (span <= 0)
        span += 360;
    // Qt counts arc angles in sixteenths of a degree, so a span of 20 is passed as 320.
    painter_->drawArc(box, int(std::lround(start * 16)), int(std::lround(span * 16)));
}

void QtCanvas::polyline(const std::vector<QPoint>& points)
{
    if (ready(false) && !points.empty())
        painter_->drawPolyline(points.data(), int(points.size()));
}
