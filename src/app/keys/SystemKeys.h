/*
 * Names the settings that steer the log, the start-up's clean-up and the suite's programs and
 * places. Each constant is only a handle built by StandardKey; EnvironmentStartup passes the log
 * and clean-up ones to ReadIniBool once the main settings file is open.
 */
#pragma once
#include "app/Setting.h"

// The log, the start-up's clean-up, and the programs and places of the suite.
namespace ini {
inline const Setting LogToFile = StandardKey(QStringLiteral("LogToFile"));
inline const Setting ClearLogFileOnStartup = StandardKey(QStringLiteral("ClearLogFileOnStartup"));
inline const Setting DeleteTemporaryFiles = StandardKey(QStringLiteral("DeleteTemporaryFiles"));
// Read only when DeleteTemporaryFiles is on: it then becomes the argument of DeleteTempFiles.
inline const Setting DeleteSystemTemporaryFiles = StandardKey(QStringLiteral("DeleteSystemTemporaryFiles"));
// Counts only together with LogToFile, unless the command line has already made the log verbose.
inline const Setting VerboseLogging = StandardKey(QStringLiteral("VerboseLogging"));
inline const Setting KontoSistekontoinn = StandardKey(QStringLiteral("Konto_Sistekontoinn"));
inline const Setting KontoSistekontout = StandardKey(QStringLiteral("Konto_Sistekontout"));
inline const Setting MineDokumenter = StandardKey(QStringLiteral("MineDokumenter"));
inline const Setting PdfMappe = StandardKey(QStringLiteral("PDF-mappe"));
inline const Setting Tekstbehandling = StandardKey(QStringLiteral("Tekstbehandling"));
inline const Setting Regneark = StandardKey(QStringLiteral("Regneark"));
inline const Setting IntranettFil = StandardKey(QStringLiteral("intranettfil"));
inline const Setting HtmlHomePage = StandardKey(QStringLiteral("HTML_HomePage"));
// Read as "Hovedserver" too: keys compare without regard to case.
inline const Setting Hovedserver = StandardKey(QStringLiteral("HovedServer"));
inline const Setting MailAtFax = StandardKey(QStringLiteral("MailAtFax"));
} // namespace ini
