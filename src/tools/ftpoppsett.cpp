#include "tools/ftpoppsett.h"

#include "app/IniStore.h"
#include "app/dialogs/MsgForm.h"
#include "app/keys/FtpKeys.h"
#include "app/platform/Secrets.h"
#include "tools/ftptls.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kDefaultPort = 21;

// A host name or address the client can be pointed at: one name, no user
// part, no path.
bool HostAllowed(const QString& host)
{
    // These characters are refused before QUrl sees the text, so "user@host" and "host/folder"
    // fail whatever its parser would make of them.
    if (host.isEmpty() || host.contains(QLatin1Char('@')) || host.contains(QLatin1Char('/')) ||
        host.contains(QLatin1Char('\\')))
        return false;
    QUrl url;
    url.setHost(host, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

} // namespace

TServerOppsettForm::TServerOppsettForm(const QString& kind, QWidget* parent)
    : QDialog(parent)
    , kind_(kind)
{
    setWindowTitle(QStringLiteral("Oppsett på server"));
    setModal(true);

    eNavn = new QLineEdit(this);
    eServer = new QLineEdit(this);
    eMappe = new QLineEdit(this);
    eBrukernavn = new QLineEdit(this);
    ePassord = new QLineEdit(this);
    ePassord->setEchoMode(QLineEdit::Password);
    ePassord->setToolTip(QStringLiteral("Dobbelklikk for å skjule/vise passord i klartekst"));
    // The filter sees the double click before the field does; without it PassordDblClick would not
    // run.
    ePassord->installEventFilter(this);
    ePort = new QSpinBox(this);
    ePort->setRange(1, 65535);
    SSL = new QCheckBox(QStringLiteral("SSL"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Navn:"), eNavn);
    form->addRow(QStringLiteral("Server:"), eServer);
    form->addRow(QStringLiteral("Mappe:"), eMappe);
    form->addRow(QStringLiteral("Brukernavn:"), eBrukernavn);
    form->addRow(QStringLiteral("Passord:"), ePassord);
    form->addRow(QStringLiteral("Port:"), ePort);
    form->addRow(QString(), SSL);

    auto* buttons = new QDialogButtonBox(this);
    OkKnapp = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    OkKnapp->setDefault(true);
    AvbrytKnapp = buttons->addButton(QStringLiteral("&Avbryt"), QDialogButtonBox::RejectRole);
    connect(OkKnapp, &QPushButton::clicked, this, &TServerOppsettForm::OkKnappClick);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(340, sizeHint().height());
}

void TServerOppsettForm::FormShow()
{
    eNavn->setText(ReadIniString(ini::ServerName(kind_)));
    eServer->setText(ReadIniString(ini::ServerHost(kind_)));
    eMappe->setText(ReadIniString(ini::ServerFolder(kind_)));
    eBrukernavn->setText(ReadIniString(ini::ServerUsername(kind_)));
    ePassord->setText(UnprotectSecret(ReadIniString(ini::ServerPassword(kind_))));
    ePassord->setEchoMode(QLineEdit::Password);
    const int port = ReadIniInteger(ini::ServerPort(kind_));
    ePort->setValue(port >= 1 && port <= 65535 ? port : kDefaultPort);
    // The box shows whether the link is encrypted, a missing mode as the default.
    sslShown_ = ftptls::StoredMode() != ftptls::Modes().first();
    SSL->setChecked(sslShown_);
}

void TServerOppsettForm::Lagre()
{
    WriteIniString(ini::ServerName(kind_), eNavn->text());
    WriteIniString(ini::ServerHost(kind_), eServer->text().trimmed());
    WriteIniString(ini::ServerFolder(kind_), eMappe->text());
    WriteIniString(ini::ServerUsername(kind_), eBrukernavn->text());
    WriteIniString(ini::ServerPassword(kind_), ProtectSecret(ePassord->text()));
    WriteIniInteger(ini::ServerPort(kind_), ePort->value());
    // Only a box the user changed names a mode: "require" or a default stays as it was.
    if (SSL->isChecked() != sslShown_)
        WriteIniString(ini::FtpSslModus, SSL->isChecked() ? ftptls::DefaultMode() : ftptls::Modes().first());
}

void TServerOppsettForm::OkKnappClick()
{
    const QString server = eServer->text().trimmed();
    // A refused name keeps the dialog open with the other fields as typed, and nothing is stored.
    // The message depends on whether the name is empty or malformed.
    if (!HostAllowed(server)) {
        MsgDialog(server.isEmpty() ? QStringLiteral("Servernavn mangler.") : QStringLiteral("Ugyldig servernavn:"),
                  server, QString(), MsgInformation);
        eServer->setFocus(Qt::OtherFocusReason);
        return;
    }
    Lagre();
    accept();
}

void TServerOppsettForm::PassordDblClick()
{
    ePassord->setEchoMode(ePassord->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TServerOppsettForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

bool TServerOppsettForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ePassord && event->type() == QEvent::MouseButtonDblClick) {
        PassordDblClick();
        // Returning true ends the event here, so the field does not also select the text under the
        // pointer.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool EditServerSettings(const QString& caption, const QString& kind)
{
    TServerOppsettForm form(kind);
    // Replaces the title set by the constructor, so one dialog can serve several kinds of server.
    form.setWindowTitle(caption);
    return form.exec() == QDialog::Accepted;
}
