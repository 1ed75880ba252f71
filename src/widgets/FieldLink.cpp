#include "widgets/FieldLink.h"

#include "app/dialogs/MsgForm.h"
#include "data/engine/DataSource.h"
#include "data/engine/Field.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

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
        connect(source_, &DataSource::recordChanged, this, &FieldLink::refresh);
        connect(source_, &DataSource::stateChanged, this, &FieldLink::onStateChanged);
        connect(source_, &DataSource::fieldChanged, this, &FieldLink::onFieldChanged);
        // A source that goes away leaves the control unbound, not dangling.
        connect(source_, &QObject::destroyed, this, &FieldLink::refresh);
    }
    refresh();
}

void FieldLink::setFieldName(const QString& name)
{
    if (fieldName_ == name)
        return;
    fieldName_ = name;
    refresh();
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
    // Looked up by name once: a window's controls ask for their fields many
    // times on every record. The name is checked, the index is only a guess.
    if (found_ >= 0 && found_ < t->fieldCount() && t->field(found_).fieldName().compare(fieldName_, Qt::CaseInsensitive) == 0)
        return &t->field(found_);
    Field* f = t->fieldByName(fieldName_);
    found_ = f ? f->index() : -1;
    return f;
}

bool FieldLink::editing() const
{
    const Table* t = table();
    return t && (t->state() == Table::State::Edit || t->state() == Table::State::Insert);
}

bool FieldLink::hasRecord() const
{
    const Table* t = table();
    if (!t || !t->isOpen())
        return false;
    if (editing() || !t->isEmpty())
        return true;
    // A detail without its record starts one with the first change, for a master that has one.
    const Table* m = t->masterSource() ? t->masterSource()->dataSet() : nullptr;
    return m && m->isOpen() && (!m->isEmpty() || m->state() == Table::State::Insert);
}

bool FieldLink::canModify(bool takesBytes) const
{
    const Field* f = field();
    if (!f || table()->readOnly)
        return false;
    const FieldDef& d = f->def();
    // A Graphic field passes only when bytes are asked for, other types only when they are not:
    // for a text field with takesBytes true, false == true gives false.
    return !d.calculated && (d.type == FieldType::Graphic) == takesBytes && d.type != FieldType::AutoInc;
}

bool FieldLink::edit()
{
    Table* t = table();
    // Text and bytes are both tried, as this call does not know which kind the control holds.
    if (!t || !(canModify() || canModify(true)))
        return false;
    if (editing())
        return true;
    return EditRecord(*t);
}

void FieldLink::refresh()
{
    if (startingEdit_)
        return; // the table goes into edit for the change being made: keep it
    modified_ = false;
    emit reload();
}

bool FieldLink::beginChange()
{
    if (!editing()) {
        startingEdit_ = true;
        const bool ok = edit();
        // Must be off again before the failure branch, or refresh would return at once and the
        // control would keep text that never got an edit.
        startingEdit_ = false;
        if (!ok) {
            refresh();
            return false;
        }
        modified_ = true; // before the control hears of the edit: what it holds is the change
        emit modeChanged();
        return true;
    }
    modified_ = true;
    return true;
}

bool FieldLink::updateRecord()
{
    if (!modified_)
        return true;
    modified_ = false;
    Field* f = field();
    if (!f || !editing() || !writePending) {
        emit reload();
        return true;
    }
    if (writePending(*f)) {
        emit reload();
        return true;
    }
    const QString why = table()->lastError();
    emit reload();
    MsgDialog(why, QString(), QString(), MsgError);
    emit refused();
    return false;
}

void FieldLink::discard()
{
    modified_ = false;
    emit reload();
}

void FieldLink::onStateChanged()
{
    // Every change of state that changes what the record holds (a save, a
    // cancel, a new record, another record) is followed by the record's own
    // news, which shows the field again: here only the mode changes.
    if (!startingEdit_)
        emit modeChanged();
}

void FieldLink::onFieldChanged(int index)
{
    if (const Field* f = field(); f && f->index() == index)
        refresh();
}
