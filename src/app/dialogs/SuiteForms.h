#pragma once
#include <QDialog>

class QLabel;

// Windows the suite's shared units expect to exist. They are created at
// start-up and never shown by this program.

class TJaNeiAvbrytForm : public QDialog {
    Q_OBJECT
public:
    explicit TJaNeiAvbrytForm(QWidget* parent = nullptr);
};

class TInputForm : public QDialog {
    Q_OBJECT
public:
    explicit TInputForm(QWidget* parent = nullptr);
};

class TProgForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgForm(QWidget* parent = nullptr);
};

// An item picture window.
class TBildeForm : public QDialog {
    Q_OBJECT
public:
    explicit TBildeForm(QWidget* parent = nullptr);

    QLabel* Bilde;
};
