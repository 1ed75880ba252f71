#include "widgets/DbDatePicker.h"

#include "data/engine/Field.h"
#include "data/engine/FieldFormat.h"
#include "widgets/FieldLink.h"

DbDatePicker::DbDatePicker(QWidget* parent) : QDateEdit(parent), link_(new FieldLink(this))
{
    setCalendarPopup(true);
    setDisplayFormat(fieldformat::shortDateFormat());
    link_->writePending = [this](Field& f) { return f.setValue(Value::dateTime(QDateTime(date(), QTime(0, 0)))); };
    connect(link_, &FieldLink::reload, this, &DbDatePicker::reload);
    connect(link_, &FieldLink::modeChanged, this, &DbDatePicker::reload);
    connect(this, &QDateEdit::dateChanged, this, &DbDatePicker::onDateChanged);
    reload();
}

DbDatePicker::~DbDatePicker()
{
    link_->writePending = nullptr;
    disconnect(link_, nullptr, this, nullptr);
}

void DbDatePicker::setDataSource(DataSource* source)
{
    link_->setDataSource(source);
}

DataSource* DbDatePicker::dataSource() const
{
    return link_->dataSource();
}

void DbDatePicker::setDataField(const QString& name)
{
    link_->setFieldName(name);
}

QString DbDatePicker::dataField() const
{
    return link_->fieldName();
}

Field* DbDatePicker::field() const
{
    return link_->field();
}

void DbDatePicker::setReadOnly(bool on)
{
    readOnly_ = on;
    reload();
}

void DbDatePicker::reload()
{
    const Field* f = field();
    if (!link_->modified()) {
        loading_ = true;
        const QDate stored = f ? f->asDateTime().date() : QDate();
        setDate(stored.isValid() ? stored : QDate::currentDate());
        // An empty field shows today's date only as a suggestion.
        QPalette p = palette();
        p.setColor(QPalette::Text, stored.isValid() ? QPalette().color(QPalette::Text) : QColor(Qt::gray));
        setPalette(p);
        loading_ = false;
    }
    setEnabled(f && !readOnly_ && link_->canModify() && link_->hasRecord());
}

void DbDatePicker::onDateChanged(const QDate&)
{
    if (!loading_ && link_->beginChange())
        link_->updateRecord();
}
