/*
 * Binds a drop-down to a field's text: reload selects the item that matches the field, and a
 * user's choice passes through beginChange to updateRecord, which stores the text.
 */
#include "widgets/DbComboBox.h"

#include "data/engine/Field.h"
#include "widgets/FieldLink.h"

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent), FieldBound(this)
{
    link_->writePending = [this](Field& f) { return f.setAsString(currentText()); };
    connect(link_, &FieldLink::reload, this, &DbComboBox::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbComboBox::reload);
    connect(this, &QComboBox::activated, this, &DbComboBox::onActivated);
    reload();
}

void DbComboBox::setItems(const QStringList& items)
{
    loading_ = true;
    clear();
    addItems(items);
    loading_ = false;
    // clear and addItems move the current index, so the field's own choice is selected again
    // unless a change is pending.
    reload();
}

void DbComboBox::reload()
{
    const Field* f = field();
    if (!link_->modified()) {
        loading_ = true;
        // A stored text outside the list shows as no choice, not as the first one.
        setCurrentIndex(f ? findText(f->asString()) : -1);
        loading_ = false;
    }
    setEnabled(f && link_->canModify() && link_->hasRecord());
}

void DbComboBox::onActivated(int index)
{
    if (loading_ || index < 0 || !link_->beginChange())
        return;
    link_->updateRecord();
}
