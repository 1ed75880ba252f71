/*
 * Describes three tables to the shared Catalog: mileage, trips, and the expenses of a trip.
 * Mileage stands alone, while UTLEGG is declared as a detail of the trips through REGNR, so the
 * expenses follow the current trip. Most of the flags that are shown as text use the pair
 * "Ja;Nei".
 */
#include "data/schema/SchemaBuilder.h"

// Mileage, business trips and the expenses of a trip.

using namespace schemadef;
using enum FieldType;

// SYSTEMNR is titled "ordrenr." in KM but "ordre/del" in REISER and UTLEGG, though the field name
// is the same. NAVN holds 30 characters in KM and 40 in the other two, so a long name from a trip
// may not fit in a mileage row.
void RegisterReiseTables(Catalog& catalog)
{
    // KMTOTAL is a column of its own; nothing in the declaration works it out from KMSTART and
    // KMSLUTT, so code that changes either has to see to the total as well. The department is kept
    // in TIMETYPE2 here, under the title "avdeling", whereas REISER has a field named AVDELING.
    catalog.add(T("KM", "KmTable", "KmDataSource").fields({
        F("DATO", DateTime).title("dato"),
        F("REISEFRA", String, 50).title("fra").width(25),
        F("REISETIL", String, 50).title("til").width(25),
        F("KMSTART", Float).title("km. start").width(8),
        F("KMSLUTT", Float).title("km. slutt").width(8),
        F("KMTOTAL", Float).title("total km"),
        F("TYPEBIL", Smallint).title("bil type").width(2),
        F("PASSASJERE", Smallint).title("passasjerer"),
        F("HENGER", Boolean).title("henger").values("Ja;Nei"),
        F("SKOGSVEI", Boolean).title("skogsvei").values("Ja;Nei"),
        F("PROSJEKTNR", Float).title("prosjektnr."),
        F("SYSTEMNR", Float).title("ordrenr."),
        F("INITIALER", String, 4).title("initialer"),
        F("AVLEST", Boolean).title("avlest").values("Ja;Nei"),
        F("UTSTYRFRAK", Boolean).title("utstyr frakt"),
        F("TIMETYPE2", Smallint).title("avdeling"),
        F("BELASTKUND", Boolean).title("belast kunde").values("Ja;Nei"),
        F("NR", Float).title("nr.").width(8),
        F("NAVN", String, 30).title("navn").width(25),
        F("NOTAT", Memo).hidden(),
    }));

    // The time of day is kept apart from the date, as text of five characters, just enough for a
    // value like "08:30". Ordering trips by departure thus takes both FRADATO and FRATID.
    catalog.add(T("REISER", "ReiseTable", "ReiseSource").fields({
        F("REGNR", Float).title("nr."),
        F("INITIALER", String, 4).title("initialer"),
        F("FRADATO", DateTime).title("fra dato"),
        F("FRATID", String, 5).title("fra tid"),
        F("TILDATO", DateTime).title("til dato"),
        F("TILTID", String, 5).title("til tid"),
        F("REISERUTE", String, 50).title("reiserute"),
        F("NR", Float).title("nr"),
        F("NAVN", String, 40).title("navn"),
        F("PROSJEKTNR", Float).title("prosjektnr."),
        F("SYSTEMNR", Float).title("ordre/del"),
        F("AVLEST", Boolean).title("avlest").values("Ja;Nei"),
        F("FORMAAL", String, 50).title("formål"),
        F("LANDKODE", Smallint).title("landkode"),
        F("AVDELING", Smallint).title("avdeling"),
        F("TYPE", Smallint).title("type"),
        F("SUMUTGIFT", Float).title("sum utgifter").money(),
        F("PREBETALT", Float).title("betalt").money(),
        F("FORSKUDD", Float).title("forskudd").money(),
        F("RETUR", Float).title("retur").money(),
        F("TILGODE", Float).title("tilgode").money(),
        F("UTBETALT", Boolean).title("utbetalt").values("Ja;Nei"),
        F("DIVERSESUM", Float).title("diversesum").money(),
        F("NOTAT", Memo).hidden(),
    }));

    // "ReiseSource" must match the source name given to REISER above, and REGNR must exist in both
    // tables: with trip 12 current, the rows shown are those with REGNR 12. The hidden fields,
    // such as INITIALER, PROSJEKTNR and NAVN, repeat names from the trip, so they are kept on the
    // expense but not shown beside it.
    catalog.add(T("UTLEGG", "UtleggTable", "UtleggSource")
                    .index("REGNR", "REGNR")
                    .detailOf("ReiseSource", "REGNR")
                    .fields({
                        F("REGNR", Float).title("nr."),
                        F("INITIALER", String, 4).title("initialer").hidden(),
                        F("TYPEUTLEGG", Smallint).title("type utlegg"),
                        F("SUM", Float).title("sum").money(),
                        F("PROSJEKTNR", Float).title("prosjektnr.").hidden(),
                        F("SYSTEMNR", Float).title("ordre/del").hidden(),
                        F("UTBETALT", Boolean).title("utbetalt").hidden().values("Ja;Nei"),
                        F("TEKST", String, 80).title("tekst").width(60),
                        F("AVLEST", Boolean).title("avlest").hidden().values("Ja;Nei"),
                        F("NR", Float).title("nr.").hidden(),
                        F("NAVN", String, 40).title("navn").hidden(),
                    }));
}
