/*
 * Finds the updater beside the program, checks it, launches it with the program's own path as
 * argument and then asks the program to end. Each step that fails logs a line, shows a message and
 * returns false before any termination is asked for.
 */
#include "app/Updater.h"

#include "app/Environment.h"
#include "app/Program.h"
#include "app/dialogs/MsgForm.h"
#include "app/platform/Shell.h"
#include "app/platform/TrustedFile.h"
#include "app/textfil.h"

#include <QFileInfo>

QString UpdaterFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("oppdater.exe");
#else
    return QStringLiteral("oppdater");
#endif
}

bool StartUpdate()
{
    // Only the program's own folder: the bin folder setting may come from a
    // fetched settings file or one in the working folder.
    const QString folder = ProgramFolder();
    const QString updater = folder + UpdaterFileName();
    if (!QFileInfo::exists(updater)) {
        WriteLog(QStringLiteral("ADVARSEL: fant ikke oppdateringsprogrammet ") + updater);
        MsgDialog(QStringLiteral("Oppdateringsprogrammet er ikke installert."), updater, QString(), MsgInformation);
        return false;
    }
    // An empty answer means no objection; otherwise the text is the reason, worded to follow the
    // file name in both the log and the message.
    if (const QString why = WhyNotTrusted(updater); !why.isEmpty()) {
        WriteLog(QStringLiteral("FEIL: starter ikke oppdateringsprogrammet ") + updater + QStringLiteral(", det ") + why);
        MsgDialog(QStringLiteral("Oppdateringsprogrammet blir ikke startet."),
                  updater + QLatin1Char(' ') + why + QLatin1Char('.'), QString(), MsgError);
        return false;
    }
    WriteLog(QStringLiteral("Starter oppdatering av programmet..."));
    // The path is one argument, whatever spaces or quotes it holds.
    QString quoted = ProgramPath();
    // Quotes inside the path are tripled before the outer pair goes on: a"b becomes "a"""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    if (!LaunchShell(updater, QLatin1Char('"') + quoted + QLatin1Char('"'), folder)) {
        WriteLog(QStringLiteral("FEIL: kan ikke starte oppdateringsprogrammet ") + updater);
        MsgDialog(QStringLiteral("Kan ikke starte oppdateringsprogrammet."), updater, QString(), MsgError);
        return false;
    }
    WriteLog(QStringLiteral("Avslutter ") + ProgramPath() + QStringLiteral(" for å oppdatere i fra internett."));
    // Comes last, as it closes open dialogs and quits a running message loop; it returns, so the
    // caller still gets true.
    RequestTerminate();
    return true;
}
