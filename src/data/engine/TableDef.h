#pragma once
#include "data/engine/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TableDef;

// The declared layout of the suite's tables: names, types and sizes are the
// stored format; the rest is how the fields are presented.

enum class FieldType { String, Float, Smallint, Integer, Word, Boolean, DateTime, Memo, Graphic, AutoInc };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;               // characters of a String field (0: the default of 20)
    QString title;              // column heading; empty: the field name
    int displayWidth = 0;       // characters; 0: the platform default
    bool visible = true;
    QString displayFormat;      // "0.00", "0.000"
    QString editFormat;         // "####.##"
    QString editMask;           // "AA-AA-AA-AA-AA-AA;0;_"
    QString displayValues;      // "JA;NEI": text for true;text for false
    bool currency = false;      // shown as an amount of money
    bool required = false;
    bool leftAligned = false;
    bool calculated = false;    // not stored; computed per record
    // The value of a calculated field from the record's stored values (declared order).
    std::function<Value(const TableDef&, const std::vector<Value>&)> compute;
    QString defaultText;        // declared default, assigned as text to a new record
    QString componentName;      // when it differs from table component + field name

    int stringSize() const { return size > 0 ? size : 20; }
    bool isNumber() const
    {
        return type == FieldType::Float || type == FieldType::Smallint || type == FieldType::Integer
               || type == FieldType::Word || type == FieldType::AutoInc;
    }
    // Numbers stand to the right unless the field says otherwise.
    bool rightAligned() const { return isNumber() && !leftAligned; }
    QString displayLabel() const { return title.isEmpty() ? name : title; }
};

struct IndexDef {
    QString name;
    QStringList fields;
};

struct TableDef {
    QString tableName;          // "VAREUTAK"
    QString componentName;      // "VareTable"
    QString dataSourceName;     // "VareSource"
    QString databaseName;       // fixed by the declaration ("Tindravik"), else empty
    QString indexName;          // default order by index, or
    QStringList orderFields;    // default order by fields; neither: physical order
    QString masterSource;       // data source of the master, for a detail table
    QString linkField;          // field of this table equal to the master's field
    QString masterField;        // the master's field (usually the same name)
    QString fixedFilter;        // always in force ("aktiv<10")
    // Fields the views are filtered by: each gets an index of the field and
    // the row key, so a filtered view is read along its physical order
    // without walking the whole table. No order of its own, in no list.
    QStringList filterFields;
    int requestTimeoutMs = 0;   // 0: the engine's default
    std::vector<FieldDef> fields;      // declared order
    QStringList storedOrder;           // stored column order where it differs from the declared one
    std::vector<IndexDef> indexes;     // declared indexes

    const FieldDef* field(const QString& name) const; // case-insensitive
    int fieldIndex(const QString& name) const;         // -1 when missing
    // Stored fields in stored order (calculated fields are not stored).
    std::vector<const FieldDef*> storedFields() const;
    QString fieldComponentName(const FieldDef& f) const;
};

// Every table the program knows, registered once by the schema.
class Catalog {
public:
    void add(TableDef def);
    const TableDef* find(const QString& tableName) const; // case-insensitive
    const std::vector<TableDef>& tables() const { return tables_; }

private:
    std::vector<TableDef> tables_;
};
