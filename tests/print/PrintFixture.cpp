/*
 * Gives each print test cleared printing state and a recording printer, and offers helpers to
 * write settings and read back where texts were placed.
 */
#include "PrintFixture.h"

#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "print/Prnproc.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

void ResetPrinting()
{
    ResetPrintForm();
    ResetPrnproc();
    ResetUtskrift();
    ResetPrinter();
}

void PrintFixture::SetUp()
{
    FrameFixture::SetUp();
    EnvironmentStartup({});
    // This must come before SetPrinter, because ResetPrinting also resets the printer.
    ResetPrinting();
    SetPrinter(&printer);
}

void PrintFixture::TearDown()
{
    ResetPrinting();
    FrameFixture::TearDown();
}

void PrintFixture::settings(std::initializer_list<std::pair<Setting, int>> values)
{
    for (const auto& [key, value] : values)
        WriteIniInteger(key, value);
}

void PrintFixture::text(const Setting& key, const QString& value)
{
    WriteIniString(key, value);
}

QStringList PrintFixture::placed(int page) const
{
    // points[0] is the position the text was drawn at.
    QStringList out;
    for (const auto* t : printer.recorder.texts(page))
        out << QStringLiteral("%1@%2,%3").arg(t->text).arg(t->points[0].x()).arg(t->points[0].y());
    return out;
}
