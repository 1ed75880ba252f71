#pragma once
#include "FtpFixture.h"

#include "app/core/IniDocument.h"
#include "print/RecordingCanvas.h"
#include "settings/Timesetu.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The settings dialog over a settings file of the test's own (the FTP
// fixture's frame: etc folder, main file, log, logon name "kari"), with two
// installed printers and a fresh preview.
class OppsettFixture : public FtpFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the text in the settings file (Windows code page) and opens the store on it.
    void useSettings(const QString& ini);
    // The settings file as it now is on disk.
    IniDocument onDisk() const;
    // A dialog loaded from the settings, as showing it loads it.
    TOppsettDialog& loaded();
    template <class T>
    T* control(const QString& name) const
    {
        return dialog->findChild<T*>(name);
    }

    RecordingPrinter printer;
    std::unique_ptr<TOppsettDialog> dialog;
};
