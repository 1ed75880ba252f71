/*
 * Gives each FTP test its own folders, settings file and log, a fixed USERNAME and reset transfer
 * globals with short time-outs. A test can call startServer(), hand the server's port to
 * storeAccount(), run a transfer and read what happened from ftpLines(). TearDown() stops the
 * server first and puts the environment back before the base fixture ends.
 */
#include "FtpFixture.h"

#include "app/IniStore.h"
#include "app/core/cp1252.h"
#include "app/keys/FtpKeys.h"
#include "app/kt_reg.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"
#include "data/bruker.h"
#include "tools/ftpunit.h"

#include <QDir>

void FtpFixture::SetUp()
{
    FrameFixture::SetUp();
    // Kept apart from the value because qgetenv() returns an empty array for an unset variable
    // too, and TearDown() must either restore or remove it.
    hadUserName_ = qEnvironmentVariableIsSet("USERNAME");
    oldUserName_ = qgetenv("USERNAME");
    qputenv("USERNAME", "kari");
    QDir().mkpath(etc());
    QDir().mkpath(serverRoot());
    QDir().mkpath(local());
    Env().etcFolder = etc();
    Env().mainIniFile = mainFile();
    Env().logEnabled = true;
    Log().fileName = tempPath(QStringLiteral("uttak.log"));
    Settings().openMain(mainFile());
    ResetFtp();
    FtpGlobals().connectTimeout = 3;
    FtpGlobals().stallTimeout = 3;
}

void FtpFixture::TearDown()
{
    server.reset();
    ResetFtp();
    LoginConfigDownload() = {};
    if (hadUserName_)
        qputenv("USERNAME", oldUserName_);
    else
        qunsetenv("USERNAME");
    FrameFixture::TearDown();
}

FtpTestServer& FtpFixture::startServer(const QString& mode, const QStringList& modeArguments)
{
    server = std::make_unique<FtpTestServer>(serverRoot(), QStringLiteral("kari"), QStringLiteral("hemmelig"), mode,
                                             modeArguments);
    // Not fatal: the returned reference is valid even when the server failed, but its port() is
    // then 0.
    EXPECT_TRUE(server->started()) << server->output().toStdString();
    return *server;
}

void FtpFixture::storeAccount(int port, const QString& password, const QString& folder, std::optional<bool> ssl)
{
    WriteIniString(ini::ServerName(ini::FtpKind), QStringLiteral("Testtjener"));
    WriteIniString(ini::ServerHost(ini::FtpKind), QStringLiteral("127.0.0.1"));
    WriteIniString(ini::ServerFolder(ini::FtpKind), folder);
    WriteIniString(ini::ServerUsername(ini::FtpKind), QStringLiteral("kari"));
    WriteIniString(ini::ServerPassword(ini::FtpKind), ProtectSecret(password));
    WriteIniInteger(ini::ServerPort(ini::FtpKind), port);
    // Without a value the key is not written at all, which is not the same as a stored false.
    if (ssl)
        WriteIniBool(ini::FtpSsl, *ssl);
}

QString FtpFixture::logText() const
{
    return cp1252::decode(readFile(Log().fileName));
}

QStringList FtpFixture::ftpLines() const
{
    QStringList out;
    for (QString line : logText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // "dd.MM.yyyy HH:mm:ss message"
        line = line.section(QLatin1Char(' '), 2);
        if (line.startsWith(QLatin1String("FTP:")))
            out << line;
    }
    return out;
}
