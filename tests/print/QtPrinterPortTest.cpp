/*
 * Checks the printer port that writes through Qt, first how it names a PDF from title and time,
 * then a whole list printed on a machine without printers. In that case the document becomes a
 * file in the export folder, and ending it shows a message with the path.
 */
#include "PrintFixture.h"
#include "PdfText.h"

#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "print/Prnproc.h"
#include "print/QtPrinterPort.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using QtPrinterPortTest = PrintFixture;

TEST_F(QtPrinterPortTest, PdfFileNameIsTheTitleMadeSafeAndNeverOverwrites)
{
    const QString folder = tempPath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    // The leading "../" is dropped from the title, so the file cannot land outside the folder.
    const QString name = QtPrinterPort::PdfFileFor(folder, QStringLiteral("../Vareuttak: PROSJEKTNR=5/\\*?"), when);
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(QFileInfo(name).fileName(), QStringLiteral("Vareuttak - PROSJEKTNR=5 2026-03-04 050607.pdf"));
    // With the first name taken, the same title and second must give a new name, marked (2).
    writeFile(name, "x");
    EXPECT_TRUE(QtPrinterPort::PdfFileFor(folder, QStringLiteral("../Vareuttak: PROSJEKTNR=5/\\*?"), when)
                    .endsWith(QStringLiteral(" 050607 (2).pdf")));
    EXPECT_TRUE(QFileInfo(QtPrinterPort::PdfFileFor(folder, QStringLiteral("..."), when)).fileName().startsWith(QStringLiteral("utskrift ")));
}

TEST_F(QtPrinterPortTest, WithoutPrintersAListGoesToTheExportFolderAndSaysWhere)
{
    ResetPrinter();
    QtPrinterPort port;
    // The PDF route is taken when no printer is installed, so a machine that has one cannot show
    // it.
    if (!port.printers().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    SetPrinter(&port);
    settings({{"Skriver_VisDialog", 1}, {"Skriver_Index", 3}});
    ASSERT_TRUE(PrnSetup()); // any index: there is nothing to choose from
    ASSERT_TRUE(PrnBeginDoc(QStringLiteral("Firma AS"), QStringLiteral("Varelager: Tindravik")));
    PrnPageHeader();
    PrnLine(QStringLiteral("en linje"));
    // Prepared before PrnEndDoc, which opens the message and waits for the answer.
    auto seen = AnswerModal(QStringLiteral("Ok"));
    PrnEndDoc();
    const QString pdf = port.lastPdfFile();
    EXPECT_TRUE(pdf.startsWith(skarvonapath(QStringLiteral("export\\pdf")) + QStringLiteral("Varelager - Tindravik ")))
        << pdf.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(seen->texts.contains(QDir::toNativeSeparators(pdf))) << seen->texts.join(QLatin1Char('|')).toStdString();
    if (HavePdfToText()) {
        EXPECT_TRUE(PdfHasLine(PdfLines(pdf), QStringLiteral("en linje")));
    }
}
