#include "data/schema/Uttaksid.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/VedAapning.h"

#include <QUuid>

namespace uttaksid {
namespace {

const QString kTabell = QStringLiteral("VAREUTAK");
const QString kKolonne = QStringLiteral("\"UTTAKSID\"");
// Named as the engine names a table's indexes.
const QString kIndeks = QStringLiteral("VAREUTAK$_uttaksid");

bool gjelder(const Table& t)
{
    return !t.readOnly && t.def()->tableName.compare(kTabell, Qt::CaseInsensitive) == 0;
}

// On the server the column is made together with its index, so the index tells both.
bool finnes(Table& t, QString* error, bool* found)
{
    if (t.engine().protocol == Engine::tcpIp()) {
        const std::optional<QStringList> indexes = t.engine().backend()->indexesOf(t.databaseName, t.def()->tableName, error);
        if (!indexes)
            return false;
        *found = indexes->contains(kIndeks);
        return true;
    }
    *found = false;
    return t.connection()->query(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = 'UTTAKSID'"),
                                 {Value::text(t.def()->tableName)}, [found](const RowReader&) { *found = true; return false; },
                                 error);
}

bool opprett(Table& t, QString* error)
{
    SqlConnection& c = *t.connection();
    bool found = false;
    if (!finnes(t, error, &found))
        return false;
    if (!found) {
        const bool server = t.engine().protocol == Engine::tcpIp();
        const StoreDialect& d = t.engine().backend()->dialect();
        const QString table = t.sqlNameOf(t.def()->tableName);
        FieldDef uuid;
        uuid.type = FieldType::String;
        uuid.size = 36;
        if (!c.begin(error))
            return false;
        // Two programs that meet the table without it at once add it once
        // (the embedded engine's transaction holds the file's write lock).
        bool ok = (!server || c.exec(QStringLiteral("LOCK TABLE ") + table + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"), {}, error))
                  && finnes(t, error, &found);
        // Only a server's client may send a booking twice (a commit whose
        // answer was lost); a line file of the embedded engine keeps its room.
        if (ok && !found)
            ok = c.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + kKolonne + QLatin1Char(' ')
                            + d.columnType(uuid),
                        {}, error)
                 && (!server || c.exec(QStringLiteral("CREATE UNIQUE INDEX ") + d.quoteIdentifier(kIndeks) + QStringLiteral(" ON ") + table
                               + QStringLiteral(" (") + kKolonne + QLatin1Char(')'),
                           {}, error));
        if (!ok || !c.commit(error)) {
            c.rollback();
            return false;
        }
    }
    c.noteTableEnsured(t.sqlNameOf(kIndeks));
    return true;
}

} // namespace

void Installer(Engine& engine, std::function<void(const QString& why)> warn)
{
    vedaapning::Legg(engine, gjelder, opprett,
                     [](const Table& t) { return QStringLiteral("Kan ikke gi ") + t.def()->tableName + QStringLiteral(" uttaksnøkler"); },
                     std::move(warn));
}

QString Ny()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool Merk(Table& lines, const QString& key, QString* error)
{
    SqlConnection& c = *lines.connection();
    if (!c.tableEnsured(lines.sqlNameOf(kIndeks)))
        return true;
    return c.execWithNext(QStringLiteral("UPDATE ") + lines.sqlNameOf(lines.def()->tableName) + QStringLiteral(" SET ")
                              + kKolonne + QStringLiteral(" = ? WHERE ") + lines.engine().backend()->dialect().rowKeyColumn()
                              + QStringLiteral(" = ?"),
                          {Value::text(key), Value::integer(lines.insertedKey())}, error);
}

} // namespace uttaksid
