#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

// A real FTP server on 127.0.0.1 for one test: Debian's pyftpdlib serving a
// folder to one user. It is stopped when the object goes, also when the test
// fails, and dies with the test program if that crashes.
class FtpTestServer {
public:
    // mode: "" for the stock pyftpdlib server, or a mode of testftpd.py with
    // the arguments it takes after the password.
    FtpTestServer(const QString& root, const QString& user, const QString& password, const QString& mode = {},
                  const QStringList& modeArguments = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool started() const { return port_ != 0; }
    int port() const { return port_; }
    QString output() const { return output_; } // what the server said when it did not start

    static int FreePort();
    static QString Python() { return QStringLiteral("/usr/bin/python3"); }
    static QString HelperScript();

private:
    bool tryStart(int port, const QStringList& arguments);
    QString readLog() const;
    QString logFile_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    QString output_;
};
