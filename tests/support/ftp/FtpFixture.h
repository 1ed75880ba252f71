#pragma once
#include "FrameFixture.h"
#include "FtpTestServer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// A frame with an open main settings file, a log, a fixed logon name ("kari")
// and a fresh transfer state, with short time-outs.
class FtpFixture : public FrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QString etc() const { return workFolder() + QStringLiteral("etc/"); }
    QString mainFile() const { return workFolder() + QStringLiteral("SKARVONA.INI"); }
    QString serverRoot() const { return tempPath(QStringLiteral("ftproot/")); }
    QString local() const { return tempPath(QStringLiteral("lokal/")); }

    // Starts a server on serverRoot() for kari/hemmelig; fails the test when it cannot.
    FtpTestServer& startServer(const QString& mode = {}, const QStringList& modeArguments = {});
    // The stored FTP account, as the server settings window kept it before
    // the TLS mode: the box "ssl" as given, or none.
    void storeAccount(int port, const QString& password = QStringLiteral("hemmelig"),
                      const QString& folder = QString(), std::optional<bool> ssl = false);
    // The "FTP:" lines of the log without their time stamps.
    QStringList ftpLines() const;
    QString logText() const;

    std::unique_ptr<FtpTestServer> server;

private:
    QByteArray oldUserName_;
    bool hadUserName_ = false;
};
