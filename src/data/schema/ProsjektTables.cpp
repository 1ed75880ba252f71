/*
 * Describes two tables to the shared Catalog: the projects with their running sums, and the parts
 * or orders that belong to them. Both carry PROSJEKTNR as a Float and are indexed on it, which is
 * what ties a SYSTEMER record to its project. No master link is declared between them, so code
 * that reads SYSTEMER has to narrow it to one project itself.
 */
#include "data/schema/SchemaBuilder.h"

// Projects and their parts; a SYSTEMER record with project 0 is an order of
// its own.

using namespace schemadef;
using enum FieldType;

// The same name can mean different things in the two tables. ARBEID and CALARBEID in SYSTEMER are
// titled as hours, while PROSJEKT keeps its hours in SUMTIMER and CALTIMER, beside SUMARBEID.
// ANSVARLIG holds 30 characters in PROSJEKT but 4 in SYSTEMER, so a value cannot be copied from
// project to part unchecked.
void RegisterProsjektTables(Catalog& catalog)
{
    // No field name here is longer than ten characters, so several are cut short: CALTIMEPRI is
    // titled "kalk. timepris" and UTFAKTURER "utfakturert". The name identifies the field and must
    // stay as spelled; the title is the text to reword. The sums are plain columns, and nothing in
    // the declaration derives one from another.
    catalog.add(T("PROSJEKT", "ProsjektTable", "ProsjektSource").index("PROSJEKTNR", "PROSJEKTNR").fields({
        F("PROSJEKTNR", Float).title("prosjektnr."),
        F("PROSNAVN", String, 40).title("prosjekt navn"),
        F("NR", Float).title("nr."),
        F("NAVN", String, 30).title("navn"),
        F("NOTAT", Memo).hidden(),
        F("ADRESSE", String, 30).title("adresse"),
        F("POSTNR", String, 6).title("postnr."),
        F("POSTADR", String, 25).title("post sted"),
        F("TELEFON", String, 11).title("telefon"),
        F("TELEFAX", String, 11).title("telefax"),
        F("MOBIL", String, 11).title("mobiltlf."),
        F("KONTONR", Float).title("kontonr."),
        F("SUMVARER", Float).title("sum vare"),
        F("SUMARBEID", Float).title("sum arbeid"),
        F("SUMTIMER", Float).title("sum timer"),
        F("TIMEPRIS", Float).title("timepris"),
        F("SUMFAKTURA", Float).title("sum faktura"),
        F("SUMDIVERSE", Float).title("sum diverse"),
        F("FORTJENEST", Float).title("fortjeneste"),
        F("KOSTPRIS", Float).title("kostpris"),
        F("UTFAKTURER", Float).title("utfakturert"),
        F("INNBETALT", Float).title("innbetalt"),
        F("CALTIMER", Float).title("kalk. timer"),
        F("CALVARER", Float).title("kalk. vare"),
        F("CALTIMEPRI", Float).title("kalk. timepris"),
        F("CALFAKTURA", Float).title("kalk. faktura"),
        F("CALFORTJEN", Float),
        F("CALARBEID", Float),
        F("REST", Float),
        F("DATOSTART", DateTime),
        F("DATOSLUTT", DateTime),
        F("ANSVARLIG", String, 30),
        F("INITIALER", String, 6),
        F("TEGNEFIL", String, 79),
        F("RORFIL", String, 79),
        F("TYPE", Smallint),
        F("TYPE2", Smallint),
        F("TEKSTTYPE", String, 40),
    }));

    // Narrowed to the current project by a rule, not by a master link.
    catalog.add(T("SYSTEMER", "SystemTable", "SystemSource").index("PROSJEKTNR", "PROSJEKTNR").fields({
        F("SYSTEMNR", Float).title("del"),
        F("TEKST", String, 40).title("tekst"),
        F("STARTDATO", DateTime).title("startdato"),
        F("SLUTTDATO", DateTime).title("sluttdato"),
        F("TEKST2", String, 40).hidden(),
        F("CALARBEID", Float).title("beregnet timer"),
        F("ARBEID", Float).title("timer"),
        F("CALVARER", Float).title("beregnet varer"),
        F("VARER", Float).title("varer"),
        F("ANSVARLIG", String, 4).title("ansvarlig"),
        F("TIMETYPE2", Smallint).hidden(),
        F("EKSTERN", Boolean).hidden(),
        F("TYPE", Smallint).hidden(),
        F("RESERVENR", Float).hidden(),
        F("MEMO", Memo).hidden(),
        F("CALINNFAKT", Float).title("beregnet faktura inn"),
        F("INNFAKT", Float).title("faktura inn"),
        F("CALDIVERSE", Float).title("beregnet diverse"),
        F("DIVERSE", Float).title("diverse"),
        F("CALUTFAKT", Float).title("beregnet utfakturert"),
        F("UTFAKT", Float).title("utfakturert"),
        F("PROSJEKTNR", Float).title("prosjektnr."),
    }));
}
