#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Program informasjon": the suite's version and date, the engine the data
// lives in, the update from the internet and the way to the system information.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Version;
    QLabel* Dato;
    QLabel* Databaser;
    QPushButton* OppdaterKnapp;
    QPushButton* SysInfoKnapp;
    QPushButton* OKButton;

    void OppdaterKnappClick();
    void SysInfoKnappClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placed_ = false;
};

// Creates the box, shows it modally and releases it.
void ShowAboutBox();
