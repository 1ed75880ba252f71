#pragma once
#include <QString>

// The release this program belongs to, as the information windows show it.
namespace ProgramVersion {
inline const QString suite = QStringLiteral("4.98");
inline const QString initVersion = QStringLiteral("5.13");
inline const QString buildNr = QStringLiteral("364");
inline const QString buildDate = QStringLiteral("30.01.2011");
inline const QString buildId = QStringLiteral("KRT");
inline const QString majorVersion = QStringLiteral("4");
} // namespace ProgramVersion
