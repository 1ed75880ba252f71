/*
 * Constructs four plain dialogs: three set just a window title, and the fourth also holds a
 * centred picture label.
 */
#include "app/dialogs/SuiteForms.h"

#include <QLabel>
#include <QVBoxLayout>

TJaNeiAvbrytForm::TJaNeiAvbrytForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bekreft"));
}

TInputForm::TInputForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Input:"));
}

TProgForm::TProgForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Utfører......"));
}

TBildeForm::TBildeForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bilde"));
    Bilde = new QLabel(this);
    Bilde->setAlignment(Qt::AlignCenter);
    // Given the dialog as parent, the layout becomes the dialog's own and resizes Bilde with the
    // window.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bilde);
}
