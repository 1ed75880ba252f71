/*
 * Lets the user edit the stored MySQL settings of one alias in a modal dialog. The constructor
 * only builds the widgets; showEvent fills them from the settings, and OkKnappClick checks and
 * stores them before it closes the dialog. No connection is tried, so an accepted dialog means
 * that the settings were stored, not that the server answered.
 */
#include "export/MySqlOppsett.h"

#include "app/dialogs/MsgForm.h"
#include "export/MySqlTilkobling.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TMySqlOppsettForm::TMySqlOppsettForm(const QString& alias, QWidget* parent)
    : QDialog(parent)
    , alias_(alias)
{
    setWindowTitle(QStringLiteral("Tilkobling til ") + alias);
    setModal(true);

    eServer = new QLineEdit(this);
    ePort = new QSpinBox(this);
    // The same range that LesMySqlTilkobling accepts, so a port stored here is read back
    // unchanged.
    ePort->setRange(1, 65535);
    eDatabase = new QLineEdit(this);
    eBrukernavn = new QLineEdit(this);
    ePassord = new QLineEdit(this);
    ePassord->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server:"), eServer);
    form->addRow(QStringLiteral("Port:"), ePort);
    form->addRow(QStringLiteral("Database:"), eDatabase);
    form->addRow(QStringLiteral("Brukernavn:"), eBrukernavn);
    form->addRow(QStringLiteral("Passord:"), ePassord);

    auto* buttons = new QDialogButtonBox(this);
    OkKnapp = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    OkKnapp->setDefault(true);
    AvbrytKnapp = buttons->addButton(QStringLiteral("&Avbryt"), QDialogButtonBox::RejectRole);
    // OK goes to OkKnappClick and not straight to accept, so the dialog cannot close with OK
    // before the checks and the storing have succeeded.
    connect(OkKnapp, &QPushButton::clicked, this, &TMySqlOppsettForm::OkKnappClick);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(340, sizeHint().height());
}

void TMySqlOppsettForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    const MySqlTilkobling t = LesMySqlTilkobling(alias_);
    eServer->setText(t.server);
    ePort->setValue(t.port);
    eDatabase->setText(t.database);
    eBrukernavn->setText(t.bruker);
    ePassord->setText(t.passord);
}

void TMySqlOppsettForm::OkKnappClick()
{
    MySqlTilkobling t;
    t.server = eServer->text().trimmed();
    t.port = ePort->value();
    t.database = eDatabase->text().trimmed();
    t.bruker = eBrukernavn->text().trimmed();
    // Unlike the other texts the password is not trimmed, since a space at either end may belong
    // to it.
    t.passord = ePassord->text();
    // Server and database are the two that oppsatt() demands; user and password may be empty. With
    // both missing, the server is asked for first.
    QLineEdit* missing = t.server.isEmpty() ? eServer : t.database.isEmpty() ? eDatabase : nullptr;
    if (missing) {
        MsgDialog(missing == eServer ? QStringLiteral("Servernavn mangler.") : QStringLiteral("Databasenavn mangler."),
                  QString(), QString(), MsgInformation);
        missing->setFocus(Qt::OtherFocusReason);
        return;
    }
    // On failure the dialog stays open with what was typed, so the user can try again or cancel.
    if (!LagreMySqlTilkobling(alias_, t)) {
        MsgDialog(QStringLiteral("Kan ikke lagre tilkoblingen til ") + alias_, QStringLiteral("Se loggfilen."),
                  QString(), MsgError);
        return;
    }
    accept();
}

bool EditMySqlTilkobling(const QString& alias, QWidget* parent)
{
    TMySqlOppsettForm form(alias, parent);
    return form.exec() == QDialog::Accepted;
}
