#pragma once
#include "data/engine/TableDef.h"
#include "data/engine/Value.h"

#include <QDateTime>
#include <QString>

class Table;

// One field of a table's current record. Assignments follow the declared
// type: a text that is longer than the field or holds a character outside
// the Western code page is refused, whole numbers round, truth values take
// "Ja"/"Nei" texts.
class Field {
public:
    Field(Table* table, int index) : table_(table), index_(index) {}

    const FieldDef& def() const;
    int index() const { return index_; }
    QString fieldName() const { return def().name; }
    QString displayLabel() const { return def().displayLabel(); }
    QString componentName() const;
    bool visible() const { return visible_; }
    void setVisible(bool on) { visible_ = on; }

    const Value& value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QString displayText() const;
    QString editText() const;

    // Each returns false (and sets the table's error) when the record is not
    // being edited or the value does not fit the field.
    bool setValue(const Value& v);
    bool setAsString(const QString& text);
    bool setAsFloat(double v);
    bool setAsInteger(qint64 v);
    bool setAsBoolean(bool v);
    bool setAsDateTime(const QDateTime& v);
    bool clear();

private:
    Table* table_;
    int index_;
    bool visible_ = true;
};
