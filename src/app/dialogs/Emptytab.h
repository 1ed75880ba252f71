#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;

// The warning before a whole table is emptied. The large "&Avbryt
// operasjonen" has the focus first.
class TEmptyDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEmptyDialog(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OkKnapp;     // "O&k, tøm hele tabellen ", result OK
    QPushButton* AvbrytKnapp; // "&Avbryt operasjonen", result cancel

protected:
    void showEvent(QShowEvent* e) override;
};

// True when "O&k, tøm hele tabellen " was pressed.
bool EmptyTableDialog();
