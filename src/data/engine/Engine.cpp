#include "data/engine/Engine.h"

#include "app/core/Paths.h"
#include "data/engine/backends/PostgresBackend.h"
#include "data/engine/backends/SqliteBackend.h"

namespace {

Engine*& instance()
{
    static Engine* e = new Engine;
    return e;
}

QString useKey(const QString& alias, const QString& table)
{
    return alias.toUpper() + QLatin1Char('.') + table.toUpper();
}

} // namespace

Engine& DefaultEngine()
{
    return *instance();
}

void ResetDefaultEngine()
{
    delete instance();
    instance() = new Engine;
}

bool Engine::setActive(bool on, QString* error)
{
    if (!on) {
        if (backend_)
            backend_->disconnect();
        backend_.reset();
        uses_.clear();
        return true;
    }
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

bool Engine::acquireTable(const QString& alias, const QString& table, bool exclusive, QString* error)
{
    Use& use = uses_[useKey(alias, table)];
    if (use.exclusive || (exclusive && use.shared > 0)) {
        *error = QStringLiteral("Tabellen er i bruk: ") + table;
        return false;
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
    if (exclusive)
        it->second.exclusive = false;
    else if (it->second.shared > 0)
        --it->second.shared;
    if (backend_)
        backend_->unlockTable(alias, table, exclusive);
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
