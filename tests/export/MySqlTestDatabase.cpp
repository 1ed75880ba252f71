/*
 * Gives each test object a database of its own on a running server, and a way to look into it.
 * create() connects without a database, makes one with a random name and switches to it; exec()
 * and rows() then work on that same connection, while runClient() reaches the database through a
 * separate client process. The destructor drops the database and unregisters the connection.
 * Server, user and password are read from the environment wherever they are needed.
 */
#include "MySqlTestDatabase.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>
#include <QVariant>

namespace {

struct Server {
    QString host;
    int port = 3306;
};

// Takes "x@db1:3307" apart into host "db1" and port 3307. The part before the @ is dropped, since
// create() makes a database of its own.
Server ServerOf(const QString& address)
{
    const QString at = address.section(QLatin1Char('@'), 1);
    return {at.section(QLatin1Char(':'), 0, 0), at.section(QLatin1Char(':'), 1).toInt()};
}

QString ClientProgram()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    return found.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("mysql")) : found;
}

} // namespace

QString MySqlTestDatabase::skipReason()
{
    if (qEnvironmentVariable("UTTAK_TEST_MYSQL").isEmpty())
        return QStringLiteral("no MariaDB test server (UTTAK_TEST_MYSQL; scripts/test starts one)");
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        return QStringLiteral("the Qt MySQL driver is not installed (libqt6sql6-mysql)");
    return {};
}

bool MySqlTestDatabase::create(QString* error)
{
    // Twelve hex digits of a UUID keep simultaneous runs apart, and leave a name that needs no
    // quoting in SQL.
    name = QStringLiteral("uttak_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Set before the connection is opened, so that the destructor also cleans up after a failed
    // open.
    connection_ = QStringLiteral("test-") + name;
    const Server s = ServerOf(qEnvironmentVariable("UTTAK_TEST_MYSQL"));
    db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection_);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setUserName(qEnvironmentVariable("UTTAK_TEST_MYSQL_USER"));
    db.setPassword(qEnvironmentVariable("UTTAK_TEST_MYSQL_PASSWORD"));
    // No database name is given here, as the database does not exist yet. The error pointer must
    // not be null in this function.
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    return exec(QStringLiteral("CREATE DATABASE ") + name + QStringLiteral(" CHARACTER SET utf8mb4"), error)
           && exec(QStringLiteral("USE ") + name, error);
}

MySqlTestDatabase::~MySqlTestDatabase()
{
    // Without a call to create() there is nothing to drop or unregister.
    if (connection_.isEmpty())
        return;
    if (db.isOpen())
        exec(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
    db.close();
    // Qt wants no handle left on a connection when it is removed, so the member lets go of it
    // first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
}

// Needs create() first, which gives the database its name.
MySqlTilkobling MySqlTestDatabase::tilkobling() const
{
    const Server s = ServerOf(qEnvironmentVariable("UTTAK_TEST_MYSQL"));
    MySqlTilkobling t;
    t.server = s.host;
    t.port = s.port;
    t.database = name;
    t.bruker = qEnvironmentVariable("UTTAK_TEST_MYSQL_USER");
    t.passord = qEnvironmentVariable("UTTAK_TEST_MYSQL_PASSWORD");
    return t;
}

bool MySqlTestDatabase::exec(const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

QString MySqlTestDatabase::clientMissing()
{
    return ClientProgram().isEmpty() ? QStringLiteral("no MariaDB command-line client (mariadb-client)") : QString();
}

bool MySqlTestDatabase::runClient(const QString& scriptPath, QString* error)
{
    const Server s = ServerOf(qEnvironmentVariable("UTTAK_TEST_MYSQL"));
    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MYSQL_PWD"), qEnvironmentVariable("UTTAK_TEST_MYSQL_PASSWORD"));
    client.setProcessEnvironment(env);
    client.setStandardInputFile(scriptPath);
    // Over TCP the given port counts even when the host is localhost, where the client would
    // otherwise take the local socket. The database is the last argument, so the script needs no
    // USE.
    client.start(ClientProgram(), {QStringLiteral("--protocol=TCP"), QStringLiteral("--host=") + s.host,
                                   QStringLiteral("--port=") + QString::number(s.port),
                                   QStringLiteral("--user=") + qEnvironmentVariable("UTTAK_TEST_MYSQL_USER"),
                                   QStringLiteral("--default-character-set=utf8mb4"), QStringLiteral("--batch"), name});
    // False both when the client could not start and when 60 seconds have passed. The reason is
    // read before the kill, and the second wait lets the process end before its QProcess goes.
    if (!client.waitForFinished(60000)) {
        *error = QStringLiteral("the client did not finish: ") + client.errorString();
        client.kill();
        client.waitForFinished();
        return false;
    }
    // In batch mode the client stops at the first failing statement and exits with a code other
    // than 0.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0) {
        *error = QString::fromUtf8(client.readAllStandardError());
        return false;
    }
    return true;
}

QStringList MySqlTestDatabase::rows(const QString& sql)
{
    QStringList out;
    QSqlQuery q(db);
    // A failed query comes back as a single row starting with "FEIL: ", so a comparison in a test
    // shows the server's words.
    if (!q.exec(sql))
        return {QStringLiteral("FEIL: ") + q.lastError().text()};
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
        out << row.join(QLatin1Char('|'));
    }
    return out;
}
