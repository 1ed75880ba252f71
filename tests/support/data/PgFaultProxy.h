#pragma once
#include <QString>
#include <QThread>
#include <atomic>

// A relay on 127.0.0.1 in front of a database server that loses the next
// COMMIT any client sends through it: the link goes before the COMMIT reaches
// the server, or the server takes it and its answer never reaches the client.
// It reads the client's side of the wire protocol, so the link must be
// without TLS (sslmode=disable). It runs in a thread of its own: the client
// waits for the server without running its event loop.
class PgFaultProxy {
public:
    enum class Fault {
        None,
        CutBeforeCommit,  // the link goes; the server never gets the COMMIT
        DropCommitAnswer, // the server commits; the link goes as its answer arrives
        HoldCommitAnswer, // the server commits; its answer is swallowed, the link stays
    };
    PgFaultProxy(const QString& host, int port);
    ~PgFaultProxy();
    bool start(QString* why);
    int port() const { return port_; }
    // For the next COMMIT through any link; the proxy relays faithfully after it.
    void arm(Fault f) { fault_ = f; }
    // Whether the armed fault has met its COMMIT.
    bool struck() const { return fault_ == Fault::None; }
    // New links are closed at once, as by a server that cannot be reached;
    // those made before go on.
    void refuseNewLinks(bool refuse) { refusing_ = refuse; }

private:
    class Relay;
    QString host_;
    int targetPort_;
    int port_ = 0;
    std::atomic<Fault> fault_{Fault::None};
    std::atomic<bool> refusing_{false};
    QThread thread_;
    Relay* relay_ = nullptr;
};
