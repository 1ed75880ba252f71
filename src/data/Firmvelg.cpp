/*
 * Asks with two radio buttons which kind of company to register and leaves the answer in Kunde and
 * Avbrutt. Each show reads the button texts from the settings and marks the dialog as cancelled;
 * only the Ok button clears that mark. A caller has to read Avbrutt first, as Kunde changes only
 * on Ok.
 */
#include "data/Firmvelg.h"

#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TVelgFirmaVindu::TVelgFirmaVindu(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Registrer nytt firma"));
    Velg = new QGroupBox(QStringLiteral("Velg:"), this);
    Velg->setGeometry(12, 8, 236, 84);
    Valg1 = new QRadioButton(Velg);
    Valg2 = new QRadioButton(Velg);
    auto* layout = new QVBoxLayout(Velg);
    layout->addWidget(Valg1);
    layout->addWidget(Valg2);
    // Set only here, so a dialog object shown again keeps the choice made last.
    Valg1->setChecked(true);

    OKBtn = new QPushButton(QStringLiteral("O&k"), this);
    OKBtn->setDefault(true);
    OKBtn->setGeometry(40, 104, 80, 27);
    CancelBtn = new QPushButton(QStringLiteral("&Avbryt"), this);
    CancelBtn->setAutoDefault(false);
    CancelBtn->setGeometry(140, 104, 80, 27);
    setFixedSize(260, 142);

    connect(OKBtn, &QPushButton::clicked, this, &TVelgFirmaVindu::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TVelgFirmaVindu::CancelBtnClick);
}

void TVelgFirmaVindu::FormShow()
{
    Valg1->setText(ReadIniString(ini::FirmaDef(1)));
    Valg2->setText(ReadIniString(ini::FirmaDef(2)));
    // Closed any other way than "O&k", the choice counts as cancelled.
    Avbrutt = true;
}

void TVelgFirmaVindu::OKBtnClick()
{
    // Both results are set before accept, which ends a modal exec.
    Kunde = Valg1->isChecked();
    Avbrutt = false;
    accept();
}

void TVelgFirmaVindu::CancelBtnClick()
{
    Avbrutt = true;
    reject();
}

void TVelgFirmaVindu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}
