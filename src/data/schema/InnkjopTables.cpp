#include "data/schema/SchemaBuilder.h"

// The program's own tables of the buying loop, in the item register's
// database beside its items: what an item is ordered in, the orders to the
// suppliers and their lines. The suite's item table keeps its form.

using namespace schemadef;
using enum FieldType;

void RegisterInnkjopTables(Catalog& catalog)
{
    // At most one record per item, following the item on which Varer stands:
    // the order level ("Minimum" is the reorder level), the smallest quantity
    // and the pack size the supplier sells, in the unit the item is ordered in.
    catalog.add(T("Bestillingsdata", "BestillingsdataTable", "BestillingsdataSource")
                    .index("Varenr", "Varenr")
                    .detailOf("VareRegisterSource", "Varenr")
                    .fields({
                        F("Varenr", String, 20),
                        F("Bestillingsnivaa", Float).title("bestillingsnivå").format("0.00"),
                        F("MinsteAntall", Float).title("minste antall").format("0.00"),
                        F("Pakning", Float).title("pakning").format("0.00"),
                    }));

    // One order to one supplier. "Status": "ny" until it is sent, "sendt",
    // "lukket" once all came or the rest was cancelled. "Versjon" counts its
    // changes, so a machine that read it before another's change is refused.
    catalog.add(T("Bestilling", "BestillingTable", "BestillingSource").index("Nr", "Nr").fields({
        F("Nr", Integer).title("nr.").width(6),
        F("Levernr", Integer).title("lev. nr.").width(6),
        F("LeverNavn", String, 30).title("leverandør"),
        F("Dato", DateTime).title("dato"),
        F("Status", String, 10).title("status"),
        F("Sendt", DateTime).title("sendt"),
        F("Versjon", Integer).hidden(),
        F("Bruker", String, 20).title("bruker"),
    }));

    // Quantities and prices in the unit the supplier sells ("Enhet"); one of
    // them is "Faktor" of the item's own ("Variabel" when the order was made).
    catalog.add(T("BestillingLinje", "BestillingLinjeTable", "BestillingLinjeSource").index("Nr", "Nr").fields({
        F("Nr", Integer),
        F("Linje", Integer),
        F("Varenr", String, 20).title("varenr."),
        F("LeverVarenr", String, 20).title("lev. varenr."),
        F("Tekst", String, 40).title("tekst"),
        F("Enhet", String, 3).title("enhet"),
        F("Faktor", Float).format("0.000"),
        F("Antall", Float).title("antall").format("0.00"),
        F("Pris", Float).title("pris").format("0.00").money(),
        F("Mottatt", Float).title("mottatt").format("0.00"),
        F("Avsluttet", Boolean).title("avsluttet").values("JA;NEI"),
    }));
}
