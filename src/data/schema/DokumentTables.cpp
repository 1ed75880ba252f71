/*
 * Describes two tables and adds them to the catalog when RegisterDokumentTables is called. Both
 * carry project, order part, equipment and job numbers as Float, so a row of either can be matched
 * to the same things; a change of type in one needs the same in the other.
 */
#include "data/schema/SchemaBuilder.h"

// Documents and pictures filed against projects, order parts, equipment,
// companies and postings.

using namespace schemadef;
using enum FieldType;

void RegisterDokumentTables(Catalog& catalog)
{
    // DOKUMENT is a text of at most 254 characters, so the row has no field for a document's
    // binary content.
    catalog.add(T("DOKUMENT", "DokumentTable", "DokumentSource").fields({
        F("DATO", DateTime).title("dato"),
        F("NR", Float).title("nr.").hidden(),
        F("INITIALER", String, 4).title("initialer"),
        F("TEKST", String, 80).title("tekst").width(40),
        F("DOKUMENT", String, 254).title("dokument").width(40),
        F("PROSJEKTNR", Float).title("prosjektnr."),
        F("SYSTEMNR", Float).title("ordre/del"),
        F("UTSTYRNR", Float).title("utstyrnr."),
        F("UTSTYRDEL", Float).title("utstyrdel"),
        F("JOBB", Float).title("jobb"),
        F("EMNE", String, 128).title("emne"),
        F("TYPE", Float).title("type").hidden(),
        F("NOTAT", Memo).hidden(),
        F("NAVN", String, 40).title("navn"),
    }));

    // Here the picture itself lies in the row: "bilde" is Graphic, which the embedded engine
    // stores as a BLOB.
    catalog.add(T("bilder", "BildeTable", "BildeSource").fields({
        F("indeks", Integer).hidden(),
        F("prosjektnr", Float),
        F("systemnr", Float).width(8),
        F("utstyrnr", Float).width(8),
        F("utstyrdel", Float).width(8),
        F("nr", Float).width(8),
        F("jobb", Float).width(6),
        F("initialer", String, 4),
        F("Tekst", String, 127).title("tekst").width(50),
        F("reserve", Float).hidden(),
        F("bilde", Graphic).hidden(),
        F("notat", Memo).hidden(),
        F("strekk", Boolean).values("ja;nei"),
        F("posteringnr", Float),
        F("regnr", Float),
        F("reserve2", Float).hidden(),
    }));
}
