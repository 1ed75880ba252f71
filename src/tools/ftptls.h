#pragma once
#include "tools/ftpclient.h"

#include <QString>
#include <QStringList>
#include <optional>

// The encryption of the link to the configuration server, as its account
// gives it (ini::FtpSslModus, and the firm's CA file ini::FtpSslRotCa).
namespace ftptls {

// The modes a setting may name, weakest first.
QStringList Modes();
// A verified certificate: the safe form for a machine that names no mode.
QString DefaultMode();

// The stored mode: "sslmodus", or on a machine set up before it the box "ssl"
// (1 was TLS with the certificate checked, 0 none), or else the default.
QString StoredMode();

// What the client is told of a mode; nullopt with the reason in error when the mode is unknown.
std::optional<FtpClient::Tls> ClientTls(const QString& mode, QString* error);

} // namespace ftptls
