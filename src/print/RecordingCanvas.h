#pragma once
#include "print/Canvas.h"
#include "print/PrinterPort.h"

#include <QList>

// A canvas that keeps every drawing operation with its coordinates and the
// state it was drawn with, and measures text by a fixed rule so tests know the
// positions in advance: a font of s points is round(s × dpi / 72) pixels high,
// and every character is half that wide.
class RecordingCanvas : public Canvas {
public:
    enum class Op { Text, RotatedText, Line, Rectangle, RoundRect, Ellipse, Arc, Polyline };
    struct Item {
        Op op;
        int page = 0;             // set by the recording printer; 0 elsewhere
        QString text;
        std::vector<QPoint> points; // text: its corner; figures: their corner points
        int angle = 0;            // rotated text, tenths of a degree
        CanvasFont font;
        CanvasPen pen;
        CanvasBrush brush;
    };

    explicit RecordingCanvas(int dpi = 96) : dpi(dpi) {}

    int dpi;
    int page = 0;
    std::vector<Item> items;

    int fontPixels() const;
    QSize textExtent(const QString& text) override;
    void textOut(int x, int y, const QString& text) override;
    void textOutRotated(int x, int y, int tenths, const QString& text) override;
    void line(int x1, int y1, int x2, int y2) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void roundRect(int x1, int y1, int x2, int y2, int cornerW, int cornerH) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
    void polyline(const std::vector<QPoint>& points) override;

    // Texts drawn (not rotated), in order; on one page when page > 0.
    std::vector<const Item*> texts(int onPage = 0) const;
    std::vector<const Item*> of(Op op, int onPage = 0) const;
    void clear() { items.clear(); }

private:
    void add(Op op, std::vector<QPoint> points, const QString& text = {}, int angle = 0);
};

// A printer for tests: a fixed page, a list of printer names, a scripted print
// dialog, and every document event in order.
class RecordingPrinter : public PrinterPort {
public:
    // A4 at 600 dots per inch unless told otherwise; sizes are portrait.
    explicit RecordingPrinter(int portraitWidth = 4960, int portraitHeight = 7016, int dpi = 600);

    QStringList names{QStringLiteral("Skriver A"), QStringLiteral("Skriver B")};
    int index = 0;
    bool isLandscape = false;
    int portraitWidth, portraitHeight;
    QString jobTitle;
    bool dialogAnswer = true;
    int dialogsShown = 0;
    bool failBegin = false;
    bool inDocument = false;
    int page = 0;
    QStringList events; // "begin <title>", "page", "end", "abort", "index <n>", "dialog"
    RecordingCanvas recorder;

    QStringList printers() override { return names; }
    bool setPrinterIndex(int i) override;
    int printerIndex() const override { return index; }
    bool landscape() const override { return isLandscape; }
    void setLandscape(bool on) override { isLandscape = on; }
    int pageWidth() const override { return isLandscape ? portraitHeight : portraitWidth; }
    int pageHeight() const override { return isLandscape ? portraitWidth : portraitHeight; }
    QString title() const override { return jobTitle; }
    void setTitle(const QString& t) override { jobTitle = t; }
    bool printDialog(QWidget* parent) override;
    bool printing() const override { return inDocument; }
    bool beginDoc() override;
    void newPage() override;
    bool endDoc() override;
    void abort() override;
    int pageNumber() const override { return page; }
    Canvas& canvas() override { return recorder; }
    QString lastError() const override { return error; }

    QString error;
};
