#pragma once
#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QShowEvent;
class QStatusBar;

// The error window of the table operations: main text, second text and a
// status row with the error class, number and an extra text. Its menu lets
// the user end the program or look at the log.
class TErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit TErrorForm(QWidget* parent = nullptr);

    QMenuBar* MainMenu;
    QMenu* Handling;
    QAction* AvsluttProgram;
    QAction* AvbrytProgram;
    QAction* VisLoggfil;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3; // the engine's reason, when there is one (hidden otherwise)
    QPushButton* OkKnapp;
    QStatusBar* StatusBar;
    QLabel* Panel0; // error class, centered
    QLabel* Panel1; // error number, right-aligned
    QLabel* Panel2; // extra text

    void AvsluttProgramClick();
    void AvbrytProgramClick();
    void VisLoggfilClick();

protected:
    void showEvent(QShowEvent* e) override;
};
