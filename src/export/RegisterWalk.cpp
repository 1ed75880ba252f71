/*
 * Turns field names into column indexes once, then scans the table's view and hands visit the
 * chosen values of one record at a time.
 */
#include "export/RegisterWalk.h"

#include "app/dialogs/Fremdrift.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

bool WalkRegister(Table& table, const QStringList& fields,
                  const std::function<bool(const std::vector<const Value*>&)>& visit, Fremdrift* fremdrift)
{
    // A pending edit is saved first, so the file holds what the grid shows.
    if ((!table.isOpen() && !OpenTable(table)) || !PostRecord(table))
        return false;
    std::vector<int> columns;
    for (const QString& name : fields) {
        const int i = table.def()->fieldIndex(name);
        if (i < 0) {
            TableError(0, QStringLiteral("Finner ikke feltet ") + name, table.tableName);
            return false;
        }
        columns.push_back(i);
    }
    // The records are counted only when there is progress to show, which spares the query
    // otherwise.
    qint64 total = 0;
    if (fremdrift) {
        const std::optional<qint64> count = table.countRecords();
        if (!count) {
            TableError(0, QStringLiteral("Kan ikke lese tabellen"), table.tableName, table.lastError());
            return false;
        }
        total = *count;
    }
    // One buffer serves the whole walk, and its pointers lead into the row being scanned. A visit
    // that wants to keep a value must copy it.
    std::vector<const Value*> values(columns.size());
    bool stopped = false;
    qint64 done = 0;
    const bool read = table.scan(false, [&](const Table::Row& row) {
        for (size_t n = 0; n < columns.size(); ++n)
            values[n] = &row.values[size_t(columns[n])];
        // Progress is told only after visit accepted the row, so a refused row is not counted.
        stopped = !visit(values) || (fremdrift && !fremdrift->spor(++done, total));
        return !stopped;
    }, columns);
    if (!read) {
        TableError(0, QStringLiteral("Kan ikke lese tabellen"), table.tableName, table.lastError());
        return false;
    }
    return !stopped;
}
