#pragma once
#include <QString>

// The release this program belongs to, as the information windows show it.
// The suite's version and build number are the project's version in
// CMakeLists.txt (4.98.364: suite 4.98, build 364), as the package's is.
namespace ProgramVersion {
inline const QString suite = QStringLiteral(UTTAK_SUITE_VERSION);
inline const QString initVersion = QStringLiteral("5.13");
inline const QString buildNr = QStringLiteral(UTTAK_BUILD_NR);
inline const QString buildDate = QStringLiteral("30.01.2011");
inline const QString buildId = QStringLiteral("KRT");
inline const QString majorVersion = QStringLiteral("4");
// One form for the package and "uttak --version".
inline const QString release = suite + QLatin1Char('.') + buildNr;
} // namespace ProgramVersion
