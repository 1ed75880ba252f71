/*
 * Checks how QtPrinterPort names a PDF and where a list job ends up on a machine with no printer.
 * The first test calls the static PdfFileFor directly. The other two install a local port with
 * SetPrinter and run a job from PrnSetup to PrnEndDoc, then compare the port's lastPdfFile with
 * the disk and with the message shown. An answer to a modal dialog has to be prepared before the
 * call that opens it, because that call does not return until the dialog is closed.
 */
#include "PrintFixture.h"
#include "PdfText.h"

#include "app/IniStore.h"
#include "app/keys/SkriverKeys.h"
#include "app/kt_reg.h"
#include "print/Prnproc.h"
#include "print/QtPrinterPort.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

using QtPrinterPortTest = PrintFixture;

TEST_F(QtPrinterPortTest, PdfFileNameIsTheTitleMadeSafeAndNeverOverwrites)
{
    const QString folder = tempPath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The title is reduced to a plain file name: the leading "../" and the trailing signs
    // disappear, ": " turns into " - ", and the date and time are added as 2026-03-04 050607.
    const QString name = QtPrinterPort::PdfFileFor(folder, QStringLiteral("../Vareuttak: PROSJEKTNR=5/\\*?"), when);
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("Vareuttak - PROSJEKTNR=5 2026-03-04 050607.pdf"));
    // With the first name taken on disk, the same title and second must give "(2)" instead of the
    // same file.
    writeFile(name, "x");
    EXPECT_TRUE(QtPrinterPort::PdfFileFor(folder, QStringLiteral("../Vareuttak: PROSJEKTNR=5/\\*?"), when)
                    .endsWith(QStringLiteral(" 050607 (2).pdf")));
    // A title of nothing but dots leaves no usable characters, so "utskrift" stands in for it.
    EXPECT_TRUE(QFileInfo(QtPrinterPort::PdfFileFor(folder, QStringLiteral("..."), when)).fileName().startsWith(QStringLiteral("utskrift ")));
}

TEST_F(QtPrinterPortTest, WithoutPrintersAListGoesToTheExportFolderAndSaysWhere)
{
    ResetPrinter();
    QtPrinterPort port;
    if (!port.printers().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    SetPrinter(&port);
    settings({{ini::SkriverVisDialog, 1}, {ini::SkriverIndex, 3}});
    ASSERT_TRUE(PrnSetup()); // any index: there is nothing to choose from
    ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Varelager: Tindravik")));
    PrnPageHeader();
    PrnLine(QStringLiteral("en linje"));
    auto seen = AnswerModal(QStringLiteral("Ok"));
    PrnEndDoc();
    const QString pdf = port.lastPdfFile();
    // Just the start is compared, since the time of printing follows the title.
    EXPECT_TRUE(pdf.startsWith(skarvonapath(QStringLiteral("export\\pdf")) + QStringLiteral("Varelager - Tindravik ")))
        << pdf.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(seen->texts.contains(QDir::toNativeSeparators(pdf))) << seen->texts.join(QLatin1Char('|')).toStdString();
    if (HavePdfToText()) {
        EXPECT_TRUE(PdfHasLine(PdfLines(pdf), QStringLiteral("en linje")));
    }
}

// Without printers the print dialog shows the PDF file of the job: kept, it
// is the file written; changed there, the user's file is.
TEST_F(QtPrinterPortTest, WithoutPrintersThePrintDialogsFileIsTheFileWritten)
{
    ResetPrinter();
    QtPrinterPort port;
    if (!port.printers().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    SetPrinter(&port);
    // With 0 PrnSetup puts up the print dialog; the test above sets 1 and prepares no answer for
    // one.
    settings({{ini::SkriverVisDialog, 0}});
    const QString own = tempPath(QStringLiteral("min liste.pdf"));
    const struct {
        const char* what;
        QString typed; // empty: the name shown is kept
    } cases[] = {{"kept", {}}, {"changed", own}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString shown;
        // Runs while PrnSetup waits on the dialog and hands the name out through shown. A failed
        // ASSERT in here leaves the lambda, not the test.
        AnswerModal(QStringLiteral("Print"), [&](QWidget* w) {
            auto* dialog = qobject_cast<QPrintDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            shown = dialog->printer()->outputFileName();
            QLineEdit* field = nullptr;
            // The field is recognised by its content, so shown must be read from the printer
            // first.
            for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
                if (e->text() == shown)
                    field = e;
            ASSERT_NE(field, nullptr) << "the dialog shows the file name";
            if (!c.typed.isEmpty())
                field->setText(c.typed);
        });
        ASSERT_TRUE(PrnSetup(QStringLiteral("Varelager: Tindravik")));
        ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Varelager: Tindravik")));
        PrnPageHeader();
        PrnLine(QStringLiteral("en linje"));
        auto said = AnswerModal(QStringLiteral("Ok"));
        PrnEndDoc();
        // Holds for the changed case too, because shown was read before the new name was typed.
        EXPECT_TRUE(QFileInfo(shown).fileName().startsWith(QStringLiteral("Varelager - Tindravik "))) << shown.toStdString();
        const QString written = c.typed.isEmpty() ? shown : c.typed;
        EXPECT_EQ(port.lastPdfFile(), written);
        EXPECT_TRUE(QFileInfo::exists(written));
        EXPECT_TRUE(said->texts.contains(QDir::toNativeSeparators(written))) << said->texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}
