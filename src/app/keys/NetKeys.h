#pragma once
#include "app/Setting.h"

// The login and the database connection. The login window keeps its keys in
// the main file and, with the password, in the user's own (InFile).
namespace ini {
inline const Setting NetAlias = StandardKey(QStringLiteral("Net_Alias"), QStringLiteral("Tindravik"));
inline const Setting NetProtokoll = StandardKey(QStringLiteral("Net_Protokoll"));
inline const Setting NetServernavn = StandardKey(QStringLiteral("Net_Servernavn"));
inline const Setting NetSslModus = StandardKey(QStringLiteral("Net_SSLModus"));
inline const Setting NetSslRotCa = StandardKey(QStringLiteral("Net_SSLRotCA"));
// Sealed (ProtectSecret).
inline const Setting NetPassord{SettingsFile::User, QStringLiteral("STANDARD"), QStringLiteral("Net_Passord")};
// "1": the settings are kept in a file named after the alias.
inline const Setting IniAlias = StandardKey(QStringLiteral("INI_ALIAS"));
inline const Setting LoginRemember = StandardKey(QStringLiteral("Login_Remember"));
// The name a remembered login proposes at the next start.
inline const Setting Brukernavn = StandardKey(QStringLiteral("Brukernavn"));
inline const Setting FulltNavn = StandardKey(QStringLiteral("FulltNavn"));
// The configuration server the login may fetch the settings from.
inline const Setting ConfigServer = StandardKey(QStringLiteral("ConfigServer"));
inline const Setting ConfigId = StandardKey(QStringLiteral("ConfigID"));
inline const Setting ConfigPassord = StandardKey(QStringLiteral("ConfigPassord")); // sealed
inline const Setting ConfigBruker = StandardKey(QStringLiteral("ConfigBruker"));
// A number but 0: the login fetches the settings from ConfigServer instead of saving its own.
inline const Setting UseConfigServer = StandardKey(QStringLiteral("UseConfigServer"));
// A number but 0: every start logs in as "-autologon" does, without the login window.
inline const Setting Autologon = StandardKey(QStringLiteral("autologon"));
} // namespace ini
