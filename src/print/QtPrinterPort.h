#pragma once
#include "print/PrinterPort.h"
#include "print/QtCanvas.h"

#include <QPainter>
#include <QPrinter>

// The printer port over a Qt printer: the installed (CUPS) printers in the
// order the system lists them, or, when none is installed, a PDF file in the
// "export\pdf" folder, named after the job, and a message that says where.
class QtPrinterPort : public PrinterPort {
public:
    // The list printer keeps its line step in 8 bits, so the resolution is held
    // at this many dots per inch; finer printers print at this resolution.
    static constexpr int kMaxResolution = 600;

    QtPrinterPort();
    // Every document goes to this PDF file, whatever is installed, and the print
    // dialog has nothing to ask (tests, exports).
    explicit QtPrinterPort(const QString& pdfFile);

    QStringList printers() override;
    bool setPrinterIndex(int index) override;
    int printerIndex() const override { return index_; }
    bool landscape() const override;
    void setLandscape(bool on) override;
    int pageWidth() const override;
    int pageHeight() const override;
    QString title() const override;
    void setTitle(const QString& title) override;
    bool printDialog(QWidget* parent) override;
    bool printing() const override { return painter_.isActive(); }
    bool beginDoc() override;
    void newPage() override;
    bool endDoc() override;
    void abort() override;
    int pageNumber() const override { return page_; }
    Canvas& canvas() override { return canvas_; }
    QString lastError() const override { return error_; }

    QPrinter& printer() { return printer_; }
    bool toPdf() const { return printer_.outputFormat() == QPrinter::PdfFormat; }
    // The file the last PDF document went to.
    QString lastPdfFile() const { return lastPdf_; }

    // The PDF file for a job title in a folder: the title made safe as a file
    // name, with the date and time, never over an existing file.
    static QString PdfFileFor(const QString& folder, const QString& title, const QDateTime& when);

private:
    void usePdf();
    void capResolution();

    QPrinter printer_;
    QPainter painter_;
    QtCanvas canvas_;
    int index_ = 0;
    int page_ = 0;
    QString fixedPdf_;   // every document to this file
    bool fallback_ = false; // no printer installed: documents go to "export\\pdf"
    QString placeholder_; // the PDF name between jobs
    bool named_ = false;  // the print dialog has named the job's PDF file
    QString lastPdf_;
    QString error_;
};
