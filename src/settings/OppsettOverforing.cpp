// "Send til server" and "Hent fra server": the configuration files over FTP.
//
// The three fields of the group are handed to the transfer as its server,
// user and password, and the transfer connects with its own stored account
// ("SERVER-SETTING-FTP"), as the login window's fetch does: that account also
// holds the port, the folder and TLS, and keeps its password sealed, so one
// machine reaches one server whichever window moves the files.
#include "app/IniStore.h"
#include "app/dialogs/MsgForm.h"
#include "settings/Timesetu.h"
#include "tools/ftpunit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

void TOppsettDialog::SendKnappClick()
{
    SetFtpAccount(eConfigServer->text(), eConfigID->text(), eConfigPassord->text());
    // What goes across is what the program holds now.
    if (!SaveSettings()) {
        MsgDialog(QStringLiteral("Kan ikke lagre oppsettet i ") + Settings().notSaved(),
                  QStringLiteral("Ingenting er sendt til serveren."), QString(), MsgError);
        return;
    }
    for (const QString& file : ConfigFiles(eConfigBruker->isChecked(), eConfigHosts->isChecked())) {
        if (!QFileInfo(file).isFile()) {
            MsgDialog(QStringLiteral("Finner ikke filen ") + file, QStringLiteral("Den og filene etter er ikke sendt."),
                      QString(), MsgError);
            return;
        }
        if (UploadFile(file))
            continue;
        // A refused upload has been shown by the transfer, a missing server
        // setting too; a connection that failed only went to the log.
        if (FtpLastError() == kFtpNoUploadConnection && !FtpGlobals().server.isEmpty())
            MsgDialog(QStringLiteral("Kan ikke koble til ") + FtpGlobals().server, FtpLastReason(),
                      QStringLiteral("Filen ") + file + QStringLiteral(" og filene etter er ikke sendt."), MsgError);
        return;
    }
}

void TOppsettDialog::HentFraServerKnappClick()
{
    if (!FetchConfigFiles(eConfigServer->text(), eConfigID->text(), eConfigPassord->text(), eConfigBruker->isChecked(),
                          eConfigHosts->isChecked()))
        MsgDialog(QStringLiteral("Oppsettet kunne ikke hentes fra serveren."), FtpLastReason(),
                  QStringLiteral("Filene som ikke kom, er som før."), MsgError);
    Les();
}
