/*
 * Binds a check box to a boolean field. Signals from the link and a changed read-only setting lead
 * to reload, which shows the field; a click leads through beginChange to updateRecord, which
 * stores the new state.
 */
#include "widgets/DbCheckBox.h"

#include "data/engine/Field.h"
#include "widgets/FieldLink.h"

#include <QSignalBlocker>

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), FieldBound(this)
{
    link_->writePending = [this](Field& f) { return f.setValue(Value::boolean(isChecked())); };
    connect(link_, &FieldLink::reload, this, &DbCheckBox::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbCheckBox::reload);
    // setChecked does not emit clicked, so showing a field's value cannot start a write.
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::onClicked);
    reload();
}

void DbCheckBox::setReadOnly(bool on)
{
    readOnly_ = on;
    reload();
}

void DbCheckBox::reload()
{
    const Field* f = field();
    // While a click is being written the box already shows the new value.
    if (!link_->modified()) {
        const QSignalBlocker quiet(this);
        setChecked(f && f->asBoolean());
    }
    setEnabled(f && !readOnly_ && link_->canModify() && link_->hasRecord());
}

void DbCheckBox::onClicked(bool)
{
    if (link_->beginChange())
        link_->updateRecord();
}
