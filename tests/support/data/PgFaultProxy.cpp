/*
 * Relays database traffic between clients and a server and spoils one COMMIT on demand. Relay
 * lives in the proxy's thread together with its sockets, and the owner reaches it by blocking
 * calls and two shared atomics. Each link cuts the client's bytes into whole messages, checks each
 * for a COMMIT and passes it on; the server's bytes go back uncut. The first COMMIT on any link
 * takes the armed fault, and the link then remembers it for the answer.
 */
#include "PgFaultProxy.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace {

// The wire protocol's requests that come before the startup message.
constexpr quint32 kSslRequest = 80877103, kGssRequest = 80877104;

// Reads the text up to the next zero byte and moves *at past it. From 5 in a message holding
// "s1\0COMMIT\0" after its header it returns "s1" and leaves 8, where the next call finds
// "COMMIT". With no zero byte it returns nothing and *at stays.
QByteArray cString(const QByteArray& message, qsizetype* at)
{
    const qsizetype end = message.indexOf('\0', *at);
    if (end < 0)
        return {};
    const QByteArray s = message.mid(*at, end - *at);
    *at = end + 1;
    return s;
}

bool isCommit(const QByteArray& sql)
{
    return sql.trimmed().toUpper().startsWith("COMMIT");
}

} // namespace

// One client's link and the server's, and what has been read of the client's side.
class PgFaultProxy::Relay : public QObject {
public:
    Relay(const QString& host, int port, std::atomic<Fault>& fault, std::atomic<bool>& refusing)
        : host_(host), port_(port), fault_(fault), refusing_(refusing)
    {
    }

    // Must run in the relay's thread, since the listener and all sockets made from it belong to
    // the thread that creates them. Returns the port the system picked, or 0.
    int listen()
    {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = server_->nextPendingConnection()) {
                if (refusing_) {
                    client->abort();
                    client->deleteLater();
                } else {
                    link(client);
                }
            }
        });
        return server_->serverPort();
    }
    void stop()
    {
        // Aborting a socket only schedules its deletion, so the child list does not change during
        // this walk.
        for (QObject* o : children())
            if (auto* s = qobject_cast<QTcpSocket*>(o))
                s->abort();
        delete server_;
        server_ = nullptr;
    }

private:
    struct Link {
        QTcpSocket* client = nullptr;
        QTcpSocket* server = nullptr;
        QByteArray read;        // of the client's side, not yet a whole message
        bool startup = true;    // no message type yet
        QHash<QByteArray, QByteArray> prepared; // statement name -> SQL
        Fault afterCommit = Fault::None;
    };

    void link(QTcpSocket* client)
    {
        // Taken over from the listener, so that stop() finds it among the relay's children.
        client->setParent(this);
        auto* server = new QTcpSocket(this);
        auto l = std::make_shared<Link>();
        l->client = client;
        l->server = server;
        // Closes both sides when either goes. Aborting one emits disconnected and leads back here,
        // which does no harm: abort() on a closed socket does nothing, and deleteLater() may be
        // repeated.
        const auto end = [l] {
            l->client->abort();
            l->server->abort();
            l->client->deleteLater();
            l->server->deleteLater();
        };
        connect(client, &QTcpSocket::disconnected, this, end);
        connect(server, &QTcpSocket::disconnected, this, end);
        connect(client, &QTcpSocket::readyRead, this, [this, l, end] {
            l->read += l->client->readAll();
            // One read may bring several messages or only part of one; the rest waits in l->read.
            while (const std::optional<QByteArray> m = message(*l)) {
                if (commits(*l, *m)) {
                    // The exchange takes the fault and disarms it in one step, so two links cannot
                    // both get it, and struck() turns true.
                    l->afterCommit = fault_.exchange(Fault::None);
                    if (l->afterCommit == Fault::CutBeforeCommit)
                        return end();
                }
                l->server->write(*m);
            }
        });
        connect(server, &QTcpSocket::readyRead, this, [l, end] {
            const QByteArray answer = l->server->readAll();
            if (l->afterCommit == Fault::DropCommitAnswer)
                return end();
            if (l->afterCommit != Fault::HoldCommitAnswer)
                l->client->write(answer);
        });
        server->connectToHost(host_, quint16(port_));
        if (!server->waitForConnected(5000))
            end();
    }

    // The next whole message the client sent, if one has come.
    static std::optional<QByteArray> message(Link& l)
    {
        // The startup message has no type byte and begins with its length. Later ones have a type
        // byte first, which the length does not count: a simple query "COMMIT" has length 4 + 7 =
        // 11 and takes 12 bytes.
        const qsizetype head = l.startup ? 0 : 1;
        if (l.read.size() < head + 4)
            return std::nullopt;
        const qsizetype size = head + qFromBigEndian<quint32>(l.read.constData() + head);
        if (l.read.size() < size)
            return std::nullopt;
        const QByteArray m = l.read.left(size);
        l.read.remove(0, size);
        if (l.startup) {
            const quint32 code = qFromBigEndian<quint32>(m.constData() + 4);
            // After a request for encryption the client sends another untyped message, so startup
            // stays set until something else comes.
            l.startup = code == kSslRequest || code == kGssRequest;
        }
        return m;
    }

    // Whether the message is a COMMIT: a simple query, or the binding of a
    // statement prepared as one.
    static bool commits(Link& l, const QByteArray& m)
    {
        // The startup message itself gets past this test, but its first byte is the high byte of a
        // length, 0 for any usual size, and falls to the default case.
        if (m.isEmpty() || l.startup)
            return false;
        qsizetype at = 5;
        switch (m[0]) {
        case 'Q': return isCommit(cString(m, &at));
        case 'P': {
            // Read in a statement of its own, because the order in which arguments are evaluated
            // is not fixed.
            const QByteArray name = cString(m, &at);
            l.prepared.insert(name, cString(m, &at));
            return false;
        }
        case 'B': {
            cString(m, &at); // the portal
            return isCommit(l.prepared.value(cString(m, &at)));
        }
        default: return false;
        }
    }

    QTcpServer* server_ = nullptr;
    QString host_;
    int port_;
    std::atomic<Fault>& fault_;
    std::atomic<bool>& refusing_;
};

PgFaultProxy::PgFaultProxy(const QString& host, int port) : host_(host), targetPort_(port) {}

PgFaultProxy::~PgFaultProxy()
{
    if (relay_) {
        // The sockets are closed in their own thread, while its event loop still runs; the relay
        // is deleted only after the thread has ended.
        QMetaObject::invokeMethod(relay_, [this] { relay_->stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
        delete relay_;
    }
}

bool PgFaultProxy::start(QString* why)
{
    relay_ = new Relay(host_, targetPort_, fault_, refusing_);
    relay_->moveToThread(&thread_);
    thread_.start();
    // Blocks until listen() has run, so port_ is set before it is read here. The relay was moved
    // first so that its listener is created in that thread.
    QMetaObject::invokeMethod(relay_, [this] { port_ = relay_->listen(); }, Qt::BlockingQueuedConnection);
    if (port_ == 0)
        *why = QStringLiteral("no port on 127.0.0.1 for the proxy");
    return port_ != 0;
}
