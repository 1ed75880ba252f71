#pragma once
#include "export/MySqlTilkobling.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A fresh database of its own on the MariaDB test server, dropped again at
// the end. The server comes from UTTAK_TEST_MYSQL (database@host:port),
// UTTAK_TEST_MYSQL_USER and UTTAK_TEST_MYSQL_PASSWORD; scripts/test starts one.
class MySqlTestDatabase {
public:
    MySqlTestDatabase() = default;
    ~MySqlTestDatabase();
    MySqlTestDatabase(const MySqlTestDatabase&) = delete;
    MySqlTestDatabase& operator=(const MySqlTestDatabase&) = delete;

    // Why the tests cannot run here; empty when a server is given.
    static QString skipReason();
    bool create(QString* error);

    // The settings a user would give for it.
    MySqlTilkobling tilkobling() const;
    bool exec(const QString& sql, QString* error = nullptr);
    // Runs a script file through the server's command-line client ("mariadb"
    // or "mysql") in this database, logged in over TCP with the password in
    // the client's environment, never on its command line. False with the
    // client's words in error; empty clientMissing() says there is one.
    bool runClient(const QString& scriptPath, QString* error);
    static QString clientMissing();
    // Every row of a query, its columns as text ("NULL" for an empty one), joined with "|".
    QStringList rows(const QString& sql);

    QSqlDatabase db;
    QString name;

private:
    QString connection_;
};
