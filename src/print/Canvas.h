#pragma once
#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

// The drawing surface both print engines draw on: the printer's page, the
// preview's page or, in tests, a recorder. It keeps the current font, pen and
// brush itself, so every implementation sees the same state; an operation
// draws with the state current at the call. Coordinates are device pixels,
// text is placed by its top left corner.
struct CanvasFont {
    QString name = QStringLiteral("Arial");
    int size = 10; // points, on the device's own resolution
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor colour = Qt::black;
    bool operator==(const CanvasFont&) const = default;
};

struct CanvasPen {
    enum Style { Solid, Clear };
    QColor colour = Qt::black;
    int width = 1;
    Style style = Solid;
    bool operator==(const CanvasPen&) const = default;
};

struct CanvasBrush {
    // A solid brush also fills the cell behind text, as on the original devices.
    enum Style { Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };
    QColor colour = Qt::white;
    Style style = Solid;
    bool operator==(const CanvasBrush&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    CanvasFont font;
    CanvasPen pen;
    CanvasBrush brush;

    // Text size in the current font.
    virtual QSize textExtent(const QString& text) = 0;
    int textWidth(const QString& text) { return textExtent(text).width(); }
    int textHeight(const QString& text) { return textExtent(text).height(); }

    virtual void textOut(int x, int y, const QString& text) = 0;
    // Turned about its top left corner, counter-clockwise in tenths of a degree.
    virtual void textOutRotated(int x, int y, int tenths, const QString& text) = 0;
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // Corner to corner, the right and bottom edges excluded.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void roundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) = 0;
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    // The arc of the box's ellipse from the ray towards (x3, y3) counter-clockwise
    // to the ray towards (x4, y4).
    virtual void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void polyline(const std::vector<QPoint>& points) = 0;
};
