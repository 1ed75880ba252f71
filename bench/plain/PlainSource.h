#pragma once
#include <QString>
#include <QStringList>

// Where the plain Qt side reads: a Qt SQL driver and its database, the file
// of the embedded one or a database on a server.
struct PlainSource {
    QString driver; // QSQLITE, QPSQL
    QString database;
    QString host, user;
    int port = 0;

    // Opens it as the named connection; false with the driver's reason.
    bool open(const QString& connection, QString* error) const;
    // As arguments for another program, and back.
    QStringList arguments() const;
    static PlainSource fromArguments(const QStringList& arguments);
};
