/*
 * Collects a field or table declaration step by step in one definition object and hands out a copy
 * when the builder converts to FieldDef or TableDef. Setters return the builder itself, so calls
 * chain in one expression. A repeated call overwrites what the earlier one set, except that index
 * and filteredBy also add to a list.
 */
#include "data/schema/SchemaBuilder.h"

namespace {
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
}

namespace schemadef {

F::F(const char* name, FieldType type, int size)
{
    def_.name = Text(name);
    def_.type = type;
    def_.size = size;
}

F& F::title(const char* text) { def_.title = Text(text); return *this; }
F& F::width(int characters) { def_.displayWidth = characters; return *this; }
F& F::hidden() { def_.visible = false; return *this; }
F& F::format(const char* displayFormat) { def_.displayFormat = Text(displayFormat); return *this; }
F& F::editFormat(const char* format) { def_.editFormat = Text(format); return *this; }
F& F::mask(const char* editMask) { def_.editMask = Text(editMask); return *this; }
F& F::values(const char* trueFalse) { def_.displayValues = Text(trueFalse); return *this; }
F& F::money() { def_.currency = true; return *this; }
F& F::required() { def_.required = true; return *this; }
F& F::left() { def_.leftAligned = true; return *this; }
// The function gets the table definition and the row, since the value may depend on other fields,
// as KODE in TIMER does on PRIORITERT.
F& F::calculated(std::function<Value(const TableDef&, const std::vector<Value>&)> compute)
{
    def_.calculated = true;
    def_.compute = std::move(compute);
    return *this;
}
F& F::defaultText(const char* text) { def_.defaultText = Text(text); return *this; }
F& F::component(const char* name) { def_.componentName = Text(name); return *this; }

T::T(const char* table, const char* component, const char* dataSource)
{
    def_.tableName = Text(table);
    def_.componentName = Text(component);
    def_.dataSourceName = Text(dataSource);
}

T& T::database(const char* name) { def_.databaseName = Text(name); return *this; }

// Sets the default order and adds a one-field index. After a second call both indexes are listed,
// but indexName holds the later one.
T& T::index(const char* name, const char* field)
{
    def_.indexName = Text(name);
    def_.indexes.push_back(IndexDef{Text(name), {Text(field)}});
    return *this;
}

T& T::orderBy(const char* field) { def_.orderFields = {Text(field)}; return *this; }

T& T::filteredBy(std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        def_.filterFields << Text(f);
    return *this;
}

// The source name must be the dataSource given to the master's T(...): Varer2 names
// VareRegisterSource, which Varer declares.
T& T::detailOf(const char* masterSource, const char* linkField)
{
    def_.masterSource = Text(masterSource);
    def_.linkField = Text(linkField);
    def_.masterField = Text(linkField);
    return *this;
}

T& T::filter(const char* expression) { def_.fixedFilter = Text(expression); return *this; }
T& T::requestTimeout(int milliseconds) { def_.requestTimeoutMs = milliseconds; return *this; }

T& T::storedOrder(std::initializer_list<const char*> names)
{
    def_.storedOrder.clear();
    for (const char* n : names)
        def_.storedOrder << Text(n);
    return *this;
}

T& T::fields(std::vector<FieldDef> list) { def_.fields = std::move(list); return *this; }

} // namespace schemadef
