#pragma once
#include <QSqlDatabase>
#include <QString>

// The MySQL database that an alias ("Tindravik5") names: set once by the
// user and kept in the main settings file (app/keys/MySqlKeys.h), the
// password sealed with the user's key (never in the clear).
struct MySqlTilkobling {
    QString server;
    int port = 3306;
    QString database;
    QString bruker;
    QString passord;
    bool oppsatt() const { return !server.isEmpty() && !database.isEmpty(); }
};

MySqlTilkobling LesMySqlTilkobling(const QString& alias);
// False (logged) when the password could not be sealed or the file written;
// a password that cannot be sealed is not stored at all.
bool LagreMySqlTilkobling(const QString& alias, const MySqlTilkobling& t);

// The Qt connection of the alias (QMYSQL, named after the alias), opened with
// the stored settings. False with the driver's words in error.
bool KobleTilMySql(const QString& alias, QSqlDatabase& db, QString* error);
// Closes the alias's connection; nothing when it is not open.
void KobleFraMySql(const QString& alias);
