/*
 * Makes engines that are ready for use, on an SQLite alias file or a PostgreSQL server, and
 * creates the benchmark's tables through one. Both makers fill in where to connect, then hand the
 * engine to a shared step that activates it. PgServer keeps the parsed address and writes it out
 * again for the C API and for the engine.
 */
#include "EngineSetup.h"

#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/schema/Schema.h"

namespace bench {

bool PgServer::parse(const QString& serverName, const QString& user, PgServer* out)
{
    PostgresConnection::Address a;
    // A name without a host is refused, and out is left untouched on failure.
    if (!PostgresBackend::parseServerName(serverName, &a) || a.host.isEmpty())
        return false;
    *out = PgServer{a.host, a.port, user, a.database};
    return true;
}

QByteArray PgServer::conninfo(const QString& database) const
{
    return "dbname=" + database.toUtf8() + " host=" + host.toUtf8() + " port=" + QByteArray::number(port) + " user="
           + user.toUtf8();
}

QString PgServer::serverName(const QString& database) const
{
    return database + QLatin1Char('@') + host + QLatin1Char(':') + QString::number(port);
}

namespace {

std::unique_ptr<Engine> activated(std::unique_ptr<Engine> e, QString* error)
{
    // Set before activation, so the schema is known once the engine is active.
    e->catalog = &SuiteCatalog();
    if (!e->setActive(true, error))
        return nullptr;
    return e;
}

} // namespace

std::unique_ptr<Engine> SqliteEngine(const QString& aliasFile, QString* error)
{
    auto e = std::make_unique<Engine>();
    e->aliasFile = aliasFile;
    return activated(std::move(e), error);
}

std::unique_ptr<Engine> ServerEngine(const PgServer& server, const QString& database, QString* error)
{
    auto e = std::make_unique<Engine>();
    e->protocol = Engine::tcpIp();
    e->serverName = server.serverName(database);
    e->userName = server.user;
    return activated(std::move(e), error);
}

bool MakeTables(Engine& engine, const QString& alias, const QString& path, QString* error)
{
    if (!engine.backend()->addAlias(alias, path, error))
        return false;
    for (const char* name : {"VAREUTAK", "Varer"}) {
        Table t(engine);
        t.databaseName = alias;
        t.tableName = QString::fromLatin1(name);
        // Opening makes a table that isn't there yet. The first failure ends the loop; tables
        // already made stay.
        if (!t.open()) {
            *error = QString::fromLatin1(name) + QStringLiteral(": ") + t.lastError();
            return false;
        }
    }
    return true;
}

} // namespace bench
