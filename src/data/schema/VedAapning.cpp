#include "data/schema/VedAapning.h"

#include "data/engine/Engine.h"
#include "data/engine/Table.h"

namespace vedaapning {

void Legg(Engine& engine, std::function<bool(const Table&)> applies, std::function<bool(Table&, QString* error)> make,
          std::function<QString(const Table&)> what, std::function<void(const QString& why)> warn)
{
    auto before = engine.prepareTable;
    engine.prepareTable = [before, applies, make, what, warn](Table& t, QString* error) {
        if (before && !before(t, error))
            return false;
        QString why;
        if (!applies(t) || make(t, &why))
            return true;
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
