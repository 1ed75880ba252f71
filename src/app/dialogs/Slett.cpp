/*
 * Asks the user to confirm a deletion in a fixed-size modal dialog. DeleteDialog builds a new
 * dialog for each question, replaces the default text and turns the exec() result into a bool; the
 * buttons end exec() through accept and reject.
 */
#include "app/dialogs/Slett.h"
#include "app/dialogs/PlainLetters.h"
#include "app/dialogs/TitleBar.h"
#include "app/WindowSystem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

TSlettedialog::TSlettedialog(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::None, true))
{
    setWindowTitle(QStringLiteral("Slett"));
    setFixedSize(300, 110);

    Label1 = new QLabel(QStringLiteral("Vil du slette denne fra filen?"), this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette maroon = Label1->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(maroon);
    Label1->setGeometry(10, 8, width() - 20, 2 * Label1->fontMetrics().lineSpacing() + 8);

    OkKnapp = new QPushButton(QStringLiteral("O&k"), this);
    AvbrytKnapp = new QPushButton(QStringLiteral("&Avbryt"), this);
    // The buttons sit 8 pixels either side of the middle: at width 300, this one spans 67 to 142
    // and the other starts at 158.
    OkKnapp->setGeometry(width() / 2 - 8 - 75, 72, 75, 25);
    AvbrytKnapp->setGeometry(width() / 2 + 8, 72, 75, 25);
    AvbrytKnapp->setDefault(true);
    connect(OkKnapp, &QPushButton::clicked, this, &QDialog::accept);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the creation of the window's buttons only in spirit: they are looked up at each
    // key press, so K accepts and A rejects.
    AnswerByPlainLetters(this);
}

void TSlettedialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AvbrytKnapp->setFocus(Qt::OtherFocusReason);
}

bool DeleteDialog(const QString& text)
{
    // With no way to ask, the answer is no and nothing gets deleted.
    if (!HaveWindowSystem())
        return false;
    auto dialog = std::make_unique<TSlettedialog>();
    dialog->Label1->setText(text);
    return dialog->exec() == QDialog::Accepted;
}
