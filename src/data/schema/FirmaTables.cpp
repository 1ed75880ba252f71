/*
 * Describes the company table and the contact table under it, and adds both to the catalog when
 * RegisterFirmaTables is called. The two hang together by the integer "Nr": detailOf names the
 * company table's source, "FirmaSource", and that field. Renaming the source or the field, or
 * changing its type, must therefore be done in both definitions.
 */
#include "data/schema/SchemaBuilder.h"

// Companies (customers and suppliers alike) and their contact persons.

using namespace schemadef;
using enum FieldType;

void RegisterFirmaTables(Catalog& catalog)
{
    // Customers and suppliers share this table and are told apart by the flags "Kunde" and
    // "Leverandor"; being two fields, they let one company be both. Contacts link to "Nr", not to
    // the separate "Nummer". Four fields pass a component name that shortens the field's own, as
    // "Postadresse" does with "FirmaTablePostadr", so that name cannot be derived from the field
    // name.
    catalog.add(T("Lever", "FirmaTable", "FirmaSource").index("Navn", "Navn").fields({
        F("Navn", String, 30),
        F("Gateadresse", String, 30).component("FirmaTableGateadr"),
        F("Postadresse", String, 30).component("FirmaTablePostadr"),
        F("Postnr", String, 6),
        F("Poststed", String, 25),
        F("Kontakt", String, 30),
        F("Telefon", String, 15),
        F("Telefax", String, 15),
        F("Mobil", String, 15),
        F("Nr", Integer),
        F("Nummer", Integer),
        F("Avtale", Boolean),
        F("Kreditt", Boolean),
        F("Mva", Boolean),
        F("Fastkunde", Boolean),
        F("OrgNr", String, 23),
        F("Notat", Memo),
        F("Kunde", Boolean),
        F("Leverandor", Boolean).component("FirmaTableLeverandr"),
        F("Utstyr", Boolean),
        F("Bransje", String, 30),
        F("Kredittsum", Float).money(),
        F("Privattelefon", String, 15).component("FirmaTablePrivattlf"),
        F("Omsetning", Float).money(),
        F("Saldo", Float).money(),
        F("Forfalt", Boolean),
        F("E_Mail", String, 100),
        F("Bankkonto", String, 15),
        F("Http", String, 100),
        F("FirmaBane", String, 255),
        F("KontoInn", Word),
        F("KontoUt", Word),
    }));

    // The index keeps its upper-case name; the field is spelt "Nr".
    catalog.add(T("Kontakt", "KontaktTable", "KontaktSource")
                    .index("NR", "Nr")
                    .detailOf("FirmaSource", "Nr")
                    .fields({
                        F("Nr", Integer).hidden(),
                        F("Kontakt", String, 30).width(25),
                        F("Telefon", String, 15).width(11),
                        F("Mobil", String, 15).width(11),
                        F("Telefax", String, 15).width(11),
                        F("E-mail", String, 50).title("E-post / URL").width(25),
                        F("Avdeling", String, 30).width(25),
                        F("Stilling", String, 30).width(25),
                        F("Landkode", String, 9),
                        F("Privat", String, 15).width(11),
                        F("Data", String, 15).hidden().width(11),
                        F("ISDN", String, 15).title("ISDN pålogging").width(11),
                        F("Teletype", String, 20).hidden(),
                    }));
}
