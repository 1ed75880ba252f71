/*
 * Keeps track of which files in a folder still hold exactly what the program wrote, by comparing
 * their SHA-256 with a stored list. The constructor loads the list; ledig is asked before a write,
 * and skrevet records the hash after it. skrevet and slett change the list in memory only, so
 * lagre has to be called for the changes to reach the disk.
 */
#include "export/EgneFiler.h"

#include "app/dialogs/FeilBox.h"
#include "app/textfil.h"
#include "export/ExportFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

const QString EgneFiler::kListe = QStringLiteral(".uttak-filer");

EgneFiler::EgneFiler(const QString& folder) : folder_(folder)
{
    QFile list(path(kListe));
    if (!list.open(QIODevice::ReadOnly))
        return;
    // "{64 hex digits}  {name}"; a line of anything else names nothing.
    for (const QByteArray& line : list.readAll().split('\n')) {
        // 64 digits, two spaces and at least one character of name make 67. The empty piece after
        // the last line break is dropped here too.
        if (line.size() < 67 || line.mid(64, 2) != "  ")
            continue;
        const QByteArray sha = QByteArray::fromHex(line.left(64));
        const QString name = QString::fromUtf8(line.mid(66));
        // fromHex skips characters that are not hex digits, so a damaged hash comes out shorter
        // than 32 bytes. A name with a slash could point outside the folder.
        if (sha.size() == 32 && !name.contains(QLatin1Char('/')))
            liste_.insert(name, sha);
    }
}

QString EgneFiler::path(const QString& name) const
{
    return QDir(folder_).filePath(name);
}

bool EgneFiler::egen(const QString& name) const
{
    const auto it = liste_.constFind(name);
    if (it == liste_.constEnd())
        return false;
    QFile f(path(name));
    QCryptographicHash sha(QCryptographicHash::Sha256);
    // A file that cannot be opened or read counts as not the program's own, so it is left alone.
    return f.open(QIODevice::ReadOnly) && sha.addData(&f) && sha.result() == *it;
}

bool EgneFiler::ledig(const QString& name) const
{
    const QFileInfo file(path(name));
    // Tested first because exists() follows links and would report a broken one as no file.
    if (file.isSymLink())
        return false; // its target is no file of this folder
    return !file.exists() || file.isDir() || egen(name);
}

void EgneFiler::skrevet(const QString& name, const QByteArray& sha256)
{
    auto it = liste_.find(name);
    // An unchanged hash leaves endret_ as it is, so an identical export does not cause the list to
    // be rewritten.
    if (it != liste_.end() && *it == sha256)
        return;
    liste_.insert(name, sha256);
    endret_ = true;
}

bool EgneFiler::slett(const QString& name)
{
    if (!liste_.contains(name))
        return true;
    const QString file = path(name);
    // When the removal fails the entry stays on the list, so a later call can try again.
    if (egen(name) && !QFile::remove(file)) {
        const QString text = QStringLiteral("Feil under sletting av fil ") + QDir::toNativeSeparators(file);
        WriteLog(text);
        ShowFeilBox(text);
        return false;
    }
    // Gone, or the firm's now: no longer the program's.
    liste_.remove(name);
    endret_ = true;
    return true;
}

bool EgneFiler::lagre()
{
    if (!endret_)
        return true;
    QStringList names = liste_.keys();
    // QHash has no fixed order; sorting gives the same list the same bytes each time.
    std::sort(names.begin(), names.end());
    QByteArray text;
    for (const QString& name : names)
        text += liste_.value(name).toHex() + "  " + name.toUtf8() + '\n';
    ExportFile f;
    if (!f.create(path(kListe)) || !f.write(text) || !f.commit())
        return false;
    // Cleared only after the commit, so a failed save is tried again at the next call.
    endret_ = false;
    return true;
}
