/*
 * Declares the TIMER table for the catalog: its field list with titles, widths and visibility, and
 * beside it the order in which the fields are stored. The mark in KODE is worked out from
 * PRIORITERT in the same row by prioritetsMerke, which the declaration hands over uncalled as the
 * field's function.
 */
#include "data/schema/SchemaBuilder.h"

// Time sheet entries. KODE is computed per record and not stored, and the
// stored definition moves UTSTYRDEL behind AVLEST.

using namespace schemadef;
using enum FieldType;

namespace {

// "!" marks a prioritised entry.
Value prioritetsMerke(const TableDef& table, const std::vector<Value>& row)
{
    // Looked up by name, so the mark does not depend on where PRIORITERT stands in the list. The
    // result is used as an index into row, so row must hold its values in the order fieldIndex
    // counts by.
    const int prioritert = table.fieldIndex(QStringLiteral("PRIORITERT"));
    // The test for a missing field comes first: a negative index turned into size_t would become a
    // huge number and read far outside row.
    const bool marked = prioritert >= 0 && row[size_t(prioritert)].toBoolean();
    return Value::text(marked ? QStringLiteral("!") : QString());
}

} // namespace

void RegisterTimerTables(Catalog& catalog)
{
    // The two lists name the same fields apart from KODE, which has no stored place, so a stored
    // field added to one belongs in the other as well. Positions differ between them: counted from
    // 0, PRIORITERT is 21 in the field list and 20 in the stored order, and UTSTYRDEL is 12 and
    // 18.
    catalog.add(T("TIMER", "TidTable", "TidSource")
                    .index("DATO", "DATO")
                    .storedOrder({"DATO", "FRA", "TIL", "TEKST", "INITIALER", "TIMER", "OVERTID_50",
                                  "OVERTID_10", "PROSJEKTNR", "SYSTEMNR", "UTSTYRNR", "JOBB", "NOTAT", "TYPE",
                                  "KOSTNAD_AR", "KOSTNAD_VA", "REG_NR", "AVLEST", "UTSTYRDEL", "TIMETYPE2",
                                  "PRIORITERT", "UTFORT", "RUTINE", "EKSTERN", "KunKalender", "DokumentNr",
                                  "Vedlegg", "Leverandor", "Initialer2", "Farge", "JournalNr", "rInt", "rBool",
                                  "rDoubl", "RealTime"})
                    .fields({
                        F("KODE", String, 20).title(" ").width(3).calculated(prioritetsMerke),
                        F("DATO", DateTime).title("dato").width(10),
                        F("FRA", String, 5).title("fra"),
                        F("TIL", String, 5).title("til"),
                        F("TEKST", String, 40).title("tekst"),
                        F("INITIALER", String, 4).title("initialer"),
                        F("TIMER", Float).title("timer").width(7),
                        F("OVERTID_50", Float).title("50%").width(7),
                        F("OVERTID_10", Float).title("100%").width(7),
                        F("PROSJEKTNR", Float).title("prosjektnr."),
                        F("SYSTEMNR", Float).title("ordre/del").width(8),
                        F("UTSTYRNR", Float).title("utstyrnr."),
                        F("UTSTYRDEL", Float).title("utstyrdel"),
                        F("JOBB", Float).title("jobb").width(6),
                        F("NOTAT", Memo).title("notat").hidden(),
                        F("TYPE", Smallint).width(4),
                        F("KOSTNAD_AR", Float).hidden(),
                        F("KOSTNAD_VA", Float).hidden(),
                        F("REG_NR", Float).title("firmanr").hidden(),
                        F("AVLEST", Boolean).title("avlest").values("Ja;Nei"),
                        F("TIMETYPE2", Smallint).title("avdeling"),
                        F("PRIORITERT", Boolean).title("prioritert").values("Ja;Nei"),
                        F("UTFORT", Boolean).title("utført").values("Ja;nei"),
                        F("RUTINE", Boolean).title("rutine").values("Ja;Nei"),
                        F("EKSTERN", Boolean).title("borte").values("Ja;Nei"),
                        F("KunKalender", Boolean).hidden(),
                        F("DokumentNr", Integer).hidden(),
                        F("Vedlegg", Integer).hidden(),
                        F("Leverandor", Integer).hidden(),
                        F("Initialer2", String, 4).hidden(),
                        F("Farge", Float).hidden(),
                        F("JournalNr", Integer).hidden(),
                        F("rInt", Integer).hidden(),
                        F("rBool", Boolean).hidden(),
                        F("rDoubl", Float).hidden(),
                        F("RealTime", DateTime).hidden(),
                    }));
}
