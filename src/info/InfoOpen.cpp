/*
 * Hands files, folders, web pages and programs to ShellOpen and answers true only when that
 * succeeded. Each refusal is shown in a message box, except an empty path, which is passed over
 * silently.
 */
#include "info/InfoOpen.h"

#include "app/Felles.h"
#include "app/dialogs/MsgForm.h"
#include "app/platform/TrustedFile.h"

#include <QFileInfo>

bool OpenShownPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Tested first so that a missing path gets its own message; exists() is true for folders as
    // well as files.
    if (!QFileInfo::exists(path)) {
        MsgDialog(QStringLiteral("Finner ikke"), path, QString(), MsgInformation);
        return false;
    }
    if (!ShellOpen(path, QString(), QString())) {
        MsgDialog(QStringLiteral("Kan ikke åpne"), path, QString(), MsgInformation);
        return false;
    }
    return true;
}

bool OpenWebPage(const QString& address)
{
    if (!ShellOpen(address, QString(), QString())) {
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
    // An empty answer lets the program run. Any other text is the reason, shown after the file
    // name, and the return keeps ShellOpen from being reached.
    if (const QString why = WhyNotTrusted(file); !why.isEmpty()) {
        MsgDialog(title + QStringLiteral(" blir ikke startet."), file + QLatin1Char(' ') + why + QLatin1Char('.'),
                  QString(), MsgInformation);
        return false;
    }
    if (!ShellOpen(file, QString(), QFileInfo(file).absolutePath())) {
        MsgDialog(QStringLiteral("Kan ikke starte ") + title + QLatin1Char('.'), file, QString(), MsgInformation);
        return false;
    }
    return true;
}
