/*
 * Asks for confirmation with a fixed-size modal window and returns the choice as a bool. The
 * constructor measures the three texts, fixes the window width from them and then places labels
 * and buttons, so the order of these steps matters. Only the OK button accepts; cancelling or
 * Escape rejects and gives false.
 */
#include "app/dialogs/Emptytab.h"
#include "app/dialogs/TitleBar.h"
#include "app/WindowSystem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

QLabel* Line(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void Place(QLabel* label, int top)
{
    const QWidget* parent = label->parentWidget();
    // Reads the parent's width, so the window must have its final size first.
    label->setGeometry(10, top, parent->width() - 20, label->fontMetrics().height() + 4);
}

} // namespace

TEmptyDialog::TEmptyDialog(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::None, true))
{
    setWindowTitle(QStringLiteral("ADVARSEL"));

    Label1 = Line(QStringLiteral("Vil du tømme hele tabellen ?"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = Line(QStringLiteral("Det anbefales å ta sikkerhetskopi før du utfører denne operasjonen."),
                  this);
    Label3 = Line(QStringLiteral("Det er ingen argrefrist på denne funksjonen."), this);
    QFont italic = Label3->font();
    italic.setItalic(true);
    Label3->setFont(italic);

    int w = 440;
    // The widest text decides, with 20 pixels spare on each side; 440 is the least width.
    for (const QLabel* label : {Label1, Label2, Label3})
        w = qMax(w, label->fontMetrics().horizontalAdvance(label->text()) + 40);
    setFixedSize(w, 190);
    Place(Label1, 12);
    Place(Label2, 40);
    Place(Label3, 62);

    OkKnapp = new QPushButton(QStringLiteral("O&k, tøm hele tabellen "), this);
    AvbrytKnapp = new QPushButton(QStringLiteral("&Avbryt operasjonen"), this);
    OkKnapp->setGeometry(20, 110, 170, 41);
    // The right edge lies 20 pixels from the border, and both buttons share a vertical centre: 110
    // + 41/2 = 96 + 69/2.
    AvbrytKnapp->setGeometry(w - 230, 96, 210, 69);
    QFont large = AvbrytKnapp->font();
    large.setBold(true);
    // A font given in pixels reports -1 here and keeps its size.
    if (large.pointSizeF() > 0)
        large.setPointSizeF(large.pointSizeF() * 1.3);
    AvbrytKnapp->setFont(large);
    AvbrytKnapp->setDefault(true);
    connect(OkKnapp, &QPushButton::clicked, this, &QDialog::accept);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);
}

void TEmptyDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The OK button was created first and would otherwise come first in the focus order.
    AvbrytKnapp->setFocus(Qt::OtherFocusReason);
}

bool EmptyTableDialog()
{
    // With nobody to ask, the answer is no.
    if (!HaveWindowSystem())
        return false;
    auto dialog = std::make_unique<TEmptyDialog>();
    return dialog->exec() == QDialog::Accepted;
}
