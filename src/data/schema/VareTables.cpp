/*
 * Builds four table definitions and adds them one by one to the catalog it is given. Each call in
 * an F or T chain hands back the same builder, so the settings gather in one definition, and the
 * finished chain converts by itself to a FieldDef or TableDef where one is expected. The bare type
 * names, such as Float and Memo, come from the using enum line. Tables and fields refer to each
 * other, and are found by other code, through plain strings, so the compiler does not notice a
 * misspelt or renamed one.
 */
#include "data/schema/SchemaBuilder.h"

// The withdrawal lines, the item register with its additional data, and the
// shop sales.

using namespace schemadef;
using enum FieldType;

// Several names here are tied to code elsewhere. uttaksid::Installer recognises the withdrawal
// table by the name VAREUTAK, ignoring case, and adds a column UTTAKSID that stays out of this
// field list, since uttaksid::Merk writes it with SQL of its own. Varer2 hangs on Varer by the
// strings VareRegisterSource and Varenr: with Varer on item 1001, Varer2 is narrowed to Varenr
// 1001. Titles do not always echo the column: in VAREUTAK, SUM is titled "pris" while TOTAL is
// titled "sum", and TIMETYPE2 is titled "avdeling", so go by the column name in code.
void RegisterVareTables(Catalog& catalog)
{
    // Physical order; the withdrawal window switches indexes at run time.
    // The filter buttons narrow the lines by project, equipment, department and day.
    catalog.add(T("VAREUTAK", "VareTable", "VareSource").filteredBy({"PROSJEKTNR", "UTSTYRNR", "TIMETYPE2", "DATO", "VARENR"}).fields({
        F("DATO", DateTime).title("dato"),
        F("VARENR", String, 12).title("varenr."),
        F("TEKST2", String, 40).hidden(),
        F("SUM", Float).title("pris").money(),
        F("ANTALL", Float).title("antall").width(5),
        F("ENHET", String, 3).title("enhet").width(3),
        F("TOTAL", Float).title("sum").width(12).money(),
        F("PROSJEKTNR", Float).title("prosjektnr.").width(8),
        F("SYSTEMNR", Float).title("ordre /del").width(8),
        F("UTSTYRNR", Float).title("utstyrnr.").width(8),
        F("UTSTYRDEL", Float).title("utstyrdel").width(4),
        F("JOBB", Float).title("jobb").width(4),
        F("TILLEGG", Boolean).title("tillegg").values("JA;NEI"),
        F("AVLEST", Boolean).title("avlest").values("JA;NEI").defaultText("Nei"),
        F("TIMETYPE2", Smallint).title("avdeling").width(3),
        F("TEKST1", String, 40).title("tekst"),
    }));

    // The third argument is the data source that Varer2 names as its master, so the two must
    // change together. The stock history also relies on this table by name, through kVarer, and on
    // the field PaaLager, whose changes it records. Where component() is given, the field goes by
    // that name instead of one that follows the column, as PaaslagProsent does with
    // VareRegisterPaasPros. Paaslag has one format for display and another for editing: 12.5 is
    // shown with two decimals by 0.00, while ####.## leaves out the trailing zero.
    catalog.add(T("Varer", "VareRegister", "VareRegisterSource").orderBy("Varenr").fields({
        F("Varenr", String, 20).title("varenr.").width(12),
        F("LeverVarenr", String, 20).title("lev. varenr.").hidden(),
        F("Tekst", String, 40).title("tekst"),
        F("Spesifikasjon", String, 20).hidden(),
        F("Levernr", Integer).hidden(),
        F("LeverNavn", String, 30).title("lev. navn").hidden(),
        F("Innpris", Float).title("innpris").hidden().format("0.00").money(),
        F("Rabatt", Float).title("rabatt").hidden().format("0.00"),
        F("Fraktpris", Float).title("frakt").hidden().format("0.00").money(),
        F("Direktekost", Float).title("dir. kost.").hidden().format("0.00").money()
            .component("VareRegisterDirkost"),
        F("Kostpris", Float).title("kostpris").format("0.00").money(),
        F("PaaLager", Float).title("på lager").format("0.00"),
        F("Enhet", String, 3),
        F("Utpris", Float).title("utpris").format("0.00").money(),
        F("Paaslag", Float).title("påslag").format("0.00").editFormat("####.##"),
        F("PaaslagProsent", Boolean).title("påslag %").hidden().component("VareRegisterPaasPros"),
        F("MvaSum", Float).hidden().format("0.00").money(),
        F("InklMva", Float).hidden().format("0.00"),
        F("Minimum", Float).hidden().format("0.00"),
        F("Iordre", Float).hidden().format("0.00"),
        F("Posisjon", String, 8).hidden(),
        F("Gruppe", String, 8).hidden(),
        F("SistInn", DateTime).hidden(),
        F("SistUt", DateTime).hidden(),
        F("SistBestillt", DateTime).hidden(),
        F("LeverInnpris", Float).hidden().format("0.00").component("VareRegisterL_Innpris"),
        F("LeverKostpris", Float).hidden().format("0.00"),
        F("LeverUtpris", Float).hidden().format("0.00").component("VareRegisterL_Utpris"),
        F("LeverPaalager", Float).hidden().format("0.00").component("VareRegisterL_Paalager"),
        F("LeverEnhet", String, 3).hidden(),
        F("Variabel", Float).hidden().format("0.000"),
        F("Notat", Memo).hidden(),
        F("Arbeid", Boolean).hidden(),
        F("Egenproduksjon", Boolean).hidden(),
        F("Avdeling", Smallint).hidden(),
        F("ToEnheter", Boolean).hidden(),
        F("IBestilling", Boolean).hidden(),
        F("Bestillt", Float).hidden().format("0.00"),
        F("Flagg", Integer).hidden(),
        F("Interntekst", String, 40).title("merknad"),
    }));

    // At most one record per item, following the item on which Varer stands.
    catalog.add(T("Varer2", "VareTable2", "VareSource2")
                    .index("Varenr", "Varenr")
                    .detailOf("VareRegisterSource", "Varenr")
                    .fields({
                        F("Varenr", String, 20),
                        F("Vekt", Float).format("0.00"),
                        F("Volum", Float),
                        F("Lengde", Float),
                        F("Bredde", Float),
                        F("Høyde", Float).component("VareTable2Hyde"),
                        F("Bilde", Graphic),
                        F("Tegningsfil", String, 255),
                        F("Mappe", String, 255),
                        F("VendorID", Integer),
                        F("VendorNR", Integer),
                        F("KomponentID", Integer),
                        F("KomponentNR", Integer),
                        F("Standard", String, 50),
                    }));

    // Its database name comes with the declaration, not from a table group.
    catalog.add(T("butikk", "ButikkTable", "ButikkSource").database("Tindravik").fields({
        F("Transnr", Integer).required(),
        F("Dato", DateTime).required(),
        F("Varenr", String, 20),
        F("Tekst", String, 40),
        F("Pris", Float).required(),
        F("Antall", Float).required(),
        F("Enhet", String, 4),
        F("Sum", Float),
        F("BetalType", Integer),
        F("Avdeling", Integer),
        F("INITIALER", String, 4),
    }));
}
