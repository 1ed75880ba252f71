/*
 * Works out the per-user data folder as text only; nothing is created on disk.
 */
#include "app/core/Paths.h"

#include <QDir>
#include <QStandardPaths>

QString DataRoot()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    const QString base = appData.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : appData;
    return WithTrailingSeparator(QDir::toNativeSeparators(QDir::cleanPath(base + QStringLiteral("/Skarvona"))));
}

QString WithTrailingSeparator(const QString& path)
{
    // An empty path stays empty, since a lone separator would mean the root.
    if (path.isEmpty() || path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QDir::separator();
}
