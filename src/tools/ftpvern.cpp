#include "tools/ftpvern.h"

#include "app/core/IniDocument.h"
#include "app/keys/FolderKeys.h"
#include "app/keys/FtpKeys.h"
#include "app/keys/NetKeys.h"
#include "app/textfil.h"

#include <QFileInfo>
#include <QStringList>
#include <iterator>
#include <vector>

namespace {

const Setting kConnectionKeys[] = {
    ini::NetProtokoll, ini::NetServernavn, ini::NetAlias, ini::NetSslModus, ini::NetSslRotCa,
    ini::ServerHost(ini::FtpKind), ini::FtpSsl, ini::FtpSslModus, ini::FtpSslRotCa,
};

// Where the files go: a section kept whole, and the key that names the main file.
const QString kFolders = ini::Folder(QString()).section;
const Setting kFileKeys[] = {ini::IniAlias};

// Gives k the local file's value (or takes it out); true when the fetched
// value or presence differed.
bool KeepLocal(IniDocument& fetched, const IniDocument& local, const Setting& k)
{
    const bool here = local.contains(k.section, k.name);
    const bool there = fetched.contains(k.section, k.name);
    if (here == there && (!here || local.value(k.section, k.name) == fetched.value(k.section, k.name)))
        return false;
    // Every copy goes, so that no duplicate is left to be read.
    fetched.remove(k.section, k.name);
    if (here)
        fetched.setValue(k.section, k.name, local.value(k.section, k.name));
    return true;
}

// The keys whose fetched value or presence differed from the local one.
QStringList KeepLocal(IniDocument& fetched, const IniDocument& local, bool verified)
{
    std::vector<Setting> keys;
    if (!verified)
        keys.assign(std::begin(kConnectionKeys), std::end(kConnectionKeys));
    keys.insert(keys.end(), std::begin(kFileKeys), std::end(kFileKeys));
    for (const QString& name : local.keys(kFolders) + fetched.keys(kFolders))
        keys.push_back({SettingsFile::Main, kFolders, name});
    QStringList kept;
    for (const Setting& k : keys) {
        const QString name = k.section + QLatin1Char('/') + k.name;
        if (!kept.contains(name, Qt::CaseInsensitive) && KeepLocal(fetched, local, k))
            kept << name;
    }
    return kept;
}

} // namespace

bool KeepLocalKeys(const QString& localPath, const QString& fetchedPath, bool verified)
{
    // An empty document would be written over a copy that could not be read.
    if (!QFileInfo(fetchedPath).isReadable()) {
        WriteLog(QStringLiteral("FTP: Feil nr. 500, kan ikke lese ") + fetchedPath);
        return false;
    }
    IniDocument fetched = IniDocument::load(fetchedPath);
    const QStringList kept = KeepLocal(fetched, IniDocument::load(localPath), verified);
    if (kept.isEmpty())
        return true;
    if (fetched.save(fetchedPath) != IniDocument::SaveResult::Written) {
        WriteLog(QStringLiteral("FTP: Feil nr. 500, kan ikke skrive ") + fetchedPath);
        return false;
    }
    WriteLog(QStringLiteral("ADVARSEL: ") + QFileInfo(localPath).fileName()
             + (verified ? QStringLiteral(" er hentet og beholder sine lokale verdier for ")
                         : QStringLiteral(" er hentet uten verifisert TLS og beholder sine lokale verdier for "))
             + kept.join(QStringLiteral(", ")));
    return true;
}
