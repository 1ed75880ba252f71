#include "info/InfoOpen.h"

#include "app/WindowSystem.h"
#include "app/dialogs/MsgForm.h"
#include "app/platform/Shell.h"
#include "app/platform/TrustedFile.h"

#include <QFileInfo>

namespace {

bool Launch(const QString& file, const QString& folder)
{
    BusyCursor busy;
    return LaunchShell(file, QString(), folder);
}

} // namespace

bool OpenShownPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path)) {
        MsgDialog(QStringLiteral("Finner ikke"), path, QString(), MsgInformation);
        return false;
    }
    if (!Launch(path, QString())) {
        MsgDialog(QStringLiteral("Kan ikke åpne"), path, QString(), MsgInformation);
        return false;
    }
    return true;
}

bool OpenWebPage(const QString& address)
{
    if (!Launch(address, QString())) {
        MsgDialog(QStringLiteral("Kan ikke åpne nettsiden"), address, QString(), MsgInformation);
        return false;
    }
    return true;
}

bool RunOwnProgram(const QString& file, const QString& title)
{
    if (!QFileInfo::exists(file)) {
        MsgDialog(title + QStringLiteral(" er ikke installert."), file, QString(), MsgInformation);
        return false;
    }
    if (const QString why = WhyNotTrusted(file); !why.isEmpty()) {
        MsgDialog(title + QStringLiteral(" blir ikke startet."), file + QLatin1Char(' ') + why + QLatin1Char('.'),
                  QString(), MsgInformation);
        return false;
    }
    if (!Launch(file, QFileInfo(file).absolutePath())) {
        MsgDialog(QStringLiteral("Kan ikke starte ") + title + QLatin1Char('.'), file, QString(), MsgInformation);
        return false;
    }
    return true;
}
