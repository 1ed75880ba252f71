/*
 * Numbers the buttons from 0 in the order of the captions and lets a button group keep the choice
 * single.
 */
#include "settings/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
}

int RadioGroup::itemIndex() const
{
    // Gives -1 while no button is checked.
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // A number outside the group leaves the choice as it was.
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    // The cast holds because the constructor adds only QRadioButtons.
    return static_cast<QRadioButton*>(buttons_->button(index));
}
