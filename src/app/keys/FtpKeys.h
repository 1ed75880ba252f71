#pragma once
#include "app/Setting.h"

// The accounts of the servers files are copied with, each in the main file's
// section "SERVER-SETTING-<kind>"; the configuration server is the kind "FTP".
namespace ini {
inline const QString FtpKind = QStringLiteral("FTP");

inline Setting ServerKey(const QString& kind, const QString& name)
{
    return {SettingsFile::Main, QStringLiteral("SERVER-SETTING-") + kind, name};
}
inline Setting ServerName(const QString& kind)
{
    return ServerKey(kind, QStringLiteral("name"));
}
inline Setting ServerHost(const QString& kind)
{
    return ServerKey(kind, QStringLiteral("server"));
}
inline Setting ServerFolder(const QString& kind)
{
    return ServerKey(kind, QStringLiteral("folder"));
}
inline Setting ServerUsername(const QString& kind)
{
    return ServerKey(kind, QStringLiteral("username"));
}
// Sealed (ProtectSecret).
inline Setting ServerPassword(const QString& kind)
{
    return ServerKey(kind, QStringLiteral("password"));
}
inline Setting ServerPort(const QString& kind)
{
    return ServerKey(kind, QStringLiteral("port"));
}

// The configuration server's link: its TLS mode (ftptls::Modes), the box
// "ssl" a machine set up before the mode kept, and the firm's CA file.
inline const Setting FtpSslModus = ServerKey(FtpKind, QStringLiteral("sslmodus"));
inline const Setting FtpSsl = ServerKey(FtpKind, QStringLiteral("ssl"));
inline const Setting FtpSslRotCa = ServerKey(FtpKind, QStringLiteral("sslrotca"));
// The bytes a fetched file may have; 0 or missing: kFtpDefaultMaxSize.
inline const Setting FtpMaxSize = ServerKey(FtpKind, QStringLiteral("maxsize"));
} // namespace ini
