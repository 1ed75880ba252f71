#include "tools/ftpvern.h"

#include "app/core/IniDocument.h"
#include "app/textfil.h"
#include "tools/ftptls.h"

#include <QFileInfo>
#include <QStringList>

namespace {

struct Key {
    QString section;
    QString name;
};

const Key kConnectionKeys[] = {
    {QStringLiteral("STANDARD"), QStringLiteral("Net_Protokoll")},
    {QStringLiteral("STANDARD"), QStringLiteral("Net_Servernavn")},
    {QStringLiteral("STANDARD"), QStringLiteral("Net_Alias")},
    {QStringLiteral("STANDARD"), QStringLiteral("Net_SSLModus")},
    {QStringLiteral("STANDARD"), QStringLiteral("Net_SSLRotCA")},
    {QStringLiteral("SERVER-SETTING-FTP"), QStringLiteral("server")},
    {QStringLiteral("SERVER-SETTING-FTP"), QStringLiteral("ssl")},
    {QStringLiteral("SERVER-SETTING-FTP"), ftptls::kModeKey},
    {QStringLiteral("SERVER-SETTING-FTP"), ftptls::kCaKey},
};

// The keys whose fetched value or presence differed from the local one.
QStringList KeepLocal(IniDocument& fetched, const IniDocument& local)
{
    QStringList kept;
    for (const Key& k : kConnectionKeys) {
        const bool here = local.contains(k.section, k.name);
        const bool there = fetched.contains(k.section, k.name);
        if (here == there && (!here || local.value(k.section, k.name) == fetched.value(k.section, k.name)))
            continue;
        // Every copy goes, so that no duplicate is left to be read.
        fetched.remove(k.section, k.name);
        if (here)
            fetched.setValue(k.section, k.name, local.value(k.section, k.name));
        kept << k.section + QLatin1Char('/') + k.name;
    }
    return kept;
}

} // namespace

bool KeepLocalConnectionKeys(const QString& localPath, const QString& fetchedPath)
{
    // An empty document would be written over a copy that could not be read.
    if (!QFileInfo(fetchedPath).isReadable()) {
        WriteLog(QStringLiteral("FTP: Feil nr. 500, kan ikke lese ") + fetchedPath);
        return false;
    }
    IniDocument fetched = IniDocument::load(fetchedPath);
    const QStringList kept = KeepLocal(fetched, IniDocument::load(localPath));
    if (kept.isEmpty())
        return true;
    if (fetched.save(fetchedPath) != IniDocument::SaveResult::Written) {
        WriteLog(QStringLiteral("FTP: Feil nr. 500, kan ikke skrive ") + fetchedPath);
        return false;
    }
    WriteLog(QStringLiteral("ADVARSEL: ") + QFileInfo(localPath).fileName()
             + QStringLiteral(" er hentet uten verifisert TLS og beholder sine lokale verdier for ")
             + kept.join(QStringLiteral(", ")));
    return true;
}
