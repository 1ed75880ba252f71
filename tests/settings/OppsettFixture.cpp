/*
 * Gives each settings dialog test a known start: module name, print form and printer are shared by
 * the whole program, so they are set up before and put back after each test.
 */
#include "OppsettFixture.h"
#include "ModalAnswer.h"

#include "app/IniStore.h"
#include "app/core/cp1252.h"
#include "info/ModuleName.h"
#include "print/PrinterPort.h"
#include "print/TPrintForm.h"

void OppsettFixture::SetUp()
{
    FtpFixture::SetUp();
    ResetModuleName();
    ResetPrintForm();
    SetPrinter(&printer);
}

void OppsettFixture::TearDown()
{
    // The dialog goes first, while the printer and the settings still exist.
    dialog.reset();
    ResetPrinter();
    ResetPrintForm();
    ResetModuleName();
    FtpFixture::TearDown();
}

void OppsettFixture::useSettings(const QString& ini)
{
    writeFile(mainFile(), cp1252::encode(ini));
    Settings().openMain(mainFile());
}

IniDocument OppsettFixture::onDisk() const
{
    return IniDocument::load(mainFile());
}

TOppsettDialog& OppsettFixture::loaded()
{
    dialog = std::make_unique<TOppsettDialog>();
    dialog->Les();
    return *dialog;
}
