/*
 * Pins the attributes of fields declared in SuiteCatalog(): labels, visibility, formats, component
 * names and stored order. The tests read the catalog through helpers that look a table or field up
 * by its UTF-8 name, and compare what they find with literals. Some tests sample listed fields,
 * while others walk the whole catalog, so that an attribute turning up on an unlisted field fails
 * too. The tests only read the catalog and share no other state, so they can run in any order.
 */
#include "QtPrinters.h"
#include "data/schema/Schema.h"

#include <gtest/gtest.h>

// The field attributes that rules, grids and prints rely on.

namespace {

// The literals hold letters such as ø and å, so they must be decoded as UTF-8. Read as Latin-1,
// "Høyde" would become a six-character string and match no declared name.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// An unknown table and an unknown field both give nullptr, so one null check in the caller covers
// both cases.
const FieldDef* FieldOf(const char* table, const char* field)
{
    const TableDef* t = SuiteCatalog().find(S(table));
    return t ? t->field(S(field)) : nullptr;
}

// Keeps the declaration order. An unknown table gives an empty list, which then fails against the
// non-empty lists expected by the callers.
QStringList VisibleFields(const char* table)
{
    QStringList out;
    if (const TableDef* t = SuiteCatalog().find(S(table)))
        for (const FieldDef& f : t->fields)
            if (f.visible)
                out << f.name;
    return out;
}

// Keeps the order of the pointers, which is what the stored order checks depend on. No pointer may
// be null.
QStringList Names(const std::vector<const FieldDef*>& fields)
{
    QStringList out;
    for (const FieldDef* f : fields)
        out << f->name;
    return out;
}

TEST(SchemaFieldAttributes, PresentationOfFields)
{
    // The rows are a sample that includes declared titles, fallbacks and hidden fields.
    // VAREUTAK.TEKST2 expects its own name as label, whereas TIMER.KODE expects a single space: a
    // blank title counts as declared and must not fall back to "KODE".
    const struct {
        const char* table;
        const char* field;
        const char* title; // as shown: the field name when none is declared
        bool visible;
        int width;
        const char* displayFormat;
        const char* values;
        bool money;
    } cases[] = {
        {"VAREUTAK", "DATO", "dato", true, 0, "", "", false},
        {"VAREUTAK", "TEKST2", "TEKST2", false, 0, "", "", false},
        {"VAREUTAK", "SUM", "pris", true, 0, "", "", true},
        {"VAREUTAK", "TOTAL", "sum", true, 12, "", "", true},
        {"VAREUTAK", "SYSTEMNR", "ordre /del", true, 8, "", "", false},
        {"VAREUTAK", "TILLEGG", "tillegg", true, 0, "", "JA;NEI", false},
        {"VAREUTAK", "AVLEST", "avlest", true, 0, "", "JA;NEI", false},
        {"VAREUTAK", "TIMETYPE2", "avdeling", true, 3, "", "", false},
        {"Varer", "Varenr", "varenr.", true, 12, "", "", false},
        {"Varer", "Innpris", "innpris", false, 0, "0.00", "", true},
        {"Varer", "Kostpris", "kostpris", true, 0, "0.00", "", true},
        {"Varer", "PaaLager", "på lager", true, 0, "0.00", "", false},
        {"Varer", "PaaslagProsent", "påslag %", false, 0, "", "", false},
        {"Varer", "Variabel", "Variabel", false, 0, "0.000", "", false},
        {"Varer", "Interntekst", "merknad", true, 0, "", "", false},
        {"Varer2", "Høyde", "Høyde", true, 0, "", "", false},
        {"Lever", "Kredittsum", "Kredittsum", true, 0, "", "", true},
        {"Kontakt", "Nr", "Nr", false, 0, "", "", false},
        {"Kontakt", "E-mail", "E-post / URL", true, 25, "", "", false},
        {"Kontakt", "ISDN", "ISDN pålogging", true, 11, "", "", false},
        {"bilder", "strekk", "strekk", true, 0, "", "ja;nei", false},
        {"PROSJEKT", "NOTAT", "NOTAT", false, 0, "", "", false},
        {"Utstyr", "LINKDEL", "del", false, 5, "", "", false},
        {"Ansatt", "PERSONNR", "personnr.", false, 0, "", "", false},
        {"TIMER", "KODE", " ", true, 3, "", "", false},
        {"TIMER", "UTFORT", "utført", true, 0, "", "Ja;nei", false},
        {"TIMER", "EKSTERN", "borte", true, 0, "", "Ja;Nei", false},
        {"KONTOER", "GRUPPE7", "GRUPPE7", true, 0, "", "", false},
        {"POSTER", "MVAPROSENT", "mva %", false, 0, "##.#%", "", false},
        {"f99", "Vekt", "Vekt", true, 0, "", "", false},
        {"fv99", "Vekt", "Vekt", true, 0, "", "", false},
        {"ov99", "Vekt", "Vekt", true, 0, "0.00", "", false},
        {"elemvare", "Levert", "Levert", true, 0, "", "Ja;Nei", false},
        {"iv99", "Levert", "Levert", true, 0, "", "", false},
    };
    for (const auto& c : cases) {
        // All rows fail on the same source lines, so the trace names the row, for instance
        // "Varer.Kostpris".
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const FieldDef* f = FieldOf(c.table, c.field);
        // A missing field ends the whole test here, because the checks below dereference the
        // pointer. A mismatch in those checks is only recorded, and the loop goes on to the next
        // row.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->displayLabel(), S(c.title));
        EXPECT_EQ(f->visible, c.visible);
        EXPECT_EQ(f->displayWidth, c.width);
        EXPECT_EQ(f->displayFormat, S(c.displayFormat));
        // The comparison is case-sensitive, so "JA;NEI", "ja;nei", "Ja;nei" and "Ja;Nei" are four
        // different expectations. Changing the case of a declaration means changing its row.
        EXPECT_EQ(f->displayValues, S(c.values));
        EXPECT_EQ(f->currency, c.money);
    }
}

// A grid without a column list of its own shows these, in this order.
TEST(SchemaFieldAttributes, GridColumnsOfTheRegisterTables)
{
    // List equality compares position by position, so moving a visible field within the
    // declaration fails here even if the set of columns stays the same.
    EXPECT_EQ(VisibleFields("VAREUTAK"),
              (QStringList{"DATO", "VARENR", "SUM", "ANTALL", "ENHET", "TOTAL", "PROSJEKTNR", "SYSTEMNR",
                           "UTSTYRNR", "UTSTYRDEL", "JOBB", "TILLEGG", "AVLEST", "TIMETYPE2", "TEKST1"}));
    EXPECT_EQ(VisibleFields("Varer"),
              (QStringList{"Varenr", "Tekst", "Kostpris", "PaaLager", "Enhet", "Utpris", "Paaslag",
                           "Interntekst"}));
    EXPECT_EQ(VisibleFields("Ansatt"), (QStringList{"INITIALER", "NAVN", "EPOST", "FIRMTLF"}));
}

// Only the fields that a rule or the engine acts on carry these, and nothing
// else may pick one up by accident.
TEST(SchemaFieldAttributes, RareAttributesSitOnExactlyTheirFields)
{
    // One pass over the catalog fills a list per attribute, and each list is then compared as a
    // whole. A field that gains an attribute adds an entry, one that loses it removes an entry,
    // and either fails.
    QStringList required, defaults, calculated, leftAligned, editFormats, masks;
    for (const TableDef& t : SuiteCatalog().tables())
        for (const FieldDef& f : t.fields) {
            // Attributes with a value get it appended to this id, as in "VAREUTAK.AVLEST=Nei", so
            // the place and the value are checked together.
            const QString id = t.tableName + QLatin1Char('.') + f.name;
            if (f.required) required << id;
            if (!f.defaultText.isEmpty()) defaults << id + QLatin1Char('=') + f.defaultText;
            if (f.calculated) calculated << id;
            if (f.leftAligned) leftAligned << id;
            if (!f.editFormat.isEmpty()) editFormats << id + QLatin1Char('=') + f.editFormat;
            if (!f.editMask.isEmpty()) masks << id + QLatin1Char('=') + f.editMask;
        }
    // The expected list for this attribute is in sorted order and does not depend on how the
    // tables are declared. The sort is case-sensitive, which puts "Utstyr" before "f99". The other
    // lists stay unsorted and must match in catalog order.
    leftAligned.sort();
    EXPECT_EQ(required, (QStringList{"butikk.Transnr", "butikk.Dato", "butikk.Pris", "butikk.Antall"}));
    EXPECT_EQ(defaults, QStringList{"VAREUTAK.AVLEST=Nei"});
    EXPECT_EQ(calculated, QStringList{"TIMER.KODE"});
    EXPECT_EQ(leftAligned, (QStringList{"Utstyr.UTSTYRNR", "f99.Nummer", "i99.Nummer", "o99.Nummer", "t99.Nummer"}));
    EXPECT_EQ(editFormats, QStringList{"Varer.Paaslag=####.##"});
    EXPECT_EQ(masks, QStringList{"Ansatt.PCMAC=AA-AA-AA-AA-AA-AA;0;_"});
}

TEST(SchemaFieldAttributes, ComponentNames)
{
    // Some names are the table's component name followed by the field name, as VareTable and SUM
    // give VareTableSUM. Others end in something the field name does not give, as Direktekost ends
    // in Dirkost. Case matters too: Totalpris ends in TotalPris for elemvare but in Totalpris for
    // iv99.
    const struct {
        const char* table;
        const char* field;
        const char* component;
    } cases[] = {
        {"VAREUTAK", "SUM", "VareTableSUM"},
        {"Varer", "Kostpris", "VareRegisterKostpris"},
        {"Varer", "Direktekost", "VareRegisterDirkost"},
        {"Varer", "PaaslagProsent", "VareRegisterPaasPros"},
        {"Varer", "LeverInnpris", "VareRegisterL_Innpris"},
        {"Varer", "LeverKostpris", "VareRegisterLeverKostpris"},
        {"Varer", "LeverUtpris", "VareRegisterL_Utpris"},
        {"Varer", "LeverPaalager", "VareRegisterL_Paalager"},
        {"Varer2", "Høyde", "VareTable2Hyde"},
        {"Lever", "Gateadresse", "FirmaTableGateadr"},
        {"Lever", "Postadresse", "FirmaTablePostadr"},
        {"Lever", "Leverandor", "FirmaTableLeverandr"},
        {"Lever", "Privattelefon", "FirmaTablePrivattlf"},
        {"f99", "Tilbudnr", "FakturatableMomsKode"},
        {"t99", "Tilbudnr", "TilbudTableMomsKode"},
        {"o99", "Tilbudnr", "OrdreTableMomsKode"},
        {"i99", "Tilbudnr", "InnkjopTableMomsKode"},
        {"f99", "Fakturanr", "FakturatableFakturanr"},
        {"elemvare", "Totalpris", "KalkulerVaretableTotalPris"},
        {"elemvare", "Ibestilling", "KalkulerVaretableIBestilling"},
        {"elemvare", "Levert", "KalkulerVaretableFast"},
        {"elemvare", "Ok", "KalkulerVaretableOk"},
        {"iv99", "Totalpris", "InnkjopVareTableTotalpris"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        // The table is needed as well as the field, since the name is built by the table: Tilbudnr
        // gives FakturatableMomsKode in f99 but TilbudTableMomsKode in t99.
        const TableDef* t = SuiteCatalog().find(S(c.table));
        ASSERT_NE(t, nullptr);
        const FieldDef* f = t->field(S(c.field));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(t->fieldComponentName(*f), S(c.component));
    }
}

TEST(SchemaFieldAttributes, StoredOrders)
{
    const TableDef* timer = SuiteCatalog().find(S("TIMER"));
    ASSERT_NE(timer, nullptr);
    const QStringList stored = Names(timer->storedFields());
    // KODE is calculated and therefore not stored. It is the only such field, so 35 stored fields
    // mean 36 declared ones.
    EXPECT_EQ(stored.size(), 35);
    EXPECT_FALSE(stored.contains(S("KODE")));
    // Positions count from zero, so this slice covers 10 to 19, from UTSTYRNR to TIMETYPE2.
    EXPECT_EQ(stored.mid(10, 10), (QStringList{"UTSTYRNR", "JOBB", "NOTAT", "TYPE", "KOSTNAD_AR", "KOSTNAD_VA",
                                               "REG_NR", "AVLEST", "UTSTYRDEL", "TIMETYPE2"}));

    const TableDef* ansatt = SuiteCatalog().find(S("Ansatt"));
    ASSERT_NE(ansatt, nullptr);
    const QStringList people = Names(ansatt->storedFields());
    EXPECT_EQ(people.size(), 47);
    EXPECT_EQ(people.first(), S("NR"));
    // Zero-based, so INITIALER is the seventeenth stored field. A missing name would give -1 and
    // fail as well.
    EXPECT_EQ(people.indexOf(S("INITIALER")), 16);
    EXPECT_EQ(people.last(), S("FIRMTLF"));

    // A stored order lists every stored field once, and only the two tables
    // that keep their own order have one.
    for (const TableDef& t : SuiteCatalog().tables()) {
        SCOPED_TRACE(t.tableName.toStdString());
        const bool own = t.tableName == S("TIMER") || t.tableName == S("Ansatt");
        EXPECT_EQ(!t.storedOrder.isEmpty(), own);
        QStringList declared;
        for (const FieldDef& f : t.fields)
            if (!f.calculated)
                declared << f.name;
        QStringList inStore = Names(t.storedFields());
        EXPECT_EQ(inStore.size(), declared.size());
        // Without an order of its own, a table stores its fields as declared. For TIMER and Ansatt
        // only the contents are compared, after the sort below.
        if (!own) {
            EXPECT_EQ(inStore, declared);
        }
        // Sorting both lists leaves only the contents to compare. Equal sizes are not enough: a
        // stored order of A, B, B has the size of A, B, C but repeats one field and drops another.
        inStore.sort();
        declared.sort();
        EXPECT_EQ(inStore, declared);
    }
}

// Leaves componentName out, since that may differ between tables that otherwise share a field. An
// attribute added to FieldDef has to be added here too, or differences in it go unnoticed by the
// family checks.
bool SameExceptComponent(const FieldDef& a, const FieldDef& b)
{
    return a.name == b.name && a.type == b.type && a.size == b.size && a.title == b.title
        && a.displayWidth == b.displayWidth && a.visible == b.visible && a.displayFormat == b.displayFormat
        && a.editFormat == b.editFormat && a.editMask == b.editMask && a.displayValues == b.displayValues
        && a.currency == b.currency && a.required == b.required && a.leftAligned == b.leftAligned
        && a.calculated == b.calculated && a.defaultText == b.defaultText;
}

// The heads share every attribute; the lines differ only where listed.
TEST(SchemaFieldAttributes, DocumentFamiliesShareTheirFields)
{
    const TableDef* invoice = SuiteCatalog().find(S("f99"));
    ASSERT_NE(invoice, nullptr);
    for (const char* name : {"t99", "o99", "i99"}) {
        SCOPED_TRACE(name);
        const TableDef* t = SuiteCatalog().find(S(name));
        ASSERT_NE(t, nullptr);
        // The loop uses one index for both tables, so the sizes must agree before it starts. Since
        // the name is part of the comparison, the order of the fields has to agree as well.
        ASSERT_EQ(t->fields.size(), invoice->fields.size());
        for (size_t i = 0; i < t->fields.size(); ++i) {
            EXPECT_TRUE(SameExceptComponent(t->fields[i], invoice->fields[i])) << t->fields[i].name.toStdString();
            // Tilbudnr is exempt because its component name ends in MomsKode in these tables,
            // which the ComponentNames test checks.
            if (t->fields[i].name != S("Tilbudnr")) {
                EXPECT_TRUE(t->fields[i].componentName.isEmpty()) << t->fields[i].name.toStdString();
            }
        }
    }

    const TableDef* lines = SuiteCatalog().find(S("fv99"));
    ASSERT_NE(lines, nullptr);
    for (const FieldDef& f : lines->fields)
        EXPECT_TRUE(f.componentName.isEmpty()) << f.name.toStdString();
    // Vekt is listed for ov99 because it has the format "0.00" there and none in fv99. Levert is
    // listed for elemvare because of its values "Ja;Nei". Totalpris of elemvare is not listed,
    // although its component name is spelt differently, because component names are not compared.
    const struct {
        const char* table;
        QStringList differing; // fields whose presentation differs from fv99's
    } cases[] = {
        {"tv99", {}},
        {"ov99", {"Vekt"}},
        {"iv99", {"Vekt"}},
        {"elemvare", {"Levert", "Ok", "Vekt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const TableDef* t = SuiteCatalog().find(S(c.table));
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->fields.size(), lines->fields.size());
        QStringList differing;
        for (size_t i = 0; i < t->fields.size(); ++i)
            if (!SameExceptComponent(t->fields[i], lines->fields[i]))
                differing << t->fields[i].name;
        // Must match exactly and in field order, so a listed field that no longer differs fails
        // just like a new difference.
        EXPECT_EQ(differing, c.differing);
    }
}

} // namespace
