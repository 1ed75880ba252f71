/*
 * Dates pass both ways through link_: reload() brings the field's date into the box, and
 * onDateChanged() sends a user's change out at once. Since setDate() emits dateChanged for code
 * and user alike, loading_ marks the dates set here and keeps them from being written back.
 */
#include "widgets/DbDatePicker.h"

#include "data/engine/Field.h"
#include "app/core/Dato.h"
#include "widgets/FieldLink.h"

DbDatePicker::DbDatePicker(QWidget* parent) : QDateEdit(parent), FieldBound(this)
{
    setCalendarPopup(true);
    setDisplayFormat(dato::kFormat);
    link_->writePending = [this](Field& f) { return f.setValue(Value::dateTime(QDateTime(date(), QTime(0, 0)))); };
    connect(link_, &FieldLink::reload, this, &DbDatePicker::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbDatePicker::updateMode);
    connect(this, &QDateEdit::dateChanged, this, &DbDatePicker::onDateChanged);
    reload();
}

void DbDatePicker::setReadOnly(bool on)
{
    readOnly_ = on;
    reload();
}

void DbDatePicker::showDate(const QDate& date)
{
    // A change still pending in the link is not overwritten by a date that is merely shown.
    if (link_->modified())
        return;
    loading_ = true;
    setDate(date);
    loading_ = false;
}

void DbDatePicker::reload()
{
    const Field* f = field();
    if (!link_->modified()) {
        loading_ = true;
        // Without a field this is a null QDate, which is invalid and so is treated like an empty
        // field.
        const QDate stored = f ? f->asDateTime().date() : QDate();
        setDate(stored.isValid() ? stored : QDate::currentDate());
        // An empty field shows today's date only as a suggestion.
        const QColor text = stored.isValid() ? QPalette().color(QPalette::Text) : QColor(Qt::gray);
        if (palette().color(QPalette::Text) != text) {
            QPalette p = palette();
            p.setColor(QPalette::Text, text);
            setPalette(p);
        }
        loading_ = false;
    }
    updateMode();
}

void DbDatePicker::updateMode()
{
    setEnabled(field() && !readOnly_ && link_->canModify() && link_->hasRecord());
}

void DbDatePicker::onDateChanged(const QDate&)
{
    // When beginChange() returns false, nothing is written.
    if (!loading_ && link_->beginChange())
        link_->updateRecord();
}
