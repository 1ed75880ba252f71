#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The encryption of the server connection as the settings give it
// ("Net_SSLModus", "Net_SSLRotCA") and what libpq is told of it.
namespace pgtls {

// The modes a setting may name, weakest first.
QStringList Modes();
// The mode of an empty setting: with the firm's CA file "verify-full", since
// "prefer" would go on unencrypted after a certificate that fails the check;
// without one "prefer", as libpq's default.
QString DefaultMode(const QString& rootCert);

// The connection options for libpq ("sslmode=...", and "sslrootcert=..." when
// a CA file is named), separated by ";" as Qt's driver takes them; nullopt
// with the reason in error when the mode is unknown or the file name cannot be passed.
std::optional<QString> ConnectOptions(const QString& mode, const QString& rootCert, QString* error);

// The system's words for a connection the server or libpq refused, with
// their reason: a certificate, a login, or anything else.
QString RefusedMessage(const QString& reason);

} // namespace pgtls
