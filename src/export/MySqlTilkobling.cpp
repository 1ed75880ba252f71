/*
 * Loads and stores the MySQL settings of an alias and opens a Qt connection named after it.
 * KobleTilMySql reads the settings anew at each call, so a change takes effect at the next
 * connect. KobleFraMySql closes the connection but leaves it registered for reuse.
 */
#include "export/MySqlTilkobling.h"

#include "app/IniStore.h"
#include "app/keys/MySqlKeys.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"

#include <QSqlError>

MySqlTilkobling LesMySqlTilkobling(const QString& alias)
{
    MySqlTilkobling t;
    t.server = ReadIniString(ini::MySqlServer(alias));
    const int port = ReadIniInteger(ini::MySqlPort(alias));
    // A port outside 1 to 65535, such as 0 or 70000, is ignored and the default of MySqlTilkobling
    // stands.
    if (port >= 1 && port <= 65535)
        t.port = port;
    t.database = ReadIniString(ini::MySqlDatabase(alias));
    t.bruker = ReadIniString(ini::MySqlUsername(alias));
    t.passord = UnprotectSecret(ReadIniString(ini::MySqlPassword(alias)));
    return t;
}

bool LagreMySqlTilkobling(const QString& alias, const MySqlTilkobling& t)
{
    const QString sealed = ProtectSecret(t.passord);
    // An empty result for a password that is not empty means that sealing failed. This comes
    // before the first write, so the stored settings stay as they were; an empty password is
    // stored as empty.
    if (sealed.isEmpty() && !t.passord.isEmpty()) {
        WriteLog(QStringLiteral("FEIL: passordet til ") + alias + QStringLiteral(" kan ikke lagres"));
        return false;
    }
    WriteIniString(ini::MySqlServer(alias), t.server);
    WriteIniInteger(ini::MySqlPort(alias), t.port);
    WriteIniString(ini::MySqlDatabase(alias), t.database);
    WriteIniString(ini::MySqlUsername(alias), t.bruker);
    WriteIniString(ini::MySqlPassword(alias), sealed);
    return SaveSettings();
}

// The error pointer must not be null, since each failure writes through it.
bool KobleTilMySql(const QString& alias, QSqlDatabase& db, QString* error)
{
    const MySqlTilkobling t = LesMySqlTilkobling(alias);
    if (!t.oppsatt()) {
        *error = QStringLiteral("Tilkoblingen til ") + alias + QStringLiteral(" er ikke satt opp");
        return false;
    }
    // An existing connection is fetched with false, so that it is not opened with its old
    // settings. Adding the name again would replace a connection that other handles may still use.
    db = QSqlDatabase::contains(alias) ? QSqlDatabase::database(alias, false)
                                       : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), alias);
    if (!db.isValid()) {
        *error = QStringLiteral("MySQL-driveren (QMYSQL) er ikke installert");
        return false;
    }
    db.close(); // the settings may have changed since it last opened
    db.setHostName(t.server);
    db.setPort(t.port);
    db.setDatabaseName(t.database);
    db.setUserName(t.bruker);
    db.setPassword(t.passord);
    // A server that stops answering ends the wait instead of hanging the window.
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10;MYSQL_OPT_READ_TIMEOUT=120;"
                                        "MYSQL_OPT_WRITE_TIMEOUT=120"));
    // The options above apply only when set before this call.
    const bool opened = db.open();
    db.setPassword(QString()); // needed only to log in: it does not stay in memory with the handle
    if (!opened) {
        *error = db.lastError().text().simplified();
        return false;
    }
    return true;
}

void KobleFraMySql(const QString& alias)
{
    // Asking first avoids Qt's warning about an unknown connection. The handle shares the named
    // connection, so closing it closes it for every other handle too.
    if (QSqlDatabase::contains(alias))
        QSqlDatabase::database(alias, false).close();
}
