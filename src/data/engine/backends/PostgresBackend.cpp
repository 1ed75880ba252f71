#include "data/engine/backends/PostgresBackend.h"

#include <QHash>

namespace {
// Advisory locks of this program live in their own key space.
constexpr qint64 kLockSpace = 0x55545400;
}

QString PostgresStoreDialect::columnType(const FieldDef& f) const
{
    switch (f.type) {
    case FieldType::String: return QStringLiteral("VARCHAR(%1)").arg(f.stringSize());
    case FieldType::Float: return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Smallint: return QStringLiteral("SMALLINT");
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: return QStringLiteral("INTEGER");
    case FieldType::Boolean: return QStringLiteral("BOOLEAN");
    case FieldType::DateTime: return QStringLiteral("TIMESTAMP(3)");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Graphic: return QStringLiteral("BYTEA");
    }
    return QStringLiteral("TEXT");
}

bool PostgresBackend::parseServerName(const QString& serverName, PostgresConnection::Address* out)
{
    const qsizetype at = serverName.indexOf(QLatin1Char('@'));
    out->database = (at < 0 ? serverName : serverName.left(at)).trimmed();
    QString host = at < 0 ? QStringLiteral("localhost") : serverName.mid(at + 1).trimmed();
    out->port = 5432;
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            return false;
        out->port = port;
        host = host.left(colon);
    }
    out->host = host;
    return !out->database.isEmpty() && !out->host.isEmpty();
}

bool PostgresBackend::connect(const ConnectSettings& settings, QString* error)
{
    PostgresConnection::Address a;
    if (!parseServerName(settings.serverName, &a)) {
        *error = QStringLiteral("Ugyldig servernavn: ") + settings.serverName;
        return false;
    }
    // The program's user names are upper case; the server's roles are lower case.
    a.user = settings.userName.toLower();
    a.password = settings.password;
    conn_ = PostgresConnection::open(a, error);
    return conn_ != nullptr;
}

void PostgresBackend::disconnect()
{
    conn_.reset();
}

QStringList PostgresBackend::aliasNames()
{
    QStringList names;
    QString err;
    conn_->query(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                                "AND nspname <> 'information_schema' ORDER BY nspname"),
                 {}, [&](const RowReader& r) { names << r.text(0); return true; }, &err);
    return names;
}

bool PostgresBackend::addAlias(const QString& name, const QString&, QString* error)
{
    if (name.trimmed().isEmpty()) {
        *error = QStringLiteral("ugyldig aliasnavn");
        return false;
    }
    return conn_->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + dialect_.quoteIdentifier(schemaOf(name)), {},
                       error);
}

bool PostgresBackend::isAlias(const QString& name)
{
    bool found = false;
    QString err;
    conn_->query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {Value::text(schemaOf(name))},
                 [&](const RowReader&) { found = true; return false; }, &err);
    return found;
}

SqlConnection* PostgresBackend::connection(const QString& alias, QString* error)
{
    if (!isAlias(alias)) {
        *error = QStringLiteral("Databasen finnes ikke: ") + alias;
        return nullptr;
    }
    return conn_.get();
}

QString PostgresBackend::tableSqlName(const QString& alias, const QString& table) const
{
    return dialect_.quoteIdentifier(schemaOf(alias)) + QLatin1Char('.') + dialect_.quoteIdentifier(table);
}

bool PostgresBackend::tableExists(const QString& alias, const QString& table)
{
    bool found = false;
    QString err;
    conn_->query(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ? AND tablename = ?"),
                 {Value::text(schemaOf(alias)), Value::text(table)},
                 [&](const RowReader&) { found = true; return false; }, &err);
    return found;
}

static qint64 lockKey(const QString& alias, const QString& table)
{
    return qint64(qHash(alias.toLower() + QLatin1Char('.') + table.toLower(), 0) & 0x7fffffff);
}

bool PostgresBackend::lockTable(const QString& alias, const QString& table, bool exclusive, QString* error)
{
    bool granted = false;
    const QString sql = exclusive ? QStringLiteral("SELECT pg_try_advisory_lock(?::int, ?::int)")
                                  : QStringLiteral("SELECT pg_try_advisory_lock_shared(?::int, ?::int)");
    if (!conn_->query(sql, {Value::integer(kLockSpace), Value::integer(lockKey(alias, table))},
                      [&](const RowReader& r) { granted = r.text(0) == QLatin1String("t"); return false; }, error))
        return false;
    if (!granted)
        *error = QStringLiteral("Tabellen er i bruk av en annen bruker: ") + table;
    return granted;
}

void PostgresBackend::unlockTable(const QString& alias, const QString& table, bool exclusive)
{
    QString err;
    conn_->exec(exclusive ? QStringLiteral("SELECT pg_advisory_unlock(?::int, ?::int)")
                          : QStringLiteral("SELECT pg_advisory_unlock_shared(?::int, ?::int)"),
                {Value::integer(kLockSpace), Value::integer(lockKey(alias, table))}, &err);
}
