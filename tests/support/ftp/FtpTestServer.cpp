/*
 * Runs a Python FTP server as a child process for the life of one object. The constructor picks a
 * free port, builds the command line for the mode and lets tryStart() launch it and wait for the
 * greeting; a failed try moves on to another port, at most five times in all. port_ is set only
 * after a greeting, so started() is true just for a server that has answered.
 */
#include "FtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

QString FtpTestServer::HelperScript()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/testftpd.py");
}

int FtpTestServer::FreePort()
{
    QTcpServer probe;
    // The port is released when probe goes out of scope, so the number is a suggestion, not a
    // reservation; 0 means none was found.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString FtpTestServer::readLog() const
{
    QFile f(logFile_);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// The log lies beside the served folder, not in it: a root of "x/ftproot/" gives "x/ftproot.log".
FtpTestServer::FtpTestServer(const QString& root, const QString& user, const QString& password, const QString& mode,
                             const QStringList& modeArguments)
    : logFile_(QDir::cleanPath(root) + QStringLiteral(".log"))
{
    // Another program may take the probed port before the server binds it.
    for (int attempt = 0; attempt < 5 && !port_; ++attempt) {
        const int port = FreePort();
        if (!port)
            continue;
        QStringList arguments;
        if (mode.isEmpty())
            arguments = {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("-p"), QString::number(port), QStringLiteral("-w"), QStringLiteral("-d"), root,
                         QStringLiteral("-u"), user, QStringLiteral("-P"), password};
        else
            arguments = QStringList{HelperScript(), mode, QString::number(port), root, user, password} + modeArguments;
        if (tryStart(port, arguments))
            port_ = port;
    }
}

bool FtpTestServer::tryStart(int port, const QStringList& arguments)
{
    process_ = std::make_unique<QProcess>();
    process_->setProgram(Python());
    process_->setArguments(arguments);
    // The server talks on every command: a pipe nobody reads would block it.
    process_->setStandardOutputFile(QProcess::nullDevice());
    // The file is truncated on opening, so after several tries it holds the words of the last one.
    process_->setStandardErrorFile(logFile_);
    // Runs in the child between fork and exec. The setting survives the exec, so the kernel kills
    // the server even when no destructor runs.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_->start();
    if (!process_->waitForStarted(5000)) {
        output_ = process_->errorString();
        process_.reset();
        return false;
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        // A server that ends early is given up at once, not after the full 15 seconds.
        if (process_->state() != QProcess::Running) {
            output_ = readLog();
            process_.reset();
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(200)) {
            // The greeting proves it is our server and not a stranger on the port.
            if (probe.waitForReadyRead(2000) && probe.readLine().startsWith("220"))
                return true;
        }
        QThread::msleep(50);
    }
    output_ = readLog();
    process_->kill();
    process_->waitForFinished(2000);
    process_.reset();
    return false;
}

FtpTestServer::~FtpTestServer()
{
    if (process_) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}
