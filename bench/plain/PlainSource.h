#pragma once
#include <QString>

// Where the plain Qt side reads: a Qt SQL driver and its database, the file
// of the embedded one or a database on a server.
struct PlainSource {
    QString driver; // QSQLITE, QPSQL
    QString database;
    QString host, user;
    int port = 0;

    // Opens it as the named connection; false with the driver's reason.
    bool open(const QString& connection, QString* error) const;
};
