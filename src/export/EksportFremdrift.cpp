/*
 * Runs an export under a progress window and, if the user stopped it, tells what became of the
 * file.
 */
#include "export/EksportFremdrift.h"

#include "app/dialogs/Fremdrift.h"
#include "app/dialogs/MsgForm.h"

#include <QDir>
#include <QFileInfo>

bool EksportMedFremdrift(QWidget* parent, const QString& fileName, const std::function<bool(Fremdrift*)>& run)
{
    const bool fantes = QFileInfo::exists(fileName);
    bool avbrutt = false;
    bool ok = false;
    {
        Fremdrift fremdrift(parent, QStringLiteral("Skriver ") + QFileInfo(fileName).fileName() + QStringLiteral(" ..."),
                            QStringLiteral("Eksporter"));
        ok = run(&fremdrift);
        avbrutt = fremdrift.avbrutt();
    }
    if (avbrutt)
        MsgDialog(QStringLiteral("Eksporten er avbrutt"),
                  fantes ? QStringLiteral("Filen er som før:") : QStringLiteral("Ingen fil er skrevet:"),
                  QDir::toNativeSeparators(fileName), MsgInformation);
    return ok;
}
