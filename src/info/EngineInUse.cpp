/*
 * Finds out which engine holds the data, in what version, and where a table's connection leads.
 * OnServer makes the choice between SQLite and PostgreSQL for all of it. SQLite's version comes
 * from the library in the process, while the server's needs a query through a connection, and
 * whatever prevents that query ends as an empty text.
 */
#include "info/EngineInUse.h"

#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/engine/backends/PostgresBackend.h"

#include <sqlite3.h>

namespace {

bool OnServer(const Engine& engine)
{
    // The backend actually connected decides; before that, the protocol that will be.
    if (engine.backend())
        return dynamic_cast<PostgresBackend*>(engine.backend()) != nullptr;
    return engine.protocol == Engine::tcpIp();
}

// The table's connection, or that of its database while it is closed.
SqlConnection* ConnectionFor(Table& table)
{
    if (table.connection())
        return table.connection();
    // An engine that is not active has no backend to ask, so this test must come before backend()
    // is used.
    if (!table.engine().active())
        return nullptr;
    QString error;
    return table.engine().backend()->connection(table.databaseName, &error);
}

QString AskText(SqlConnection* connection, const QString& sql)
{
    if (!connection)
        return {};
    QString text, error;
    const bool ok = connection->query(sql, {}, [&text](const RowReader& row) {
        // Both queries used here give a single row, so its first column is the whole answer.
        text = row.text(0);
        return false;
    }, &error);
    // After a failed query the text is dropped, even if a row had already filled it.
    return ok ? text : QString();
}

EngineInUse Describe(const Engine& engine, SqlConnection* connection)
{
    if (!OnServer(engine))
        return {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion()),
                QStringLiteral("https://www.sqlite.org/")};
    // "15.4 (Debian 15.4-0+deb12u1)": the version is the first word.
    const QString full = AskText(connection, QStringLiteral("SELECT current_setting('server_version')"));
    // An empty answer stays empty here, and text() then shows the name alone.
    return {QStringLiteral("PostgreSQL"), full.section(QLatin1Char(' '), 0, 0),
            QStringLiteral("https://www.postgresql.org/")};
}

} // namespace

QString EngineInUse::text() const
{
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

EngineInUse EngineOfTable(Table& table)
{
    // The connection is looked up only for a server; Describe does not use one for SQLite.
    return Describe(table.engine(), OnServer(table.engine()) ? ConnectionFor(table) : nullptr);
}

EngineInUse EngineOfDataModule()
{
    TDataFiler* module = DataFiler();
    if (!module)
        return Describe(DefaultEngine(), nullptr);
    if (Table* lines = module->table(QStringLiteral("VareTable")))
        return EngineOfTable(*lines);
    // Without a connection a server is named but its version stays empty.
    return Describe(module->VestkorrEngine, nullptr);
}

QString ConnectionOfTable(Table& table)
{
    if (OnServer(table.engine()))
        return table.engine().active() ? table.engine().serverName : QString();
    // "main" is the database the connection was opened on, not a temporary or attached one; its
    // file is empty for a database in memory.
    return AskText(ConnectionFor(table), QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'"));
}
