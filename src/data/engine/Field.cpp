/*
 * Gives typed access to one column of a table's current record. The field stores no value: reads
 * fetch it from the table and convert it, while writes go through fieldformat before the table's
 * assign, so that a value that does not fit never reaches the record.
 */
#include "data/engine/Field.h"

#include "data/engine/FieldFormat.h"
#include "data/engine/Table.h"

const FieldDef& Field::def() const
{
    return table_->def()->fields[size_t(index_)];
}

QString Field::componentName() const
{
    return table_->def()->fieldComponentName(def());
}

const Value& Field::value() const
{
    return table_->currentValue(index_);
}

QString Field::asString() const { return fieldformat::plainText(def(), value()); }
double Field::asFloat() const { return value().toFloat(); }
qint64 Field::asInteger() const { return value().toInteger(); }
bool Field::asBoolean() const { return value().toBoolean(); }
QDateTime Field::asDateTime() const { return value().toDateTime(); }
QString Field::displayText() const { return fieldformat::displayText(def(), value()); }
QString Field::editText() const { return fieldformat::editText(def(), value()); }

bool Field::setValue(const Value& v)
{
    const std::optional<Value> fitted = fieldformat::coerce(def(), v);
    if (!fitted)
        return table_->fail(fieldformat::refusal(def(), v));
    // The fitted value is assigned, not the caller's: 2.5 set on an Integer field is stored as 3.
    return table_->assign(index_, *fitted);
}

bool Field::setAsString(const QString& text)
{
    // parse, unlike coerce, takes an empty text as null, so emptying a number's edit clears the
    // field.
    const std::optional<Value> parsed = fieldformat::parse(def(), text);
    if (!parsed)
        return table_->fail(fieldformat::textRefusal(def(), text));
    return table_->assign(index_, *parsed);
}

bool Field::setAsFloat(double v) { return setValue(Value::real(v)); }
bool Field::setAsInteger(qint64 v) { return setValue(Value::integer(v)); }
bool Field::setAsBoolean(bool v) { return setValue(Value::boolean(v)); }
bool Field::setAsDateTime(const QDateTime& v) { return setValue(Value::dateTime(v)); }
// Null fits every field type, so it needs no coerce.
bool Field::clear() { return table_->assign(index_, Value()); }
