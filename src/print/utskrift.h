#pragma once
#include <QColor>
#include <QString>
#include <Qt>
#include <functional>

class Canvas;

// The page drawing engine: a client draws a page in whole millimetres, with
// text, headings, check boxes and simple figures, onto the preview's page or
// the printer. Its one drawing procedure draws the whole document from the top
// each time; the preview runs it on every repaint, a print runs it once.
// Columns count from PageOriginX, rows from the current row PageY; Mm turns
// millimetres into device pixels with PageScale.
struct UtskriftState {
    Canvas* PageCanvas = nullptr;
    bool PageToPrinter = false;
    int PageScale = 1;
    int PageLeftPx = 0, PageTopPx = 0, PageRightPx = 0, PageBottomPx = 0;
    int PageHalfWidth = 0, PageHalfHeight = 0;
    int PageMaxX = 0, PageMaxY = 0;
    int PageOriginX = 0;
    int PageY = 0;
    int PageLineHeight = 0;
    int PageWidest = 0;
    bool PageAutoFeed = false;
    QString PageJobTitle = QStringLiteral("utskrift");
    std::function<void()> PageDrawProc;
    // Left click on the preview page: button, modifiers, x and y from the margin edges.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> PageClickProc;

    UtskriftState();
};

UtskriftState& Page();
void ResetUtskrift();

// The geometry for a surface of w × h device pixels at the given scale:
// margins from the settings, half sizes and the right and bottom edges.
void PageGeometry(int w, int h, int scale);

int Mm(int n);
void PageSetX(int n);
void PageSetY(int n);
void PageFeed(double lines);
void PageNewPage();
bool PageRowsPast(int n);

void PageFontSize(int points);
void PageFont(const QString& name, int points);
enum PageStyle { PageNoStyle = 0, PageBold = 1, PageItalic = 2, PageUnderline = 4, PageStrikeOut = 8 };
void PageFontStyle(int styles);
void PagePenWidth(int n);

void PageTextAt(int column, int rowOffset, const QString& text);
bool PageText(int column, const QString& text);
void PageTextRight(int distance, const QString& text);
void PageLabelLine(const QString& text);
void PageTextRotated(int tenths, int column, int rowOffset, const QString& text);
void PageFootnote(const QString& text);

void PageBand();
void PageHeading(const QString& text);
void PageCheckBox(int column, const QString& text, bool checked);
void PageGrid(int step, const QColor& colour);
void PageFrame();
void PageLine(int x, int y, int dx, int dy);
void PageEllipse(int x1, int y1, int x2, int y2);
void PageArc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// brushStyle: a CanvasBrush::Style.
void PageHatchBox(int left, int top, int right, int bottom, int brushStyle);
// kind 3 points right, 5 down; any other draws nothing.
void PageArrow(int x, int y, int size, int kind);

// The company line of PageHeader, from the settings.
QString PageCompanyLine();
void PageHeader(const QString& title, bool companyLineAtFoot);
void PageLetterHead(const QString& title);
void TestPage();
