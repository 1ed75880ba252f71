#include "PlainSource.h"

#include <QSqlDatabase>
#include <QSqlError>

bool PlainSource::open(const QString& connection, QString* error) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
    db.setDatabaseName(database);
    if (!host.isEmpty()) {
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
    }
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}
