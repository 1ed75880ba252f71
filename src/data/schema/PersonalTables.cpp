/*
 * Describes the one employee table, Ansatt, to the shared Catalog, as a chain that gives its
 * index, its request timeout, its stored field order and then its fields. The field list decides
 * names, types, sizes and what is shown; storedOrder separately lists the same 47 names in the
 * order the stored definition has them. The two lists have to be kept in step, so a field that is
 * added, renamed or dropped here is changed in both.
 */
#include "data/schema/SchemaBuilder.h"

// Employees and users of the suite. The stored definition keeps the fields in
// an order of its own; the declared order puts the initials first.

using namespace schemadef;
using enum FieldType;

// Takes the catalog by reference and leaves its result there, returning nothing. Only INITIALER,
// NAVN, EPOST and FIRMTLF are left unhidden; the other fields are still declared, so hiding one is
// a matter of display and not of leaving it out of the table.
void RegisterPersonalTables(Catalog& catalog)
{
    // INITIALER is 17th in storedOrder but first in the field list, and it is the sole field that
    // moves; the others follow each other alike in both. Its four characters are also the size of
    // INITIALER in the mileage and trip tables, so a longer value here would not fit there. PCMAC
    // has room for 17 characters, the full mask of twelve characters and five dashes, while a
    // value entered through the mask is stored as the twelve alone.
    catalog.add(T("Ansatt", "PersonTable", "PersonDataSource")
                    .index("INITIALER", "INITIALER")
                    .requestTimeout(10000)
                    .storedOrder({"NR", "NAVN", "ADR", "POSTNR", "POSTSTED", "TELEFON", "MOBIL", "LINJE",
                                  "STILLING", "TIMELONN", "SKATTOVERT", "KONTO", "FAMILIE", "START", "SLUTT",
                                  "NOTAT", "INITIALER", "KJELEDRESS", "TERMODRESS", "BUKSE", "JAKKE", "SKO",
                                  "STOVLER", "FASTANSATT", "FASTLONN", "STYREMEDLE", "SKATTABELL", "GRADERING",
                                  "FASTLONNET", "FAMILETLF", "EPOST", "BILDE", "PERSONNR", "BRUKERNAVN",
                                  "GRUPPE", "SERVER", "SERVERIP", "HJEMMEMAPPE", "PCNAVN", "PCIP", "PCMAC",
                                  "PASSORD", "UID", "GID", "PASSKRYPT", "UTSTYRNT", "FIRMTLF"})
                    .fields({
                        F("INITIALER", String, 4).title("initialer"),
                        F("NR", String, 6).hidden(),
                        F("NAVN", String, 25).title("navn"),
                        F("ADR", String, 30).hidden(),
                        F("POSTNR", String, 4).hidden(),
                        F("POSTSTED", String, 25).hidden(),
                        F("TELEFON", String, 12).hidden(),
                        F("MOBIL", String, 12).hidden(),
                        F("LINJE", String, 12).hidden(),
                        F("STILLING", String, 40).hidden(),
                        F("TIMELONN", Float).hidden(),
                        F("SKATTOVERT", Float).hidden(),
                        F("KONTO", String, 15).hidden(),
                        F("FAMILIE", String, 30).hidden(),
                        F("START", DateTime).hidden(),
                        F("SLUTT", DateTime).hidden(),
                        F("NOTAT", Memo).hidden(),
                        F("KJELEDRESS", Smallint).hidden(),
                        F("TERMODRESS", Smallint).hidden(),
                        F("BUKSE", Smallint).hidden(),
                        F("JAKKE", Smallint).hidden(),
                        F("SKO", Smallint).hidden(),
                        F("STOVLER", Smallint).hidden(),
                        F("FASTANSATT", Boolean).hidden(),
                        F("FASTLONN", Float).hidden(),
                        F("STYREMEDLE", Boolean).hidden(),
                        F("SKATTABELL", String, 20).hidden(),
                        F("GRADERING", Smallint).hidden(),
                        F("FASTLONNET", Boolean).hidden(),
                        F("FAMILETLF", String, 12).hidden(),
                        F("EPOST", String, 71).title("epost").width(50),
                        F("BILDE", Graphic).hidden(),
                        F("PERSONNR", Integer).title("personnr.").hidden(),
                        F("BRUKERNAVN", String, 30).hidden(),
                        F("GRUPPE", String, 30).hidden(),
                        F("SERVER", String, 70).hidden(),
                        F("SERVERIP", String, 15).hidden(),
                        F("HJEMMEMAPPE", String, 70).hidden(),
                        F("PCNAVN", String, 70).hidden(),
                        F("PCIP", String, 15).hidden(),
                        // The dashes are entered but not stored.
                        F("PCMAC", String, 17).hidden().mask("AA-AA-AA-AA-AA-AA;0;_"),
                        F("PASSORD", String, 20).hidden(),
                        F("UID", Integer).hidden(),
                        F("GID", Integer).hidden(),
                        F("PASSKRYPT", String, 80).hidden(),
                        F("UTSTYRNT", Float).hidden(),
                        F("FIRMTLF", String, 12),
                    }));
}
