#pragma once
#include <QString>
#include <QTemporaryDir>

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
    QString address() const; // "database@127.0.0.1:port"
    static QString user() { return QStringLiteral("postgres"); }

private:
    bool pgctl(const QStringList& args);
    QString bin_;
    QTemporaryDir dir_;
    int port_ = 0;
    bool running_ = false;
};
