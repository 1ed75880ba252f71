#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QShowEvent;

// The delete confirmation. "&Avbryt" has the focus first, so Enter alone
// never deletes.
class TSlettedialog : public QDialog {
    Q_OBJECT
public:
    explicit TSlettedialog(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* OkKnapp;     // "O&k", result OK
    QPushButton* AvbrytKnapp; // "&Avbryt", result cancel

protected:
    void showEvent(QShowEvent* e) override;
};

// True when "O&k" was pressed.
bool DeleteDialog(const QString& text);
