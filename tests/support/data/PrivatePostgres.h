#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <string>

// A database server of a test's own, on loopback, that the test may restart
// or stop without disturbing the tests that share the common one.
class PrivatePostgres {
public:
    ~PrivatePostgres();
    // False with why when this machine cannot run one (no server programs,
    // no user to run it as).
    bool start(QString* why);
    // pg_ctl restart with the given shutdown mode ("fast", "immediate").
    bool restart(const QString& mode);
    // Away until started again, on the same port.
    bool stop();
    bool startAgain();
    QString address() const; // "database@127.0.0.1:port"
    // The server and every process of it stopped (SIGSTOP) or going on again:
    // it takes links and reads statements but answers nothing.
    bool stall(bool stopped);
    static QString user() { return QStringLiteral("postgres"); }

    // Runs after initdb, before the first start, on the data folder: a test's
    // own files and settings (certificates, pg_hba.conf). False stops the start.
    std::function<bool(const QString& dataDir)> configure;
    // Started over TLS with throw-away certificates made in certFolder
    // (MakeTestCertificates): postgres by trust, every other login by
    // password over TLS only, moreHba after those lines; then statements run
    // as the superuser. Empty when it runs, else why not, for a suite to skip by.
    std::string startWithTls(const QString& certFolder, const QByteArray& moreHba, const QStringList& statements);
    // Gives a file in the data folder to the user the server runs as, readable by it alone.
    static bool giveToServer(const QString& path);
    // One statement as the superuser over the server's own socket.
    bool sql(const QString& statement);

private:
    bool pgctl(const QStringList& args);
    QString bin_;
    QTemporaryDir dir_;
    int port_ = 0;
    bool running_ = false;
};
