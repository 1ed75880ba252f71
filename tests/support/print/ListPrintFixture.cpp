/*
 * Points list printing at a recording printer and stores the settings it starts from, so a test
 * can print and read the lines back through body(). TearDown() detaches the printer before the
 * member is destroyed.
 */
#include "ListPrintFixture.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkriverKeys.h"
#include "data/tabell/Tableuni.h"
#include "print/PrinterPort.h"
#include "print/Prnproc.h"

void ListPrintFixture::SetUp()
{
    ModuleFixture::SetUp();
    // The base set-up may skip or fail the test; gtest still calls TearDown() after this early
    // return.
    if (IsSkipped() || HasFatalFailure())
        return;
    ResetPrnproc();
    SetPrinter(&printer);
    WriteIniInteger(ini::SkriverVisDialog, 1);
    WriteIniString(ini::FirmaNavn, QStringLiteral("Rørlegger AS"));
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
    WriteIniInteger(ini::SkriverVenstreMarg, left);
    WriteIniInteger(ini::SkriverToppMarg, top);
    WriteIniInteger(ini::SkriverBunnMarg, bottom);
}

QStringList ListPrintFixture::body(int page) const
{
    QStringList out;
    for (const auto* t : printer.recorder.texts(page))
        if (t->font.name == QStringLiteral("Courier New"))
            out << t->text;
    return out;
}
