/*
 * Keeps the MySQL settings of each alias in the settings store and opens Qt connections from them.
 * Reading and writing go through AliasSection, which switches the store's current section and puts
 * it back. KobleTilMySql reads the settings anew at each call, so a change takes effect at the
 * next connect, and naming the connection after the alias lets repeated calls reuse it.
 */
#include "export/MySqlTilkobling.h"

#include "app/IniStore.h"
#include "app/platform/Secrets.h"
#include "app/textfil.h"

#include <QSqlError>

namespace {

// The section of the alias for the scope; the one before comes back on every way out.
class AliasSection {
public:
    // The old section is fetched before the body switches to the new one; the other way round, the
    // destructor would restore the alias's own section.
    explicit AliasSection(const QString& alias) : previous_(IniSection())
    {
        SetIniSection(QStringLiteral("MYSQL-") + alias);
    }
    ~AliasSection() { SetIniSection(previous_); }
    AliasSection(const AliasSection&) = delete;
    AliasSection& operator=(const AliasSection&) = delete;

private:
    QString previous_;
};

} // namespace

MySqlTilkobling LesMySqlTilkobling(const QString& alias)
{
    AliasSection section(alias);
    MySqlTilkobling t;
    t.server = ReadIniString(QStringLiteral("server"));
    // A number outside the range leaves the struct's default: both 0 and 70000 give 3306.
    const int port = ReadIniInteger(QStringLiteral("port"));
    if (port >= 1 && port <= 65535)
        t.port = port;
    t.database = ReadIniString(QStringLiteral("database"));
    t.bruker = ReadIniString(QStringLiteral("username"));
    t.passord = UnprotectSecret(ReadIniString(QStringLiteral("password")));
    return t;
}

bool LagreMySqlTilkobling(const QString& alias, const MySqlTilkobling& t)
{
    const QString sealed = ProtectSecret(t.passord);
    // An empty result for a password that is not empty means the sealing failed. This is checked
    // before the first write, so the settings stored earlier stay whole.
    if (sealed.isEmpty() && !t.passord.isEmpty()) {
        WriteLog(QStringLiteral("FEIL: passordet til ") + alias + QStringLiteral(" kan ikke lagres"));
        return false;
    }
    {
        AliasSection section(alias);
        WriteIniString(QStringLiteral("server"), t.server);
        WriteIniInteger(QStringLiteral("port"), t.port);
        WriteIniString(QStringLiteral("database"), t.database);
        WriteIniString(QStringLiteral("username"), t.bruker);
        WriteIniString(QStringLiteral("password"), sealed);
    }
    // The former section is back before the flush, whose outcome is the result.
    return FlushSettingsStore();
}

bool KobleTilMySql(const QString& alias, QSqlDatabase& db, QString* error)
{
    const MySqlTilkobling t = LesMySqlTilkobling(alias);
    if (!t.oppsatt()) {
        *error = QStringLiteral("Tilkoblingen til ") + alias + QStringLiteral(" er ikke satt opp");
        return false;
    }
    // Adding a name that exists would replace the connection under handles still using it, so it
    // is looked up first. The false keeps Qt from opening it with the old settings.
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
    const bool opened = db.open();
    // Reopening the connection therefore takes another call of this function, which reads the
    // password again.
    db.setPassword(QString()); // needed only to log in: it does not stay in memory with the handle
    if (!opened) {
        *error = db.lastError().text().simplified();
        return false;
    }
    return true;
}

void KobleFraMySql(const QString& alias)
{
    // The connection is closed but stays registered, ready for KobleTilMySql to reuse.
    if (QSqlDatabase::contains(alias))
        QSqlDatabase::database(alias, false).close();
}
