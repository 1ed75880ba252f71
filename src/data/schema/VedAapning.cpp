#include "data/schema/VedAapning.h"

#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"

namespace vedaapning {

void Legg(Engine& engine, std::function<bool(const Table&)> applies, std::function<bool(Table&, QString* error)> make,
          std::function<QString(const Table&)> what, std::function<void(const QString& why)> warn)
{
    auto before = engine.prepareTable;
    engine.prepareTable = [before, applies, make, what, warn](Table& t, QString* error) {
        if (before && !before(t, error))
            return false;
        if (!applies(t))
            return true;
        // Made or found once per connection, until it forgets what it found
        // (a change of the schema, a failed read of the table).
        SqlConnection& c = *t.connection();
        const QString done = t.sqlNameOf(t.def()->tableName) + QLatin1Char('\n') + what(t);
        if (c.schemaKnown(done))
            return true;
        QString why;
        if (make(t, &why)) {
            c.noteSchemaKnown(done);
            return true;
        }
        why = what(t) + QStringLiteral(": ") + why;
        if (!warn) {
            *error = why;
            return false;
        }
        warn(why);
        return true;
    };
}

} // namespace vedaapning
