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

namespace {

// As many rows as a grid of the windows' size shows, with room to spare.
constexpr int kGridRows = 64;

QByteArray limit()
{
    return " LIMIT " + QByteArray::number(kGridRows);
}

GridQuery shown(const QByteArray& table, const QByteArray& rows)
{
    return {QString::fromUtf8("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " LIMIT 257) AS c"), QString::fromUtf8(rows)};
}

} // namespace

GridQuery LinesShown(const Run& run)
{
    return shown(run.lines(), "SELECT " + ShownColumns("VAREUTAK") + " FROM " + run.lines() + " ORDER BY \"_rowkey\"" + limit());
}

GridQuery ItemsShown(const Run& run)
{
    // Items without a number first, as the register shows them (the
    // embedded engine sorts them so unasked).
    return shown(run.items(), "SELECT " + ShownColumns("Varer") + " FROM " + run.items() + " ORDER BY \"Varenr\""
                                  + (run.pg() ? " NULLS FIRST" : "") + ", \"_rowkey\"" + limit());
}

} // namespace bench
