#pragma once
#include "FrameFixture.h"

#include <QByteArray>
#include <QString>

// A frame with an open main settings file, an etc folder, a fixed logon name
// ("kari") and a fresh client configuration.
class LoginFixture : public FrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QString etc() const { return workFolder() + QStringLiteral("etc/"); }
    QString mainFile() const { return workFolder() + QStringLiteral("SKARVONA.INI"); }
    // A value of section STANDARD as it stands on disk.
    static QString onDisk(const QString& file, const QString& key);

private:
    QByteArray oldUserName_;
    bool hadUserName_ = false;
};
