#include "WindowQueries.h"

#include "BenchRun.h"
#include "data/engine/TableDef.h"
#include "data/schema/Schema.h"

namespace bench {

QByteArray ShownColumns(const char* table)
{
    QByteArrayList out;
    for (const FieldDef& f : SuiteCatalog().find(QLatin1String(table))->fields)
        if (f.visible && !f.calculated)
            out << '"' + f.name.toUtf8() + '"';
    return out.join(", ");
}

namespace {

// As many rows as a grid of the windows' size shows, with room to spare.
constexpr int kGridRows = 64;

GridQuery shown(const QByteArray& table, const QByteArray& columns, const QByteArray& orderBy)
{
    return {QString::fromUtf8("SELECT COUNT(*) FROM (SELECT 1 FROM " + table + " LIMIT 257) AS c"),
            QString::fromUtf8("SELECT " + columns + " FROM " + table + " ORDER BY " + orderBy + " LIMIT "
                              + QByteArray::number(kGridRows))};
}

} // namespace

GridQuery LinesShown(const Run& run)
{
    return shown(run.lines(), ShownColumns("VAREUTAK"), "\"_rowkey\"");
}

GridQuery ItemsShown(const Run& run)
{
    return shown(run.items(), ShownColumns("Varer"),
                 run.pg() ? "\"Varenr\" NULLS FIRST, \"_rowkey\"" : "\"Varenr\", \"_rowkey\"");
}

} // namespace bench
