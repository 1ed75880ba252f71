#pragma once
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// Asks whether a new company record is a customer or a supplier.
class TVelgFirmaVindu : public QDialog {
    Q_OBJECT
public:
    explicit TVelgFirmaVindu(QWidget* parent = nullptr);

    QGroupBox* Velg;
    QRadioButton* Valg1; // "FirmaDef1", the customer
    QRadioButton* Valg2; // "FirmaDef2"
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // The results for the caller.
    bool Kunde = false;
    bool Avbrutt = true;

    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* e) override;
};
