#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QShowEvent;

// The yes/no question. The window holds the answer, which starts as the
// caller's default and stays so unless "&Ja" or "&Nei" is pressed.
class TJaNeiForm : public QDialog {
    Q_OBJECT
public:
    explicit TJaNeiForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* JaKnapp;
    QPushButton* NeiKnapp;
    bool Answer = false;

    static constexpr int kDesignWidth = 250;
    static constexpr int kHeight = 100;

    // Question and default; widens the window when the question needs it.
    void setQuestion(const QString& question, bool defaultAnswer);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void place();
};

bool JaNei(const QString& question, bool defaultAnswer);
