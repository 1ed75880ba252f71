/*
 * Looks up fields and tables by name with linear, case-insensitive scans that return pointers into
 * the vectors holding them.
 */
#include "data/engine/TableDef.h"

const FieldDef* TableDef::field(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

int TableDef::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::vector<const FieldDef*> TableDef::storedFields() const
{
    std::vector<const FieldDef*> out;
    // A declared field that storedOrder omits is left out of the result, so a newly created table
    // gets no column for it.
    if (!storedOrder.isEmpty()) {
        for (const QString& name : storedOrder)
            if (const FieldDef* f = field(name); f && !f->calculated)
                out.push_back(f);
        return out;
    }
    for (const FieldDef& f : fields)
        if (!f.calculated)
            out.push_back(&f);
    return out;
}

QString TableDef::fieldComponentName(const FieldDef& f) const
{
    return f.componentName.isEmpty() ? componentName + f.name : f.componentName;
}

void Catalog::add(TableDef def)
{
    // Growing the vector can move the definitions, so pointers from an earlier find do not survive
    // an add.
    tables_.push_back(std::move(def));
}

const TableDef* Catalog::find(const QString& tableName) const
{
    for (const TableDef& t : tables_)
        if (t.tableName.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}
