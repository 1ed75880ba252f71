/*
 * Describes the sales tables to the shared Catalog, building most of them from two common field
 * lists instead of writing each out. HeadFields and LineFields each return a fresh list, Adjust
 * changes single fields in it by name, and AddDocument registers a head table with its line table
 * linked to it. The calculation lines start from the same line list and are adjusted further
 * before they are added. A field added to a common list therefore turns up in every table built
 * from it, and must exist in all of them.
 */
#include "data/schema/SchemaBuilder.h"

// The sales documents (offers, orders, invoices, purchases) with their lines,
// the calculations with their lines, and the complaints. The four head tables
// share one field list and the five line tables another.

using namespace schemadef;
using enum FieldType;

namespace {

// Runs change on the fields called name, in place, so a caller can vary a shared list without
// copying it out. It has to run before the list is handed to the catalog. Being a template, it
// takes a lambda directly, with or without captures.
template <typename Change>
void Adjust(std::vector<FieldDef>& fields, const QString& name, Change change)
{
    // The comparison is exact, including case: "Totalpris" matches but "TotalPris" would not. A
    // name that matches nothing leaves the list as it was with no error, so renaming a field in a
    // common list means following up the Adjust calls that mention it.
    for (FieldDef& f : fields)
        if (f.name == name)
            change(f);
}

// Builds the head list for one document type. The lists differ only in the component name of
// Tilbudnr, which is why the table's component is passed in: "TilbudTable" gives
// "TilbudTableMomsKode", and "Fakturatable", with its small t, gives "FakturatableMomsKode".
std::vector<FieldDef> HeadFields(const QString& tableComponent)
{
    // Serves t99, o99, f99 and i99 alike, so fields that suit one kind of document, such as
    // Levernr or Purredato, are present in all four. Leverdato is text of 12 characters, unlike
    // the other dates, and does not sort or compare as a date.
    std::vector<FieldDef> fields = {
        F("Nummer", Integer).left(),
        F("Navn", String, 30),
        F("Status", String, 20),
        F("Prosjekt", String, 30),
        F("Totalsum", Float).format("0.00"),
        F("Avdeling", Integer),
        F("Deresref", String, 25),
        F("Vaarref", String, 25),
        F("Leveringsmaate", String, 25),
        F("Gateadresse", String, 30),
        F("Postadresse", String, 30),
        F("Postnr", String, 6),
        F("Poststed", String, 25),
        F("Kundenr", Integer),
        F("Levernr", Integer),
        F("LeverGateadresse", String, 30),
        F("LeverPostadresse", String, 30),
        F("LeverPostnr", String, 6),
        F("LeverPoststed", String, 25),
        F("Leverdato", String, 12),
        F("Dato", DateTime),
        F("Forfalldato", DateTime),
        F("Betalingsbetingelse", String, 25),
        F("Ordredato", DateTime),
        F("Godsmerk", String, 25),
        F("Prosjektnr", Integer),
        F("Fakturanr", Integer),
        F("Tilbudnr", Integer),
        F("Kostpris", Float).format("0.00"),
        F("Direktekost", Float).format("0.00"),
        F("Fraktpris", Float).format("0.00"),
        F("Rabatt", Float).format("0.00"),
        F("Ordinersum", Float).format("0.00"),
        F("Paaslag", Float).format("0.00"),
        F("HeravMva", Float).format("0.00"),
        F("InklMva", Float).format("0.00"),
        F("Fastpris", Float).format("0.00"),
        F("FastprisTekst", String, 40),
        F("ErFastpris", Boolean),
        F("Systemnr", Integer),
        F("Purring", Boolean),
        F("Purredato", DateTime),
        F("MVApliktig", Boolean),
        F("Valuta", String, 10),
        F("Kontaktperson", String, 30),
        F("Fortjeneste", Float).format("0.00"),
        F("Betalt", Boolean),
        F("SumBetalt", Float).format("0.00"),
        F("DatoBetalt", DateTime),
        F("Fakturadato", DateTime),
        F("Fakturert", Boolean),
        F("Rentenota", Boolean),
        F("Kreditnota", Boolean),
        F("Notat", Memo),
        F("Datapos", String, 255),
        F("Vekt", Float),
        F("Volum", Float),
        F("FaxNr", String, 15),
        F("TypeStr", String, 15),
    };
    // The offer number sits on a component named like a tax-code field.
    Adjust(fields, QStringLiteral("Tilbudnr"),
           [&](FieldDef& f) { f.componentName = tableComponent + QStringLiteral("MomsKode"); });
    return fields;
}

// Builds the line list used by the four document line tables and by elemvare. weightFormatted
// changes only how Vekt is displayed, not its type or its place in the list.
std::vector<FieldDef> LineFields(bool weightFormatted)
{
    std::vector<FieldDef> fields = {
        F("Nummer", Integer),
        F("Varenr", String, 20),
        F("Varetekst", String, 40),
        F("Pris", Float).format("0.00"),
        F("Antall", Float).format("0.00"),
        F("Rabatt", Float).format("0.00"),
        F("Totalpris", Float).format("0.00"),
        F("Kostpris", Float).format("0.00"),
        F("TotalKostpris", Float).format("0.00"),
        F("Fortjeneste", Float).format("0.00"),
        F("TypeNr", Smallint),
        F("TypeChar", String, 1),
        F("Ibestilling", Float).format("0.00"),
        F("Mottatt", Float).format("0.00"),
        F("Fakturert", Float).format("0.00"),
        F("Deltekst", String, 20),
        F("Levert", Boolean),
        F("Status", String, 20),
        F("Dato", DateTime),
        F("Enhet", String, 3),
        F("Ok", Boolean),
        F("Vekt", Float),
    };
    // The flag is true for ov99, iv99 and elemvare, where a weight of 2.5 is displayed with two
    // decimals as 2.50; tv99 and fv99 leave Vekt without a format. The heads also have a Vekt,
    // which this flag does not reach.
    if (weightFormatted)
        Adjust(fields, QStringLiteral("Vekt"), [](FieldDef& f) { f.displayFormat = QStringLiteral("0.00"); });
    return fields;
}

// A document head ordered by its number, and its lines as a detail on it.
void AddDocument(Catalog& catalog, const char* head, const char* headComponent, const char* headSource,
                 const char* lines, const char* linesComponent, const char* linesSource, bool weightFormatted)
{
    // The component name is used twice, for the table itself and inside HeadFields for the
    // Tilbudnr component, so both come from the same argument and cannot drift apart.
    catalog.add(T(head, headComponent, headSource)
                    .orderBy("Nummer")
                    .fields(HeadFields(QString::fromUtf8(headComponent))));
    // The same headSource that named the head's source is used for the link, so lines and head
    // agree by construction. Nummer is an Integer in both: with document 1001 current, the lines
    // shown are those with Nummer 1001.
    catalog.add(T(lines, linesComponent, linesSource)
                    .index("NUMMER", "Nummer")
                    .detailOf(headSource, "Nummer")
                    .fields(LineFields(weightFormatted)));
}

} // namespace

// Registers four document pairs, then the calculations, their lines and the complaints. The
// complaints stand alone: their kundenr, ordrenr and similar fields are declared with no link, and
// kundenr is a Float there but an Integer in the document heads. Their filter lets aktiv 9 through
// and stops 10.
void RegisterSalgTables(Catalog& catalog)
{
    // The six names are all plain strings, so the compiler will not notice two that are swapped.
    // Their order is table, component and source for the head, then the same for the lines.
    AddDocument(catalog, "t99", "TilbudTable", "TilbudSource",
                "tv99", "TilbudVareTable", "TilbudVareSource", false);
    AddDocument(catalog, "o99", "OrdreTable", "OrdreSource",
                "ov99", "OrdreVareTable", "OrdreVareSource", true);
    AddDocument(catalog, "f99", "Fakturatable", "FakturaSource",
                "fv99", "FakturaVareTable", "FakturaVareSource", false);
    AddDocument(catalog, "i99", "InnkjopTable", "InnkjopSource",
                "iv99", "InnkjopVareTable", "InnkjopVareSource", true);

    // The calculation head has its own list, so changes to HeadFields do not reach it. Cost,
    // profit, profit percentage, price, tax and price with tax each take three columns, as in
    // Kostpris, SnittKostpris and TotKostpris; a change to one such figure usually concerns all
    // three.
    catalog.add(T("element", "KalkulerTable", "KalkulerSource").index("Nummer", "Nummer").fields({
        F("Nummer", Integer),
        F("Varenr", String, 20),
        F("Tekst", String, 40),
        F("Interntekst", String, 40),
        F("Spesifikasjon", String, 20),
        F("Enhet", String, 3),
        F("Minimum", Float).format("0.00"),
        F("Posisjon", String, 8),
        F("Gruppe", String, 8),
        F("Variabel", Float).format("0.00"),
        F("Arbeid", Boolean),
        F("Avdeling", Smallint),
        F("Antall", Float).format("0.00"),
        F("Kostpris", Float).format("0.00"),
        F("SnittKostpris", Float).format("0.00"),
        F("TotKostpris", Float).format("0.00"),
        F("Fortjeneste", Float).format("0.00"),
        F("SnittFortjeneste", Float).format("0.00"),
        F("TotFortjeneste", Float).format("0.00"),
        F("FortjPros", Float).format("0.00"),
        F("SnittFortjPros", Float).format("0.00"),
        F("TotFortjPros", Float).format("0.00"),
        F("Utpris", Float).format("0.00"),
        F("SnittUtpris", Float).format("0.00"),
        F("TotUtpris", Float).format("0.00"),
        F("Moms", Float).format("0.00"),
        F("SnittMoms", Float).format("0.00"),
        F("TotMoms", Float).format("0.00"),
        F("InklMva", Float).format("0.00"),
        F("SnittInklMva", Float).format("0.00"),
        F("TotInkMva", Float).format("0.00"),
        F("Fastpris", Float).format("0.00"),
        F("Metode", Smallint),
        F("Metode2", Smallint),
        F("FaktorVare", Float).format("0.00"),
        F("FaktorArb", Float).format("0.00"),
        F("Varefil", String, 40),
        F("Vekt", Float).format("0.00"),
        F("Volum", Float).format("0.00"),
        F("SistOppdatert", DateTime),
        F("Varemappe", String, 255),
        F("Tegningsfil", String, 255),
        F("Bilde", Graphic),
        F("Notat", Memo),
        F("Reserve", Float),
        F("MomsType", Integer),
        F("Exporttype", Integer),
    }));

    // The calculation lines are the line family with a few components and
    // display values of their own.
    std::vector<FieldDef> calcLines = LineFields(true);
    // Only the component gets the capital P; the field itself is still Totalpris, the name to use
    // when looking it up in the list. The changes from here on touch calcLines alone, as
    // LineFields made a new list for it.
    Adjust(calcLines, QStringLiteral("Totalpris"),
           [](FieldDef& f) { f.componentName = QStringLiteral("KalkulerVaretableTotalPris"); });
    Adjust(calcLines, QStringLiteral("Ibestilling"),
           [](FieldDef& f) { f.componentName = QStringLiteral("KalkulerVaretableIBestilling"); });
    // The field Levert sits on a component whose name ends in "Fast", so code working through the
    // component and code working through the field name reach the same column under different
    // names. The document lines keep Levert without display values.
    Adjust(calcLines, QStringLiteral("Levert"), [](FieldDef& f) {
        f.componentName = QStringLiteral("KalkulerVaretableFast");
        f.displayValues = QStringLiteral("Ja;Nei");
    });
    Adjust(calcLines, QStringLiteral("Ok"), [](FieldDef& f) { f.displayValues = QStringLiteral("Ja;Nei"); });
    // The list is moved into the declaration, so calcLines must not be read afterwards and every
    // Adjust on it has to come earlier. The link goes to "KalkulerSource", the source name given
    // to element above.
    catalog.add(T("elemvare", "KalkulerVaretable", "KalkulerVaresource")
                    .index("NUMMER", "Nummer")
                    .detailOf("KalkulerSource", "Nummer")
                    .fields(std::move(calcLines)));

    // Database name fixed by the declaration; complaints with aktiv 10 and up
    // are never seen.
    catalog.add(T("reklamasjon", "ReklamasjonTable", "ReklamasjonSource")
                    .database("Tindravik")
                    .filter("aktiv<10")
                    .fields({
                        F("id", AutoInc),
                        F("aktiv", Smallint),
                        F("selger", String, 6),
                        F("saksbehandler", String, 6),
                        F("saksbehnavn", String, 50),
                        F("selgernavn", String, 50),
                        F("varseldato", DateTime),
                        F("kundenr", Float),
                        F("kunde", String, 50),
                        F("leverandornr", Float),
                        F("leverandor", String, 50),
                        F("ordrenummer", String, 30),
                        F("ordrenr", Float),
                        F("fakturanr", String, 30),
                        F("pakkemerker", String, 30),
                        F("partinummer", String, 30),
                        F("refbilag", String, 50),
                        F("pakkedato", DateTime),
                        F("beskrivelse", Memo),
                        F("dokumentasjon", Memo),
                        F("avtale", Memo),
                        F("lverandreklamasjon", Memo),
                        F("tiltak", Memo),
                        F("kreditnotanr", String, 30),
                        F("innkreditnr", String, 30),
                    }));
}
