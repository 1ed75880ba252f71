#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The list printer: plain text lists straight to the printer in a fixed-pitch
// body font under a page head. The caller walks its records and breaks the
// page when PrnLine says the page is full; this unit keeps the place on the
// page, the margins, the tab stops and the page numbers. All positions are
// device pixels of the printer in use (Printer()).
//
// The widths are those of the stored layout: positions and margins in 16 bits,
// the line step in 8. Sums are held to the range instead of wrapping, so a
// printer finer than the 8 bits allow (fonts over 236 pixels high) prints its
// lines at the widest step, one under the other, rather than over each other.
struct PrnprocState {
    static constexpr int kTabStops = 21;

    uint16_t PrnY = 0;
    uint16_t PrnX = 0;
    uint16_t PrnLeft = 0;
    uint16_t PrnTop = 0;
    uint16_t PrnBottom = 0;
    int32_t PrnLineHeight = 50;
    uint8_t PrnStep = 0;
    uint8_t PrnBodySize = 8;
    QString PrnCompanyName;
    QString PrnTitle;
    QString PrnCompanyLine;
    bool PrnPaged = false;
    bool PrnPreprinted = false;
    std::array<uint16_t, kTabStops> PrnTabStops{};
    uint8_t PrnTabIndex = 0;
};

PrnprocState& Prn();
void ResetPrnproc();

// Layout unit, about a millimetre: page width / 300 in landscape, / 200 in portrait.
int PrnUnit();
int PrnRightMargin();
int PrnBottomLimit();
// Where segment k of a TAB-separated line starts; past the table the stops go
// on at the same spacing.
int PrnTabStop(int k);

// Printer, dialog and orientation; false: print nothing. title is the job's,
// as PrnBeginDoc gets it: without a printer the dialog names the PDF file by it.
bool PrnSetup(const QString& title = {});
// Opens the document; false (after its message) when the printer refused.
bool PrnBeginDoc(const QString& companyName, const QString& title);
void PrnPageHeader();
// True while the page has room for the next line.
bool PrnLine(const QString& text);
void PrnLineFeed(double lines);
void PrnNewPage();
void PrnEndDoc();
void PrnBold(bool on);
void PrnBodyFont();
void PrnPageNumber();
bool PrnPageFull();
void PrnColumnText(int stop, const QString& text);

// The clients' rule along the bottom of the line just printed, from the left
// margin to as far from the right edge.
void PrnRule();
// The body size and the printer canvas's font size together (the pick list's 10).
void PrnSetBodySize(int points);
