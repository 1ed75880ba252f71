/*
 * Provides the one printer that all printing goes through and carries it out with a single
 * QPrinter. A job is set up by printer, title and dialog, then runs from beginDoc to endDoc or
 * abort; whether painter_ is active decides if a document is in progress. Output goes to an
 * installed printer, to one fixed PDF file, or, with no printer installed, to a new PDF file for
 * each job. In that last case named_ carries the file name from the dialog to beginDoc, and
 * placeholder_ stands in between jobs.
 */
#include "print/QtPrinterPort.h"

#include "app/WindowSystem.h"
#include "app/dialogs/MsgForm.h"
#include "app/kt_reg.h"
#include "print/FilnavnAvTittel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <memory>

namespace {

struct PrinterState {
    std::unique_ptr<QtPrinterPort> system;
    PrinterPort* replacement = nullptr;
};

PrinterState& State()
{
    static PrinterState state;
    return state;
}

} // namespace

PrinterPort& Printer()
{
    PrinterState& s = State();
    if (s.replacement)
        return *s.replacement;
    // Made at first use, so a test that sets its own printer beforehand never creates a Qt one.
    if (!s.system)
        s.system = std::make_unique<QtPrinterPort>();
    return *s.system;
}

// A system port already made is kept, and null brings it back with its settings.
void SetPrinter(PrinterPort* port)
{
    State().replacement = port;
}

// Destroys the system port, so references from an earlier Printer() call must not be used
// afterwards. The next call makes a new one.
void ResetPrinter()
{
    State() = PrinterState();
}

QtPrinterPort::QtPrinterPort() : printer_(QPrinter::HighResolution), canvas_(&printer_)
{
    printer_.setPageSize(QPageSize(QPageSize::A4));
    if (printers().isEmpty())
        usePdf();
    capResolution();
}

QtPrinterPort::QtPrinterPort(const QString& pdfFile)
    : printer_(QPrinter::HighResolution), canvas_(&printer_), fixedPdf_(pdfFile)
{
    // Reads fixedPdf_, which the initialiser list has already set.
    usePdf();
    capResolution();
}

// Puts the placeholder back as output file when no fixed file is set, so choosing a printer
// belongs before the dialog that names the job's file.
void QtPrinterPort::usePdf()
{
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (fixedPdf_.isEmpty()) {
        fallback_ = true;
        placeholder_ = skarvonapath(QStringLiteral("export\\pdf")) + QStringLiteral("utskrift.pdf");
        printer_.setOutputFileName(placeholder_);
    } else {
        printer_.setOutputFileName(fixedPdf_);
    }
}

// Only lowers: 1200 becomes 600 and 300 stays. It is repeated after each change of printer and
// after the dialog, since either can bring another resolution.
void QtPrinterPort::capResolution()
{
    if (printer_.resolution() > kMaxResolution)
        printer_.setResolution(kMaxResolution);
}

QStringList QtPrinterPort::printers()
{
    return QPrinterInfo::availablePrinterNames();
}

bool QtPrinterPort::setPrinterIndex(int index)
{
    if (!fixedPdf_.isEmpty()) {
        index_ = index;
        return true;
    }
    const QStringList names = printers();
    if (names.isEmpty()) {
        // Nothing installed: the index means nothing and the print goes to a file.
        index_ = index;
        usePdf();
        return true;
    }
    // With two printers, -1, 0 and 1 are accepted. A refused index leaves the printer and index_
    // as they were.
    if (index < -1 || index >= names.size()) {
        error_ = QStringLiteral("Skriveren finnes ikke: skriver nr. %1 av %2 installerte").arg(index).arg(names.size());
        return false;
    }
    // Without a system default, -1 falls to the first printer listed.
    QString name = index == -1 ? QPrinterInfo::defaultPrinterName() : names[index];
    if (name.isEmpty())
        name = names.first();
    fallback_ = false;
    printer_.setOutputFormat(QPrinter::NativeFormat);
    printer_.setPrinterName(name);
    capResolution();
    index_ = index;
    return true;
}

bool QtPrinterPort::landscape() const
{
    return printer_.pageLayout().orientation() == QPageLayout::Landscape;
}

void QtPrinterPort::setLandscape(bool on)
{
    printer_.setPageOrientation(on ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int QtPrinterPort::pageWidth() const
{
    return printer_.width();
}

int QtPrinterPort::pageHeight() const
{
    return printer_.height();
}

QString QtPrinterPort::title() const
{
    return printer_.docName();
}

// PrnBeginDoc sets the title again after the dialog; the same title keeps the file the user
// accepted there.
void QtPrinterPort::setTitle(const QString& title)
{
    // The file the dialog named belongs to its job; another job gets its own.
    if (title != printer_.docName())
        named_ = false;
    printer_.setDocName(title);
}

bool QtPrinterPort::printDialog(QWidget* parent)
{
    // A port bound to one file has nothing to choose.
    if (!fixedPdf_.isEmpty())
        return true;
    // No dialog can be shown, and the job counts as cancelled.
    if (!HaveWindowSystem())
        return false;
    // Without a printer the dialog shows the file the job goes to, so the
    // file written is the one the user saw there, or the one put in its place.
    if (toPdf() && fallback_)
        printer_.setOutputFileName(
            PdfFileFor(skarvonapath(QStringLiteral("export\\pdf")), printer_.docName(), QDateTime::currentDateTime()));
    QPrintDialog dialog(&printer_, parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    named_ = ok && toPdf() && fallback_;
    if (!ok && toPdf() && fallback_)
        printer_.setOutputFileName(placeholder_);
    if (ok && !toPdf()) {
        // The user may have picked another printer in the dialog, so index_ follows it. A name not
        // in the list leaves index_ alone.
        const int chosen = int(printers().indexOf(printer_.printerName()));
        if (chosen >= 0)
            index_ = chosen;
    }
    capResolution();
    return ok;
}

// If the plain name is taken, " (2)" is tried, then " (3)" and so on. The name is only looked up,
// not reserved.
QString QtPrinterPort::PdfFileFor(const QString& folder, const QString& title, const QDateTime& when)
{
    const QString base = QDir(folder).filePath(FilnavnAvTittel(title) + QLatin1Char(' ') + when.toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    QString path = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral(" (%1).pdf").arg(n);
    return path;
}

bool QtPrinterPort::beginDoc()
{
    if (printing()) {
        error_ = QStringLiteral("En utskrift pågår allerede");
        return false;
    }
    // Reached without a named file when the dialog was skipped, for example by the setting
    // PrnSetup reads.
    if (toPdf() && fallback_ && (!named_ || printer_.outputFileName().isEmpty())) {
        const QString folder = skarvonapath(QStringLiteral("export\\pdf"));
        printer_.setOutputFileName(PdfFileFor(folder, printer_.docName(), QDateTime::currentDateTime()));
    }
    if (!painter_.begin(&printer_)) {
        error_ = toPdf() ? QStringLiteral("Kan ikke skrive PDF-filen ") + printer_.outputFileName()
                         : QStringLiteral("Kan ikke starte utskrift på ") + printer_.printerName();
        return false;
    }
    // Only after begin has succeeded, so the canvas never holds a painter that failed to start.
    canvas_.setPainter(&painter_);
    page_ = 1;
    return true;
}

void QtPrinterPort::newPage()
{
    if (!printing())
        return;
    printer_.newPage();
    ++page_;
}

bool QtPrinterPort::endDoc()
{
    if (!printing())
        return false;
    // Detached first, so the canvas cannot draw with a painter that has ended.
    canvas_.setPainter(nullptr);
    const bool ok = painter_.end();
    if (toPdf()) {
        // Must be read before the placeholder replaces the name below.
        lastPdf_ = printer_.outputFileName();
        if (fallback_) {
            named_ = false;
            printer_.setOutputFileName(placeholder_);
            if (ok)
                MsgDialog(QStringLiteral("Ingen skriver er installert. Utskriften er lagret i"),
                          QDir::toNativeSeparators(lastPdf_), QString(), MsgInformation);
        }
    }
    if (!ok)
        error_ = QStringLiteral("Utskriften kunne ikke fullføres");
    return ok;
}

void QtPrinterPort::abort()
{
    if (!printing())
        return;
    canvas_.setPainter(nullptr);
    // Comes before painter_.end(), which would otherwise complete the job.
    printer_.abort();
    painter_.end();
    if (toPdf() && fallback_) {
        // The unfinished file is removed while its name is still set. A fixed PDF file is left in
        // place.
        QFile::remove(printer_.outputFileName());
        named_ = false;
        printer_.setOutputFileName(placeholder_);
    }
}
