#include "widgets/DbCheckBox.h"

#include "data/engine/Field.h"
#include "widgets/FieldLink.h"

#include <QSignalBlocker>

DbCheckBox::DbCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent), link_(new FieldLink(this))
{
    link_->writePending = [this](Field& f) { return f.setValue(Value::boolean(isChecked())); };
    connect(link_, &FieldLink::reload, this, &DbCheckBox::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbCheckBox::reload);
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::onClicked);
    reload();
}

DbCheckBox::~DbCheckBox()
{
    link_->writePending = nullptr;
    disconnect(link_, nullptr, this, nullptr);
}

void DbCheckBox::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DbCheckBox::dataSource() const
{
    return link_->dataSource();
}

void DbCheckBox::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

QString DbCheckBox::dataField() const
{
    return link_->fieldName();
}

Field* DbCheckBox::field() const
{
    return link_->field();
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
