#pragma once
#include "data/engine/TableDef.h"

#include <initializer_list>
#include <vector>

// Small builders that let the table declarations read like their field lists:
//   F("DATO", DateTime).title("dato")
//   T("Varer2", "VareTable2", "VareSource2").index("Varenr", "Varenr").detailOf(...)
// Texts are UTF-8 source literals ("Høyde", "på lager"). Kept in a namespace
// of their own: the short names are for the declaration files only.
namespace schemadef {

class F {
public:
    F(const char* name, FieldType type, int size = 0);

    F& title(const char* text);
    F& width(int characters);
    F& hidden();
    F& format(const char* displayFormat);
    F& editFormat(const char* format);
    F& mask(const char* editMask);
    F& values(const char* trueFalse);
    F& money();
    F& required();
    F& left();
    F& calculated(std::function<Value(const TableDef&, const std::vector<Value>&)> compute);
    F& defaultText(const char* text);
    F& component(const char* name);

    operator FieldDef() const { return def_; }

private:
    FieldDef def_;
};

class T {
public:
    T(const char* table, const char* component, const char* dataSource);

    T& database(const char* name);
    // Default order by an index named after the one field it sorts on.
    T& index(const char* name, const char* field);
    T& orderBy(const char* field);
    // Detail of a master data source; the master's field has the same name.
    T& detailOf(const char* masterSource, const char* linkField);
    T& filter(const char* expression);
    T& filteredBy(std::initializer_list<const char*> fields);
    T& requestTimeout(int milliseconds);
    T& storedOrder(std::initializer_list<const char*> names);
    T& fields(std::vector<FieldDef> list);

    operator TableDef() const { return def_; }

private:
    TableDef def_;
};

} // namespace schemadef

// One registration function per table group.
void RegisterVareTables(Catalog& catalog);
void RegisterFirmaTables(Catalog& catalog);
void RegisterDokumentTables(Catalog& catalog);
void RegisterProsjektTables(Catalog& catalog);
void RegisterUtstyrTables(Catalog& catalog);
void RegisterPersonalTables(Catalog& catalog);
void RegisterTimerTables(Catalog& catalog);
void RegisterRegnskapTables(Catalog& catalog);
void RegisterReiseTables(Catalog& catalog);
void RegisterSalgTables(Catalog& catalog);
void RegisterInnkjopTables(Catalog& catalog);
