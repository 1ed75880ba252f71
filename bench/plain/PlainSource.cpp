/*
 * Opens the database of the plain side and carries its description across a process boundary:
 * arguments writes it as name and value pairs, and fromArguments reads them back in the started
 * program.
 */
#include "PlainSource.h"

#include <QSqlDatabase>
#include <QSqlError>

bool PlainSource::open(const QString& connection, QString* error) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
    db.setDatabaseName(database);
    // An empty host means a database file, which has no server, port or user to set.
    if (!host.isEmpty()) {
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(user);
    }
    // The connection stays registered under its name after a failure too; removing it is left to
    // the caller.
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return true;
}

QStringList PlainSource::arguments() const
{
    return {QStringLiteral("--driver"), driver, QStringLiteral("--database"), database, QStringLiteral("--host"), host,
            QStringLiteral("--port"), QString::number(port), QStringLiteral("--user"), user};
}

PlainSource PlainSource::fromArguments(const QStringList& arguments)
{
    PlainSource s;
    // Moves one word at a time and stops before the last, so a name always has a value after it
    // and words it does not know, such as the program's own path or "--sql", are passed over.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const QString& v = arguments[i + 1];
        if (a == QLatin1String("--driver"))
            s.driver = v;
        else if (a == QLatin1String("--database"))
            s.database = v;
        else if (a == QLatin1String("--host"))
            s.host = v;
        else if (a == QLatin1String("--port"))
            s.port = v.toInt();
        else if (a == QLatin1String("--user"))
            s.user = v;
    }
    return s;
}
