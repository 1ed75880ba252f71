#include "ListPrintFixture.h"

#include "app/IniStore.h"
#include "data/tabell/Tableuni.h"
#include "print/PrinterPort.h"
#include "print/Prnproc.h"

void ListPrintFixture::SetUp()
{
    ModuleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    ResetPrnproc();
    SetPrinter(&printer);
    WriteIniInteger(QStringLiteral("Skriver_VisDialog"), 1);
    WriteIniString(QStringLiteral("Firma_Navn"), QStringLiteral("Rørlegger AS"));
}

void ListPrintFixture::TearDown()
{
    ResetPrinter();
    ResetPrnproc();
    ResetTableKeys();
    ModuleFixture::TearDown();
}

void ListPrintFixture::margins(int left, int top, int bottom)
{
    WriteIniInteger(QStringLiteral("Skriver_VenstreMarg"), left);
    WriteIniInteger(QStringLiteral("Skriver_ToppMarg"), top);
    WriteIniInteger(QStringLiteral("Skriver_BunnMarg"), bottom);
}

QStringList ListPrintFixture::body(int page) const
{
    QStringList out;
    for (const auto* t : printer.recorder.texts(page))
        if (t->font.name == QStringLiteral("Courier New"))
            out << t->text;
    return out;
}
