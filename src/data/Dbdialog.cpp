/*
 * Lets the user pick or type a database alias and stores it, for one table or for all. Each show
 * refills the list from the server session and selects the alias in use. Both change buttons store
 * the name and accept; the one for all tables also calls the hook that reopens the files. Accept
 * and reject both end in done, which saves the text in the box as the last used database before
 * the dialog closes.
 */
#include "data/Dbdialog.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/NetKeys.h"
#include "data/engine/Engine.h"
#include "data/tabell/TableModule.h"
#include "data/tabell/Tableuni.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TAliasdialog*& instance()
{
    static TAliasdialog* d = nullptr;
    return d;
}

} // namespace

TAliasdialog::TAliasdialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Koble til database:"));
    Forklaring = new QLabel(QStringLiteral("Velg hvilken database du vil koble deg til. Velg å endre alle hvis du "
                                           "vil lukke alle tabeller i gjeldende database og bruke tabeller fra den "
                                           "nye databasen."),
                            this);
    Forklaring->setWordWrap(true);
    Forklaring->setGeometry(12, 10, 356, 64);
    Aliasnavn = new QComboBox(this);
    Aliasnavn->setEditable(true);
    Aliasnavn->setInsertPolicy(QComboBox::NoInsert);
    Aliasnavn->setGeometry(100, 84, 268, 23);
    Label1 = new QLabel(QStringLiteral("Database:"), this);
    Label1->setBuddy(Aliasnavn);
    Label1->setGeometry(12, 85, 84, 21);

    BrukKnapp = new QPushButton(QStringLiteral("Endre alle tabeller"), this);
    BrukKnapp->setDefault(true);
    BrukKnapp->setGeometry(12, 124, 130, 27);
    OKBtn = new QPushButton(QStringLiteral("Endre valgt tabell"), this);
    // Without auto default a focused button does not take over as the default, which stays
    // BrukKnapp.
    OKBtn->setAutoDefault(false);
    OKBtn->setGeometry(148, 124, 130, 27);
    CancelBtn = new QPushButton(QStringLiteral("&Avbryt"), this);
    CancelBtn->setAutoDefault(false);
    CancelBtn->setGeometry(284, 124, 84, 27);
    setFixedSize(380, 164);

    connect(BrukKnapp, &QPushButton::clicked, this, &TAliasdialog::BrukKnappClick);
    connect(OKBtn, &QPushButton::clicked, this, &TAliasdialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAliasdialog::CancelBtnClick);
}

void TAliasdialog::FormShow()
{
    // The same dialog can be shown many times, so the names from the last time are cleared first.
    Aliasnavn->clear();
    if (TableModule().serverSession) {
        QString why;
        Aliasnavn->addItems(TableModule().serverSession()->aliasNames(&why));
        if (!why.isEmpty())
            TableError(0, QStringLiteral("Kan ikke lese listen over databaser"), QString(), why);
    }
    // In an editable box this sets the text even when the list lacks the name or could not be
    // read.
    Aliasnavn->setCurrentText(NetAlias());
    Aliasnavn->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = Aliasnavn->lineEdit())
        edit->selectAll();
}

void TAliasdialog::OKBtnClick()
{
    WriteIniString(ini::NetAlias, Aliasnavn->currentText());
    accept();
}

void TAliasdialog::BrukKnappClick()
{
    // Stored before the hook runs, so the new alias is in the settings when the files are
    // reopened.
    WriteIniString(ini::NetAlias, Aliasnavn->currentText());
    if (TableModule().reopenAllFiles)
        TableModule().reopenAllFiles();
    accept();
}

void TAliasdialog::CancelBtnClick()
{
    // Put back before reject, since done then stores whatever the box holds as the last used
    // database.
    Aliasnavn->setCurrentText(NetAlias());
    reject();
}

void TAliasdialog::FormClose()
{
    WriteIniString(ini::DatabaseSistBrukt, Aliasnavn->currentText());
}

void TAliasdialog::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TAliasdialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

TAliasdialog* Aliasdialog()
{
    if (!instance())
        instance() = new TAliasdialog;
    return instance();
}

void ResetAliasdialog()
{
    // The dialog has no parent that would delete it; the next Aliasdialog() call makes a new one.
    delete instance();
    instance() = nullptr;
}

bool ChooseDatabaseDialog()
{
    return Aliasdialog()->exec() == QDialog::Accepted;
}
