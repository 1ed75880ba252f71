#pragma once
#include "data/engine/Backend.h"
#include "data/engine/TableDef.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class Table;

// The client side of the table engine: which database server, which protocol
// and which user. "Single User" is the embedded engine, "TCP/IP" a server.
class Engine {
public:
    static QString singleUser() { return QStringLiteral("Single User"); }
    static QString tcpIp() { return QStringLiteral("TCP/IP"); }

    QString serverName = QStringLiteral("ff_server");
    QString protocol = singleUser();
    QString userName;
    QString password;   // the login password, for the server's own check
    QString aliasFile;  // the embedded engine's alias list; empty: DataRoot + etc/ALIASER.INI
    bool fullSync = true;          // a save is reported only once it is on disk
    int requestTimeoutMs = 30000;  // the longest wait for one statement before it fails
    // False for a run that only reads (--export): a table opens only on a
    // database that is there, and no alias is made.
    bool makesDatabases = true;
    QString sslMode;     // "TCP/IP": disable, prefer, require or verify-full; empty: prefer
    QString sslRootCert; // "TCP/IP": the CA file that vouches for the server's certificate
    const Catalog* catalog = nullptr; // the declared tables
    // After a lost link to the server has been made anew: what the tables show may be old.
    // reason: why the old link went, in the system's words and the server's.
    std::function<void(const QString& reason)> onReconnected;
    // What went wrong after a commit that stands, such as a checkpoint of the
    // embedded engine's log: worth a line in the log, never a failed save.
    std::function<void(const QString& what)> onWarning;
    // Runs for every table that opens, once it exists in its database: what
    // the program keeps beside a table (a history and its trigger) is made
    // there and the table's write events are set. False (error set) fails the open.
    std::function<bool(Table& table, QString* error)> prepareTable;

    bool active() const { return backend_ != nullptr; }
    // Activating connects; any protocol but the two known ones fails.
    bool setActive(bool on, QString* error);
    Backend* backend() const { return backend_.get(); }

    // Open modes within this program; the backend adds locks other clients see.
    // A shared lock that the last user let go of is given back once the
    // program is idle again (or another lock of the table is wanted): a
    // table opened again meanwhile, as a window reopens its view, takes none.
    bool acquireTable(const QString& alias, const QString& table, bool exclusive, QString* error);
    void releaseTable(const QString& alias, const QString& table, bool exclusive);
    // The shared locks let go of, given back now.
    void releaseIdleLocks();

    Engine() = default;
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

private:
    struct Use {
        int shared = 0;
        bool exclusive = false;
        // The backend still holds the shared lock that nobody here uses.
        bool idle = false;
        QString alias, table;
    };
    std::unique_ptr<Backend> backend_;
    std::map<QString, Use> uses_;
    std::unique_ptr<QObject> idleContext_; // goes with the engine, and a queued release with it
    bool releaseQueued_ = false;
};

// The engine the data module works with.
Engine& DefaultEngine();
void ResetDefaultEngine();

class Session {
public:
    explicit Session(Engine& engine) : engine_(engine) {}
    QString sessionName = QStringLiteral("SkarvonaSession");

    bool active() const { return active_ && engine_.active(); }
    bool setActive(bool on, QString* error);
    // Empty with error set (when asked for) when the database cannot be asked.
    QStringList aliasNames(QString* error = nullptr) const;
    // nullopt with error set when the database cannot be asked.
    std::optional<bool> knowsAlias(const QString& name, QString* error) const;
    bool addAlias(const QString& name, const QString& path, QString* error);
    bool isAlias(const QString& name) const;
    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
    bool active_ = false;
};
