/*
 * Connects the program to one database backend, chosen by protocol, and keeps count of the tables
 * in use here. setActive must succeed before a table is acquired, since the locks come from the
 * backend it creates. A release names the same alias, table and mode as its acquire; a table's
 * last shared lock may stay behind as idle until releaseIdleLocks runs. Session passes alias
 * questions on to the engine's backend and answers them itself while the engine is inactive.
 */
#include "data/engine/Engine.h"

#include "app/core/Paths.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/engine/backends/SqliteBackend.h"

#include "data/engine/ServerWait.h"

#include <QCoreApplication>

namespace {

Engine*& instance()
{
    static Engine* e = new Engine;
    return e;
}

// Names that differ only in case share one entry: "Firma" with "kunder" and "FIRMA" with "Kunder"
// both give FIRMA.KUNDER.
QString useKey(const QString& alias, const QString& table)
{
    return alias.toUpper() + QLatin1Char('.') + table.toUpper();
}

} // namespace

Engine& DefaultEngine()
{
    return *instance();
}

// A reference taken from DefaultEngine() earlier is dead after this; ask for the engine again.
void ResetDefaultEngine()
{
    delete instance();
    instance() = new Engine;
}

bool Engine::setActive(bool on, QString* error)
{
    if (!on) {
        // The idle locks go back first, while the backend that holds them still exists.
        releaseIdleLocks();
        if (backend_)
            backend_->disconnect();
        backend_.reset();
        // A table still open now is forgotten: its later releaseTable finds no entry and returns.
        uses_.clear();
        return true;
    }
    // Settings changed while active, protocol included, take hold only after a setActive(false).
    if (backend_)
        return true;
    std::unique_ptr<Backend> b;
    if (protocol == singleUser())
        b = std::make_unique<SqliteBackend>();
    else if (protocol == tcpIp())
        b = std::make_unique<PostgresBackend>();
    else {
        *error = QStringLiteral("Ukjent protokoll: ") + protocol;
        return false;
    }
    ConnectSettings settings{serverName, userName, password,
                             aliasFile.isEmpty() ? DataRoot() + QStringLiteral("etc/ALIASER.INI") : aliasFile, fullSync,
                             requestTimeoutMs, sslMode, sslRootCert};
    // backend_ is set only after a successful connect, so a failure leaves the engine inactive.
    if (!b->connect(settings, error))
        return false;
    b->reconnected = [this](const QString& reason) {
        if (onReconnected)
            onReconnected(reason);
    };
    b->warned = [this](const QString& what) {
        if (onWarning)
            onWarning(what);
    };
    backend_ = std::move(b);
    return true;
}

Engine::~Engine()
{
    releaseIdleLocks();
}

bool Engine::acquireTable(const QString& alias, const QString& table, bool exclusive, QString* error)
{
    Use& use = uses_[useKey(alias, table)];
    if (use.exclusive || (exclusive && use.shared > 0)) {
        *error = QStringLiteral("Tabellen er i bruk: ") + table;
        return false;
    }
    if (use.idle && !exclusive) {
        use.idle = false;
        ++use.shared;
        return true;
    }
    // A lock file of the embedded engine is locked anew for an exclusive use,
    // which its own shared lock would refuse.
    if (use.idle) {
        use.idle = false;
        backend_->unlockTable(alias, table, false);
    }
    if (!backend_->lockTable(alias, table, exclusive, error))
        return false;
    if (exclusive)
        use.exclusive = true;
    else
        ++use.shared;
    return true;
}

void Engine::releaseTable(const QString& alias, const QString& table, bool exclusive)
{
    auto it = uses_.find(useKey(alias, table));
    if (it == uses_.end())
        return;
    Use& use = it->second;
    if (exclusive) {
        use.exclusive = false;
    } else if (use.shared > 0) {
        // Two shared uses took two backend locks: the first release drops the count to 1 and
        // unlocks below, the second reaches 0 and leaves its lock idle.
        --use.shared;
        // Without an event loop to give it back later, it goes now.
        if (use.shared == 0 && backend_ && QCoreApplication::instance()) {
            use.idle = true;
            // Kept as given, since the map's key holds them in upper case.
            use.alias = alias;
            use.table = table;
            if (!releaseQueued_) {
                releaseQueued_ = true;
                if (!idleContext_)
                    idleContext_ = std::make_unique<QObject>();
                // Never while a statement waits for the server: the link is its.
                ServerWait::whenFree(idleContext_.get(), [this] { releaseIdleLocks(); });
            }
            return;
        }
    }
    if (backend_)
        backend_->unlockTable(alias, table, exclusive);
}

void Engine::releaseIdleLocks()
{
    // A direct call may come before the queued one, which then finds nothing idle.
    releaseQueued_ = false;
    for (auto& [key, use] : uses_)
        if (use.idle) {
            use.idle = false;
            if (backend_)
                backend_->unlockTable(use.alias, use.table, false);
        }
}

bool Session::setActive(bool on, QString* error)
{
    if (on && !engine_.active()) {
        *error = QStringLiteral("Motoren er ikke aktiv");
        return false;
    }
    active_ = on;
    return true;
}

QStringList Session::aliasNames(QString* error) const
{
    QStringList names;
    QString err;
    if (engine_.active() && !engine_.backend()->aliasNames(&names, &err) && error)
        *error = err;
    return names;
}

std::optional<bool> Session::knowsAlias(const QString& name, QString* error) const
{
    // An inactive engine gives a plain false with no error; nullopt is left for a question that
    // failed.
    if (!engine_.active())
        return false;
    return engine_.backend()->isAlias(name, error);
}

bool Session::addAlias(const QString& name, const QString& path, QString* error)
{
    if (!engine_.active()) {
        *error = QStringLiteral("Motoren er ikke aktiv");
        return false;
    }
    return engine_.backend()->addAlias(name, path, error);
}

bool Session::isAlias(const QString& name) const
{
    QString ignored;
    return knowsAlias(name, &ignored).value_or(false);
}
