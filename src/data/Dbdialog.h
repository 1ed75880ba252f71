#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

// Moves one table or all tables to another database alias.
class TAliasdialog : public QDialog {
    Q_OBJECT
public:
    explicit TAliasdialog(QWidget* parent = nullptr);

    QLabel* Forklaring;
    QLabel* Label1;
    QComboBox* Aliasnavn;
    QPushButton* BrukKnapp; // "Endre alle tabeller"
    QPushButton* OKBtn;     // "Endre valgt tabell"
    QPushButton* CancelBtn;

    void FormShow();
    void OKBtnClick();
    void BrukKnappClick();
    void CancelBtnClick();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* e) override;
};

// The one dialog of the run, made on first use.
TAliasdialog* Aliasdialog();
void ResetAliasdialog();

// Shows the dialog modally; true when it closed with one of the two change buttons.
bool ChooseDatabaseDialog();
