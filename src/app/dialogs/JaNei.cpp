/*
 * Asks one question in a modal window and returns the answer as a bool. JaNei builds a new window
 * for each call, setQuestion fills and sizes it, and the buttons store their answer before closing
 * it. The result is read from Answer and not from the dialog code, so closing the window otherwise
 * yields the default.
 */
#include "app/dialogs/JaNei.h"
#include "app/dialogs/PlainLetters.h"
#include "app/dialogs/TitleBar.h"
#include "app/WindowSystem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 60;

} // namespace

TJaNeiForm::TJaNeiForm(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::Close, true))
{
    setWindowTitle(QStringLiteral("?"));
    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);

    JaKnapp = new QPushButton(QStringLiteral("&Ja"), this);
    NeiKnapp = new QPushButton(QStringLiteral("&Nei"), this);
    JaKnapp->resize(kButtonWidth, kButtonHeight);
    NeiKnapp->resize(kButtonWidth, kButtonHeight);
    connect(JaKnapp, &QPushButton::clicked, this, [this] {
        Answer = true;
        accept();
    });
    connect(NeiKnapp, &QPushButton::clicked, this, [this] {
        Answer = false;
        // "Nei" accepts too: only Answer tells the two buttons apart.
        accept();
    });
    setFixedSize(kDesignWidth, kHeight);
    place();
    AnswerByPlainLetters(this);
}

void TJaNeiForm::place()
{
    Label1->setGeometry(0, 16, width(), Label1->fontMetrics().height() + 4);
    const int center = width() / 2;
    // At width 250 the centre is 125: "Ja" covers 42 to 117 and "Nei" starts at 133.
    JaKnapp->move(center - 8 - JaKnapp->width(), kButtonTop);
    NeiKnapp->move(center + 8, kButtonTop);
}

void TJaNeiForm::setQuestion(const QString& question, bool defaultAnswer)
{
    Answer = defaultAnswer;
    Label1->setText(question);
    const int needed = Label1->fontMetrics().horizontalAdvance(question) + 50;
    // The window only grows, and does so before place, which centres by the current width.
    if (needed > width())
        setFixedSize(needed, kHeight);
    place();
    // The focused button is the one Enter presses.
    QPushButton* first = defaultAnswer ? JaKnapp : NeiKnapp;
    first->setDefault(true);
}

void TJaNeiForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    (Answer ? JaKnapp : NeiKnapp)->setFocus(Qt::OtherFocusReason);
}

bool JaNei(const QString& question, bool defaultAnswer)
{
    if (!HaveWindowSystem())
        return defaultAnswer;
    // Declared outside the block so that the window outlives the busy cursor, which must be gone
    // before the user is asked.
    std::unique_ptr<TJaNeiForm> form;
    {
        BusyCursor wait; // while the window is built
        form = std::make_unique<TJaNeiForm>();
        form->setQuestion(question.left(255), defaultAnswer);
    }
    form->exec();
    return form->Answer;
}
