/*
 * Describes the chart of accounts and the postings to the shared Catalog. A posting names its
 * accounts by number in KONTOINN and KONTOUT, Floats like KONTONR in KONTOER, but no link between
 * the tables is declared, so the match is left to the code that uses them.
 */
#include "data/schema/SchemaBuilder.h"

// Accounts and postings.

using namespace schemadef;
using enum FieldType;

// Both tables have FORDELING1 to FORDELING8, but with different display: KONTOER gives all eight
// the money format, while POSTER gives them none and hides FORDELING7.
void RegisterRegnskapTables(Catalog& catalog)
{
    // Of the eight GRUPPE fields only GRUPPE1 and GRUPPE7 are unhidden, and GRUPPE1 appears under
    // the title "ligning. nr.". Its width of 10 concerns the display; the field still holds 30
    // characters.
    catalog.add(T("KONTOER", "KontoTable", "KontoSource").index("KONTONR", "KONTONR").fields({
        F("KONTONR", Float).title("kontonr"),
        F("KONTONAVN", String, 30).title("konto navn"),
        F("KONTOSUM", Float).title("sum").money(),
        F("KONTOBUDSJ", Float).title("budsjett").money(),
        F("KONTOMVA", Smallint).hidden(),
        F("KONTOKRED", Float).hidden(),
        F("KONTOTYPE", Smallint).title("type").hidden(),
        F("KONTOBANK", String, 13).hidden(),
        F("KREDITRENT", Float).hidden(),
        F("DEBETRENTE", Float).hidden(),
        F("KONTOLIKVI", Boolean).hidden(),
        F("GRUPPE1", String, 30).title("ligning. nr.").width(10),
        F("FORDELING1", Float).money(),
        F("FORDELING2", Float).money(),
        F("FORDELING3", Float).money(),
        F("FORDELING4", Float).money(),
        F("FORDELING5", Float).money(),
        F("FORDELING6", Float).money(),
        F("FORDELING7", Float).money(),
        F("FORDELING8", Float).money(),
        F("GRUPPE2", String, 30).hidden(),
        F("GRUPPE3", String, 30).hidden(),
        F("GRUPPE4", String, 30).hidden(),
        F("GRUPPE5", String, 30).hidden(),
        F("GRUPPE6", String, 30).hidden(),
        F("GRUPPE7", String, 30),
        F("GRUPPE8", String, 30).hidden(),
    }));

    // One row holds a whole posting: a single POSTSUM with both the account in and the account
    // out, not one row per account. Summing an account therefore means looking at both columns.
    // REGNR is the posting's own number here, unrelated to the REGNR that numbers a trip in
    // REISER.
    catalog.add(T("POSTER", "PosteringTable", "PosteringSource").index("REGNR", "REGNR").fields({
        F("REGNR", Float).title("posteringsnr."),
        F("DATO", DateTime).title("dato"),
        F("NR", Float).title("nr.").width(6),
        F("NAVN", String, 40).title("navn").width(30),
        F("POSTSUM", Float).title("sum").width(12).money(),
        F("KONTOINN", Float).title("konto inn").width(6),
        F("KONTOUT", Float).title("konto ut").width(6),
        F("PROSJEKTNR", Float).title("prosjektnr."),
        F("SYSTEMNR", Float).title("ordrenr."),
        F("UTSTYRNR", Float).title("utstyrnr.").width(8),
        F("JOBB", Float).title("jobb").width(4),
        F("UTSTYRDEL", Float).title("utstyrdel").width(4),
        F("FAKTURANR", Float).title("faktura nr."),
        F("POSTTEKST", String, 40).title("tekst").width(30),
        F("MVAPROSENT", Float).title("mva %").hidden().format("##.#%"),
        F("INVPROSENT", Float).title("inv. avg. %").hidden().format("##.#%"),
        F("FORDELING1", Float),
        F("FORDELING2", Float),
        F("FORDELING3", Float),
        F("FORDELING4", Float),
        F("FORDELING5", Float),
        F("FORDELING6", Float),
        F("FORDELING7", Float).hidden(),
        F("FORDELING8", Float),
        F("POSTTYPE", Float),
    }));
}
