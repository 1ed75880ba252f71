/*
 * Builds and reshapes file paths as plain strings, without looking at the disk. cleanPath drops a
 * trailing separator, so DataRoot sends its result through WithTrailingSeparator last.
 */
#include "app/core/Paths.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

QString DataRoot()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    const QString base = appData.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) : appData;
    return WithTrailingSeparator(QDir::toNativeSeparators(QDir::cleanPath(base + QStringLiteral("/Skarvona"))));
}

QString WithTrailingSeparator(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QDir::separator()) || path.endsWith(QLatin1Char('/')))
        return path;
    return path + QDir::separator();
}

QString KindToRelativePath(const QString& kind)
{
    QString rel = kind;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(rel);
}

QString ChangeExt(const QString& name, const QString& ext)
{
    // Without a separator sep is -1, so folder is empty and file is the whole name.
    const qsizetype sep = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const QString folder = name.left(sep + 1);
    QString file = name.mid(sep + 1);
    // The first dot counts, not the last: "a.b.c" with ext "txt" gives "a.txt".
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return folder + file + QLatin1Char('.') + ext;
    file.remove(dot + 1, 10);
    return folder + file + ext;
}
