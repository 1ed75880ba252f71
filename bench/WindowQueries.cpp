/*
 * Builds the queries with which the plain Qt side reads the same columns, in the same order, as
 * the windows show; the column list comes from the catalog and the table from the run.
 */
#include "WindowQueries.h"

#include "BenchRun.h"
#include "data/engine/TableDef.h"
#include "data/schema/Schema.h"

namespace bench {

QByteArray ShownColumns(const char* table)
{
    QByteArrayList out;
    // The table must be in the catalog, as the result of find is used at once.
    for (const FieldDef& f : SuiteCatalog().find(QLatin1String(table))->fields)
        if (f.visible && !f.calculated)
            out << '"' + f.name.toUtf8() + '"';
    return out.join(", ");
}

QByteArray LinesShown(const Run& run)
{
    return "SELECT " + ShownColumns("VAREUTAK") + " FROM " + run.lines() + " ORDER BY \"_rowkey\"";
}

QByteArray ItemsShown(const Run& run)
{
    // PostgreSQL puts nulls last in an ascending sort and SQLite puts them first, so only the
    // former has to be told. The row key settles the order of equal item numbers.
    return "SELECT " + ShownColumns("Varer") + " FROM " + run.items()
           + (run.pg() ? " ORDER BY \"Varenr\" NULLS FIRST, \"_rowkey\"" : " ORDER BY \"Varenr\", \"_rowkey\"");
}

} // namespace bench
