#pragma once
#include "print/Canvas.h"

#include <QFont>

class QPaintDevice;
class QPainter;

// The canvas over a Qt paint device (a printer, the preview's page). It
// measures on the device at any time and draws while a painter is attached.
class QtCanvas : public Canvas {
public:
    explicit QtCanvas(QPaintDevice* device = nullptr) : device_(device) {}

    void setDevice(QPaintDevice* device) { device_ = device; }
    // Points measured at this many pixels per inch instead of the device's own
    // (the preview, whose page is drawn to scale whatever the screen's setting).
    void setFixedDpi(int dpi) { fixedDpi_ = dpi; }
    void setPainter(QPainter* painter) { painter_ = painter; }
    QPainter* painter() const { return painter_; }

    QFont qfont() const;

    QSize textExtent(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void textOutRotated(int x, int y, int tenths, const QString& text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void roundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void polyline(const std::vector<QPoint>& points) override;

private:
    bool ready(bool withBrush);
    void drawText(int x, int y, const QString& text);

    QPaintDevice* device_;
    QPainter* painter_ = nullptr;
    int fixedDpi_ = 0;
};
