/*
 * Checks the table definitions in SuiteCatalog() in two ways: against literal expectations, and
 * against each other. The first two tests pin names, orders, links and the few special settings by
 * table name. The last two hold no expected table names and instead walk the catalogue, so a table
 * added later falls under their rules too. Links are followed from a detail table's master source
 * to the table that owns that source, which relies on data source names being unique, as the last
 * test checks.
 */
#include "QtPrinters.h"
#include "data/schema/Schema.h"

#include <QSet>
#include <gtest/gtest.h>

// Table-level declarations: the components and data sources windows bind to,
// default orders, master/detail links, fixed database names and filters.

namespace {

// An empty literal becomes an empty string, which QString compares equal to a default-constructed
// one. The "" entries below therefore match properties that were never set.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

const TableDef* TableNamed(const char* name)
{
    return SuiteCatalog().find(S(name));
}

// The match is exact, including case, and the first hit wins. Iterating by reference matters: the
// returned address outlives the loop and is later compared with that of another catalogue entry.
const TableDef* TableWithSource(const QString& dataSource)
{
    for (const TableDef& t : SuiteCatalog().tables())
        if (t.dataSourceName == dataSource)
            return &t;
    return nullptr;
}

TEST(SchemaTables, ComponentsSourcesOrdersAndLinks)
{
    // An empty master and link mark a table that follows no other. Varer2, for example, is ordered
    // by its index Varenr and follows VareRegisterSource, the source of Varer, through the field
    // Varenr.
    const struct {
        const char* table;
        const char* component;
        const char* source;
        const char* index;      // default order by index ("" none)
        const char* orderField; // default order by field ("" none)
        const char* master;     // master data source of a detail table
        const char* link;
    } cases[] = {
        {"VAREUTAK", "VareTable", "VareSource", "", "", "", ""},
        {"Varer", "VareRegister", "VareRegisterSource", "", "Varenr", "", ""},
        {"Varer2", "VareTable2", "VareSource2", "Varenr", "", "VareRegisterSource", "Varenr"},
        {"Lever", "FirmaTable", "FirmaSource", "Navn", "", "", ""},
        {"Kontakt", "KontaktTable", "KontaktSource", "NR", "", "FirmaSource", "Nr"},
        {"butikk", "ButikkTable", "ButikkSource", "", "", "", ""},
        {"bilder", "BildeTable", "BildeSource", "", "", "", ""},
        {"PROSJEKT", "ProsjektTable", "ProsjektSource", "PROSJEKTNR", "", "", ""},
        {"Utstyr", "Utstyrtable", "UtstyrSource", "", "UTSTYRNR", "", ""},
        {"SYSTEMER", "SystemTable", "SystemSource", "PROSJEKTNR", "", "", ""},
        {"Ansatt", "PersonTable", "PersonDataSource", "INITIALER", "", "", ""},
        {"TIMER", "TidTable", "TidSource", "DATO", "", "", ""},
        {"DOKUMENT", "DokumentTable", "DokumentSource", "", "", "", ""},
        {"STDJOBB", "JobbTable", "JobbSource", "", "", "", ""},
        {"KONTOER", "KontoTable", "KontoSource", "KONTONR", "", "", ""},
        {"KM", "KmTable", "KmDataSource", "", "", "", ""},
        {"KABEL", "KabelTable", "KabelDataSource", "", "", "", ""},
        {"REISER", "ReiseTable", "ReiseSource", "", "", "", ""},
        {"UTLEGG", "UtleggTable", "UtleggSource", "REGNR", "", "ReiseSource", "REGNR"},
        {"POSTER", "PosteringTable", "PosteringSource", "REGNR", "", "", ""},
        {"t99", "TilbudTable", "TilbudSource", "", "Nummer", "", ""},
        {"tv99", "TilbudVareTable", "TilbudVareSource", "NUMMER", "", "TilbudSource", "Nummer"},
        {"o99", "OrdreTable", "OrdreSource", "", "Nummer", "", ""},
        {"ov99", "OrdreVareTable", "OrdreVareSource", "NUMMER", "", "OrdreSource", "Nummer"},
        {"f99", "Fakturatable", "FakturaSource", "", "Nummer", "", ""},
        {"fv99", "FakturaVareTable", "FakturaVareSource", "NUMMER", "", "FakturaSource", "Nummer"},
        {"i99", "InnkjopTable", "InnkjopSource", "", "Nummer", "", ""},
        {"iv99", "InnkjopVareTable", "InnkjopVareSource", "NUMMER", "", "InnkjopSource", "Nummer"},
        {"element", "KalkulerTable", "KalkulerSource", "Nummer", "", "", ""},
        {"elemvare", "KalkulerVaretable", "KalkulerVaresource", "NUMMER", "", "KalkulerSource", "Nummer"},
        {"reklamasjon", "ReklamasjonTable", "ReklamasjonSource", "", "", "", ""},
        {"Bestillingsdata", "BestillingsdataTable", "BestillingsdataSource", "Varenr", "", "VareRegisterSource", "Varenr"},
        {"Bestilling", "BestillingTable", "BestillingSource", "Nr", "", "", ""},
        {"BestillingLinje", "BestillingLinjeTable", "BestillingLinjeSource", "Nr", "", "", ""},
    };
    // The loop looks up just the tables listed here, so an extra table in the catalogue would go
    // unnoticed without this count.
    EXPECT_EQ(SuiteCatalog().tables().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const TableDef* t = TableNamed(c.table);
        // A missing table ends the whole test, since the lines below dereference the pointer.
        ASSERT_NE(t, nullptr);
        // Pins the declared spelling, whatever rule the lookup matches names by.
        EXPECT_EQ(t->tableName, S(c.table));
        EXPECT_EQ(t->componentName, S(c.component));
        EXPECT_EQ(t->dataSourceName, S(c.source));
        EXPECT_EQ(t->indexName, S(c.index));
        // No order field must give an empty list. A list holding one empty string would not
        // compare equal to it.
        EXPECT_EQ(t->orderFields, *c.orderField ? QStringList{S(c.orderField)} : QStringList{});
        EXPECT_EQ(t->masterSource, S(c.master));
        EXPECT_EQ(t->linkField, S(c.link));
        EXPECT_EQ(t->masterField, S(c.link)); // no link names a master field of its own
    }
}

TEST(SchemaTables, FixedDatabaseFilterAndTimeout)
{
    for (const TableDef& t : SuiteCatalog().tables()) {
        SCOPED_TRACE(t.tableName.toStdString());
        // The exceptions are spelt out and every other table must have the neutral value, so a
        // setting that slips onto the wrong table fails as surely as a lost one.
        const bool tindravik = t.tableName == S("butikk") || t.tableName == S("reklamasjon");
        EXPECT_EQ(t.databaseName, tindravik ? S("Tindravik") : QString());
        EXPECT_EQ(t.fixedFilter, t.tableName == S("reklamasjon") ? S("aktiv<10") : QString());
        EXPECT_EQ(t.requestTimeoutMs, t.tableName == S("Ansatt") ? 10000 : 0);
    }
}

// Declarations the engine resolves by name must name what exists, spelt as
// declared, so that no lookup depends on case folding.
TEST(SchemaTables, OrdersAndLinksNameDeclaredFields)
{
    for (const TableDef& t : SuiteCatalog().tables()) {
        SCOPED_TRACE(t.tableName.toStdString());
        // Finding the field is not enough: its name must equal the requested one exactly, and a
        // calculated field is refused as a sort or link field.
        auto declared = [&](const QString& name) {
            const FieldDef* f = t.field(name);
            return f && f->name == name && !f->calculated;
        };
        for (const IndexDef& ix : t.indexes) {
            // Must stop the test before first() is called, which is not allowed on an empty list.
            ASSERT_EQ(ix.fields.size(), 1) << ix.name.toStdString();
            EXPECT_TRUE(declared(ix.fields.first())) << ix.name.toStdString();
            // Named after the one field it sorts on.
            EXPECT_EQ(ix.name.compare(ix.fields.first(), Qt::CaseInsensitive), 0) << ix.name.toStdString();
        }
        // A default order comes from an index or from fields, not both. A table ordered by index
        // declares exactly that one index, and the name must match in case here, unlike the
        // index-to-field comparison above.
        if (!t.indexName.isEmpty()) {
            EXPECT_TRUE(t.orderFields.isEmpty());
            EXPECT_EQ(t.indexes.size(), 1u);
            EXPECT_TRUE(std::any_of(t.indexes.begin(), t.indexes.end(),
                                    [&](const IndexDef& ix) { return ix.name == t.indexName; }));
        }
        for (const QString& f : t.orderFields)
            EXPECT_TRUE(declared(f)) << f.toStdString();
        // A table without a master must not carry a link field either, and the checks on the
        // master do not apply to it.
        if (t.masterSource.isEmpty()) {
            EXPECT_TRUE(t.linkField.isEmpty());
            continue;
        }
        EXPECT_TRUE(declared(t.linkField));
        // For Kontakt, the master source FirmaSource leads to Lever, which must then declare the
        // field Nr with the same spelling and type as the link field in Kontakt.
        const TableDef* master = TableWithSource(t.masterSource);
        ASSERT_NE(master, nullptr) << t.masterSource.toStdString();
        // Compares addresses, so a table that names its own data source as master fails.
        EXPECT_NE(master, &t);
        const FieldDef* mf = master->field(t.masterField);
        ASSERT_NE(mf, nullptr);
        EXPECT_EQ(mf->name, t.masterField);
        EXPECT_EQ(mf->type, t.field(t.linkField)->type);
    }
}

// Tables, data sources and field components are looked up by name across the
// whole data module, so no two may share one; nor may two fields of a table
// differ only in case.
TEST(SchemaTables, NamesAreUniqueAcrossTheModule)
{
    // Table names have a set of their own, while table components, data sources and field
    // components share the other. A table may thus be called the same as a component. Names go in
    // upper-cased, so Nr and NR count as a clash.
    QSet<QString> tables, components;
    for (const TableDef& t : SuiteCatalog().tables()) {
        EXPECT_FALSE(tables.contains(t.tableName.toUpper())) << t.tableName.toStdString();
        tables << t.tableName.toUpper();
        for (const QString& c : {t.componentName, t.dataSourceName}) {
            EXPECT_FALSE(components.contains(c.toUpper())) << c.toStdString();
            components << c.toUpper();
        }
        // Starts empty for each table, so that Varer and Varer2 can both have a field Varenr.
        QSet<QString> fields;
        for (const FieldDef& f : t.fields) {
            EXPECT_FALSE(fields.contains(f.name.toUpper())) << t.tableName.toStdString() << "." << f.name.toStdString();
            fields << f.name.toUpper();
            // The field's component name goes into the module-wide set, so it must differ from
            // those of other tables' fields as well as from table components and data sources.
            const QString c = t.fieldComponentName(f);
            EXPECT_FALSE(components.contains(c.toUpper())) << c.toStdString();
            components << c.toUpper();
        }
    }
}

} // namespace
