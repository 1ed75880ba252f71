#include "data/schema/Endringsvarsel.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/VedAapning.h"
#include "data/engine/backends/PostgresConnection.h"

namespace endringsvarsel {
namespace {

bool watched(const Table& t)
{
    return t.engine().protocol == Engine::tcpIp() && !t.readOnly
           && (t.def()->tableName.compare(QLatin1String("VAREUTAK"), Qt::CaseInsensitive) == 0
               || t.def()->tableName.compare(QLatin1String("Varer"), Qt::CaseInsensitive) == 0);
}

// The payload is the table's SQL name as the engine writes it, then ':'. One
// notice a statement: an import that changes a hundred thousand items tells
// each listener once, not once an item.
QString functionBody()
{
    return QStringLiteral(R"(RETURNS trigger LANGUAGE plpgsql AS $varsel$
BEGIN
    PERFORM pg_notify('%1', '"' || TG_TABLE_SCHEMA || '"."' || TG_TABLE_NAME || '":');
    RETURN NULL;
END
$varsel$)").arg(QLatin1String(PostgresConnection::kChangeChannel));
}

bool present(SqlConnection& c, const QString& table, const QString& trigger, QString* error, bool* found)
{
    *found = false;
    return c.query(QStringLiteral("SELECT 1 FROM pg_trigger WHERE tgrelid = ?::regclass AND tgname = ?"),
                   {Value::text(table), Value::text(trigger)}, [found](const RowReader&) { *found = true; return false; },
                   error);
}

bool opprett(Table& t, QString* error)
{
    SqlConnection& c = *t.connection();
    const StoreDialect& d = t.engine().backend()->dialect();
    const QString table = t.sqlNameOf(t.def()->tableName);
    // One function per table, so that two programs making two tables' triggers at once never meet.
    const QString name = t.def()->tableName + QStringLiteral("$endring");
    bool found = false;
    if (!present(c, table, name, error, &found))
        return false;
    if (found)
        return true;
    if (!c.begin(error))
        return false;
    // The function lives beside its table, named as its trigger.
    const QString function = t.sqlNameOf(name);
    bool ok = c.exec(QStringLiteral("LOCK TABLE ") + table + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"), {}, error)
              && present(c, table, name, error, &found);
    if (ok && !found)
        ok = c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION ") + function + QStringLiteral("() ") + functionBody(),
                    {}, error)
             && c.exec(QStringLiteral("CREATE TRIGGER ") + d.quoteIdentifier(name)
                           + QStringLiteral(" AFTER INSERT OR UPDATE OR DELETE ON ") + table
                           + QStringLiteral(" FOR EACH STATEMENT EXECUTE FUNCTION ") + function + QStringLiteral("()"),
                       {}, error);
    if (ok && c.commit(error))
        return true;
    c.rollback();
    return false;
}

} // namespace

void Installer(Engine& engine, std::function<void(const QString& why)> warn)
{
    vedaapning::Legg(engine, watched, opprett,
                     [](const Table& t) {
                         return QStringLiteral("Kan ikke opprette endringsvarselet for ") + t.def()->tableName;
                     },
                     std::move(warn));
}

} // namespace endringsvarsel
