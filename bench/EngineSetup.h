#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class Engine;

// The engines of a run, on the embedded database or on the server.
namespace bench {

// A database server: where it is, who logs on, and the database the
// benchmark asks to make and drop the others.
struct PgServer {
    QString host;
    int port = 5432;
    QString user;
    QString adminDatabase;
    // From "database@host[:port]".
    static bool parse(const QString& serverName, const QString& user, PgServer* out);
    QByteArray conninfo(const QString& database) const;
    QString serverName(const QString& database) const; // as the engine and the settings name it
};

// Active, or null with error set.
std::unique_ptr<Engine> SqliteEngine(const QString& aliasFile, QString* error);
std::unique_ptr<Engine> ServerEngine(const PgServer& server, const QString& database, QString* error);
// The alias, and in it the tables the data lives in, made by the engine as
// the program makes them.
bool MakeTables(Engine& engine, const QString& alias, const QString& path, QString* error);

} // namespace bench
