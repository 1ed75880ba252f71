/*
 * Builds the settings dialog's controls and grids with the same limits and spacing on each page.
 * Felt and Knapp are the base pieces, and TidFelt and VelgKnapp narrow them for times and paths.
 * Rutenett makes the grid that Rad then fills, one caption and field at a time. The parent widgets
 * own what is made, so callers only keep pointers.
 */
#include "settings/OppsettSkjema.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oppsett {

namespace {
constexpr int kMaxText = 255;
constexpr int kSpacing = 4;
constexpr int kRowSpacing = 3;
} // namespace

QLineEdit* Felt(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kMaxText);
    return edit;
}

QLineEdit* TidFelt(QWidget* parent, const char* name)
{
    QLineEdit* edit = Felt(parent, name);
    // The hour's first digit may be left out; the rest are needed.
    edit->setInputMask(QStringLiteral("09:99;_"));
    // Measured from the font, so five characters fit whatever its size.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    return edit;
}

QCheckBox* Boks(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* Knapp(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog a push button is auto-default unless told otherwise, and Enter in a field could
    // then press it.
    button->setAutoDefault(false);
    return button;
}

QPushButton* VelgKnapp(QWidget* parent, const char* name)
{
    QPushButton* button = Knapp(parent, name, QStringLiteral("..."));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return button;
}

QGroupBox* Gruppe(QWidget* parent, const QString& title)
{
    return new QGroupBox(title, parent);
}

QGridLayout* Rutenett(QWidget* on, int margin)
{
    auto* grid = new QGridLayout(on);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(kSpacing);
    grid->setVerticalSpacing(kRowSpacing);
    return grid;
}

// The label takes the grid's widget as parent, so the grid must already be set on one. With column
// 0 and span 2 the field fills columns 1 and 2.
QLabel* Rad(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span)
{
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
    return label;
}

} // namespace oppsett
