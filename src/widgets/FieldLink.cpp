#include "widgets/FieldLink.h"

#include "data/Tableuni.h"
#include "data/engine/DataSource.h"
#include "data/engine/Field.h"
#include "data/engine/Table.h"

#include <QWidget>

FieldLink::FieldLink(QWidget* control) : QObject(control) {}

void FieldLink::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    if (source_) {
        disconnect(source_, nullptr, this, nullptr);
        source_->removeUpdater(this);
    }
    source_ = source;
    if (source_) {
        // Typed text reaches the record whoever saves it.
        source_->setUpdater(this, [this] { return updateRecord(); });
        connect(source_, &DataSource::recordChanged, this, &FieldLink::dataChanged);
        connect(source_, &DataSource::stateChanged, this, &FieldLink::stateChanged);
        connect(source_, &DataSource::fieldChanged, this, &FieldLink::onFieldChanged);
        // A source that goes away leaves the control unbound, not dangling.
        connect(source_, &QObject::destroyed, this, [this] {
            emit stateChanged();
            emit dataChanged();
        });
    }
    emit stateChanged();
    emit dataChanged();
}

void FieldLink::setFieldName(const QString& name)
{
    if (fieldName_ == name)
        return;
    fieldName_ = name;
    emit stateChanged();
    emit dataChanged();
}

DataSource* FieldLink::dataSource() const
{
    return source_;
}

Table* FieldLink::table() const
{
    return source_ ? source_->dataSet() : nullptr;
}

Field* FieldLink::field() const
{
    Table* t = table();
    if (!t || !t->isOpen() || fieldName_.isEmpty())
        return nullptr;
    return t->fieldByName(fieldName_);
}

bool FieldLink::editing() const
{
    const Table* t = table();
    return t && (t->state() == Table::State::Edit || t->state() == Table::State::Insert);
}

bool FieldLink::hasRecord() const
{
    const Table* t = table();
    return t && t->isOpen() && (editing() || !t->isEmpty());
}

bool FieldLink::canModify() const
{
    const Field* f = field();
    if (!f || table()->readOnly)
        return false;
    const FieldDef& d = f->def();
    return !d.calculated && d.type != FieldType::Graphic && d.type != FieldType::AutoInc;
}

bool FieldLink::edit()
{
    Table* t = table();
    if (!t || !canModify())
        return false;
    if (editing())
        return true;
    return EditRecord(*t);
}

bool FieldLink::updateRecord()
{
    return !updateData || updateData();
}

void FieldLink::onFieldChanged(int index)
{
    if (const Field* f = field(); f && f->index() == index)
        emit dataChanged();
}
