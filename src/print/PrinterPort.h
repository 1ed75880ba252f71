#pragma once
#include <QString>
#include <QStringList>

class Canvas;
class QWidget;

// The printer the prints go to: the installed printers with the chosen one,
// the page and the document in progress. Sizes are device pixels of the
// printable area. Failures are kept as a text for the caller's message.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    virtual QStringList printers() = 0;
    // -1: the system's default printer. False when the index names no printer.
    virtual bool setPrinterIndex(int index) = 0;
    virtual int printerIndex() const = 0;

    virtual bool landscape() const = 0;
    virtual void setLandscape(bool on) = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;

    // The standard print dialog on the current printer; true when confirmed.
    virtual bool printDialog(QWidget* parent) = 0;

    virtual bool printing() const = 0;
    virtual bool beginDoc() = 0;
    virtual void newPage() = 0;
    virtual bool endDoc() = 0;
    virtual void abort() = 0;
    // 1 on the first page of the document in progress.
    virtual int pageNumber() const = 0;
    virtual Canvas& canvas() = 0;

    virtual QString lastError() const = 0;
};

// The printer every print uses: the system's (a Qt printer, or a PDF file when
// no printer is installed) unless a test has put another in its place.
PrinterPort& Printer();
// Puts port in place of the printer in use (not owned); null returns to the system's.
void SetPrinter(PrinterPort* port);
void ResetPrinter();
