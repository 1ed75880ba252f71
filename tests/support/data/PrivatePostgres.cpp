/*
 * Runs a throw-away PostgreSQL server in a temporary folder for one test. start() finds the
 * programs, creates the data folder, lets configure change the settings, then starts the server
 * and makes the database "uttak". The other methods act on that same folder and port, so start()
 * must have succeeded first; startWithTls() sets configure and calls it. running_ records whether
 * there is a server for the destructor to stop.
 */
#include "PrivatePostgres.h"
#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As root the server's programs run as their own user, which they insist on.
bool runAs(const QString& program, const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // False when the program cannot start, overruns the time or exits with anything but 0.
    return p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int freePort()
{
    QTcpServer s;
    // Port 0 lets the system choose; the listener closes on return, which leaves the number for
    // the server to bind.
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

} // namespace

PrivatePostgres::~PrivatePostgres()
{
    if (running_)
        pgctl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

bool PrivatePostgres::start(QString* why)
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers so that the last is the newest: as text "9" would come after "16".
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (versions.isEmpty()) {
        *why = QStringLiteral("no database server programs installed");
        return false;
    }
    bin_ = QStringLiteral("/usr/lib/postgresql/") + versions.last() + QStringLiteral("/bin/");
    if (!dir_.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    // As root, initdb runs as the user postgres, who must be able to create the data folder inside
    // this one.
    if (::geteuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw || ::chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *why = QStringLiteral("no postgres user to run the server as");
            return false;
        }
    }
    port_ = freePort();
    // Local links need no password (-A trust), and -N skips waiting for the disk.
    if (!runAs(bin_ + QStringLiteral("initdb"), {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-A"),
                                                QStringLiteral("trust"), QStringLiteral("-U"), user(), QStringLiteral("-E"),
                                                QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-N")})) {
        *why = QStringLiteral("initdb failed");
        return false;
    }
    // Comes after initdb, which makes the files to change, and before the first start, which reads
    // them.
    if (configure && !configure(dir_.filePath(QStringLiteral("data")))) {
        *why = QStringLiteral("the test's server settings could not be written");
        return false;
    }
    running_ = pgctl({QStringLiteral("start")});
    // If only createdb fails, running_ stays true and the destructor still stops the server.
    if (!running_ || !runAs(bin_ + QStringLiteral("createdb"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                                             QString::number(port_), QStringLiteral("-U"), user(), QStringLiteral("uttak")})) {
        *why = QStringLiteral("the server did not start");
        return false;
    }
    return true;
}

bool PrivatePostgres::pgctl(const QStringList& args)
{
    // Every start and restart gets the same port and socket folder, so addresses handed out
    // earlier stay good. The -w below makes pg_ctl wait until the server is up or down.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(dir_.path()).arg(port_);
    return runAs(bin_ + QStringLiteral("pg_ctl"), QStringList{QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-o"),
                                                            options, QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                                                            QStringLiteral("-w")} + args);
}

bool PrivatePostgres::giveToServer(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The server refuses a private key that others can read, so only the owner keeps access.
    if (::chmod(name.constData(), 0600) != 0)
        return false;
    // Without root the server runs as the user who already owns the file.
    if (::geteuid() != 0)
        return true;
    const passwd* pw = ::getpwnam("postgres");
    return pw && ::chown(name.constData(), pw->pw_uid, pw->pw_gid) == 0;
}

bool PrivatePostgres::sql(const QString& statement)
{
    // Goes through the socket in the temporary folder, which the "local" rule of startWithTls()
    // lets in without a password. ON_ERROR_STOP makes a failed statement show in the exit code.
    return runAs(bin_ + QStringLiteral("psql"), {QStringLiteral("-h"), dir_.path(), QStringLiteral("-p"), QString::number(port_),
                                                QStringLiteral("-U"), user(), QStringLiteral("-d"), QStringLiteral("uttak"),
                                                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"),
                                                statement});
}

bool PrivatePostgres::restart(const QString& mode)
{
    return pgctl({QStringLiteral("-m"), mode, QStringLiteral("restart")});
}

bool PrivatePostgres::stop()
{
    // The fast mode cuts the clients off instead of waiting for them. If the stop fails, running_
    // stays set and the destructor tries again.
    running_ = !pgctl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("stop")});
    return !running_;
}

bool PrivatePostgres::startAgain()
{
    // Uses the existing data folder, so what was committed before stop() is still there.
    running_ = pgctl({QStringLiteral("start")});
    return running_;
}

// Makes the certificates, starts a server that uses them and runs the statements in order, up to
// the first that fails. Returns an empty text on success, else the reason.
std::string PrivatePostgres::startWithTls(const QString& certFolder, const QByteArray& moreHba, const QStringList& statements)
{
    if (std::string why = MakeTestCertificates(certFolder); !why.empty())
        return why;
    // Captured by value, because configure is kept and run later from start().
    configure = [certFolder, moreHba](const QString& data) {
        const auto give = [&](const char* name) {
            const QString to = data + QLatin1Char('/') + QLatin1String(name);
            return QFile::copy(certFolder + QLatin1Char('/') + QLatin1String(name), to) && giveToServer(to);
        };
        const auto write = [](const QString& path, const QByteArray& text, QIODevice::OpenMode mode) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | mode) && f.write(text) == text.size() && f.flush();
        };
        return give("server.crt") && give("server.key")
               && write(data + QStringLiteral("/postgresql.conf"),
                        "ssl = on\nssl_cert_file = 'server.crt'\nssl_key_file = 'server.key'\n"
                        "password_encryption = 'scram-sha-256'\n",
                        QIODevice::Append)
               && write(data + QStringLiteral("/pg_hba.conf"),
                        "local all all trust\nhost all postgres 127.0.0.1/32 trust\n"
                        "hostssl all all 127.0.0.1/32 scram-sha-256\n"
                            + moreHba,
                        QIODevice::Truncate);
    };
    QString why;
    if (!start(&why))
        return why.toStdString();
    for (const QString& statement : statements)
        if (!sql(statement))
            return "the server did not take a statement of the set-up";
    return {};
}

QString PrivatePostgres::address() const
{
    return QStringLiteral("uttak@127.0.0.1:") + QString::number(port_);
}

// Freezes the server and its children, or wakes them, so that links stay open but get no answer.
// Signals from pg_ctl wait while a process is stopped, so call stall(false) before stopping or
// restarting the server.
bool PrivatePostgres::stall(bool stopped)
{
    // The server's own process is named first in its pid file; the rest are its children.
    QFile pidFile(dir_.filePath(QStringLiteral("data/postmaster.pid")));
    if (!running_ || !pidFile.open(QIODevice::ReadOnly))
        return false;
    const pid_t server = pid_t(pidFile.readLine().trimmed().toLong());
    // kill() takes 0 or a negative number as a whole process group, 0 being the test's own.
    if (server <= 0)
        return false;
    std::vector<pid_t> processes{server};
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // Entries such as "self" give 0 and are passed over; a process that has ended meanwhile
        // fails to open.
        if (entry.toLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state parent ...: the name may hold spaces, the parent follows its ")".
        const QByteArray line = stat.readAll();
        // From "412 (postgres) S 400 1" this leaves "S 400 1", so after[1] is the parent, 400.
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && pid_t(after[1].toLong()) == server)
            processes.push_back(pid_t(entry.toLong()));
    }
    bool ok = true;
    for (pid_t p : processes)
        ok = ::kill(p, stopped ? SIGSTOP : SIGCONT) == 0 && ok;
    return ok;
}
