/*
 * Carries whole text files to and from strings, where an empty text and a file without lines
 * answer to each other.
 */
#include "settings/OppsettTekstfil.h"

#include "app/core/cp1252.h"
#include "export/ExportFile.h"

#include <QFile>
#include <QFileInfo>

TekstfilLest LesTekstfil(const QString& path, QString& text)
{
    text.clear();
    if (!QFileInfo::exists(path))
        return TekstfilLest::Mangler;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TekstfilLest::Feil;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so only this test keeps half a file
    // from counting as read.
    if (file.error() != QFileDevice::NoError)
        return TekstfilLest::Feil;
    text = cp1252::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The last line's end ends the text; it opens no empty line after it.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return TekstfilLest::Lest;
}

bool SkrivTekstfil(const QString& path, const QString& text)
{
    ExportFile file;
    if (!file.create(path))
        return false;
    // Splitting an empty text gives one empty line, which would then be written.
    if (!text.isEmpty()) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!file.writeLine(line))
                return false;
    }
    return file.commit();
}
