#include "data/engine/backends/PostgresBackend.h"
#include "data/engine/backends/PostgresTls.h"

#include "data/engine/IsoDateTime.h"
#include "data/engine/backends/PgText.h"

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
    // Three decimals hold the milliseconds that LocalDateTime carries.
    case FieldType::DateTime: return QStringLiteral("TIMESTAMP(3)");
    case FieldType::Memo: return QStringLiteral("TEXT");
    case FieldType::Graphic: return QStringLiteral("BYTEA");
    }
    return QStringLiteral("TEXT");
}

QString PostgresStoreDialect::upperHolds(const QStringList& columns, int* placeholders) const
{
    // ICU's root locale cases every character as Qt does (the database's own
    // locale may be C, which cases A to Z only), at twice the cost of C's
    // casing, which is the same for a text of ASCII alone.
    QString text;
    QString ifNull;
    if (columns.size() == 1) {
        text = columns.front();
        ifNull = QStringLiteral("WHEN ") + text + QStringLiteral(" IS NULL THEN ? = '' ");
    } else {
        QStringList parts;
        for (const QString& c : columns)
            parts << QStringLiteral("coalesce(") + c + QStringLiteral(", '')");
        text = parts.join(QStringLiteral(" || ' ' || "));
    }
    *placeholders = ifNull.isEmpty() ? 2 : 3;
    return QStringLiteral("(CASE ") + ifNull + QStringLiteral("WHEN octet_length(") + text + QStringLiteral(") = char_length(")
           + text + QStringLiteral(") THEN strpos(upper((") + text + QStringLiteral(") COLLATE \"C\"), ?) > 0 ELSE strpos(upper((")
           + text + QStringLiteral(") COLLATE \"und-x-icu\"), ?) > 0 END)");
}

// Takes one array parameter per column, and unnest puts the values at the same position into the
// same row. INTEGER and VARCHAR(20) give "unnest(CAST(? AS INTEGER[]), CAST(? AS TEXT[]))". The
// lists should be equally long, as the server fills a shorter one up with NULL.
QString PostgresStoreDialect::listRows(const QStringList& columnTypes) const
{
    QStringList lists;
    // Texts as TEXT: a list of VARCHAR(n) would check every value's length
    // as it is read; the column checks it when the value is stored.
    for (const QString& t : columnTypes)
        lists << QStringLiteral("CAST(? AS ") + (t.startsWith(QLatin1String("VARCHAR")) ? QStringLiteral("TEXT") : t)
                     + QStringLiteral("[])");
    return QStringLiteral("unnest(") + lists.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// An array in the server's text form: text quoted (so that a text "NULL", a
// comma or a brace stays text), numbers as they are, a missing value NULL.
// Made as one text: an import binds lists of many thousand values.
Value PostgresStoreDialect::listParameter(size_t count, const std::function<Value(size_t i)>& at) const
{
    QString out;
    // Twelve characters a value is an estimate that saves regrowing; longer values still fit, as
    // the string grows.
    out.reserve(qsizetype(count) * 12 + 2);
    out += QLatin1Char('{');
    const auto quoted = [&out](QStringView text) {
        out += QLatin1Char('"');
        for (const QChar c : text) {
            // Inside quotes only the quote and the backslash have a meaning to the array reader,
            // so only they are escaped.
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                out += QLatin1Char('\\');
            out += c;
        }
        out += QLatin1Char('"');
    };
    for (size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        const Value v = at(i);
        switch (v.kind()) {
        case Value::Kind::Null: out += QLatin1String("NULL"); break;
        case Value::Kind::Integer:
        case Value::Kind::Float: out += pgtext::number(v).view(); break;
        case Value::Kind::Boolean: out += QLatin1Char(v.toBoolean() ? 't' : 'f'); break;
        case Value::Kind::Text: quoted(v.toText()); break;
        case Value::Kind::DateTime: quoted(isodatetime::format(v.toLocalDateTime(), u' ')); break;
        // The bytes 01 FF become \x01ff, and quoted() doubles the backslash. The array reader
        // takes one away again, which leaves the hex form that BYTEA reads.
        case Value::Kind::Bytes: quoted(QStringLiteral("\\x") + QString::fromLatin1(v.toBytes().toHex())); break;
        }
    }
    out += QLatin1Char('}');
    return Value::text(out);
}

bool PostgresBackend::parseServerName(const QString& serverName, PostgresConnection::Address* out)
{
    const qsizetype at = serverName.indexOf(QLatin1Char('@'));
    out->database = (at < 0 ? serverName : serverName.left(at)).trimmed();
    QString host = at < 0 ? QStringLiteral("localhost") : serverName.mid(at + 1).trimmed();
    out->port = 5432;
    bool hasPort = false;
    QString port;
    if (host.startsWith(QLatin1Char('['))) {
        // An IPv6 address in brackets, as URLs write it, perhaps with ":port" after.
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        const QString rest = host.mid(close + 1);
        hasPort = !rest.isEmpty();
        if (hasPort && !rest.startsWith(QLatin1Char(':')))
            return false;
        port = rest.mid(1);
        host = host.mid(1, close - 1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        // One ":" sets the port off. More than one without brackets is a bare
        // IPv6 address: all of it is the host, on the default port.
        const qsizetype colon = host.indexOf(QLatin1Char(':'));
        hasPort = true;
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
    if (host.contains(QLatin1Char('[')) || host.contains(QLatin1Char(']')))
        return false;
    if (hasPort) {
        bool ok = false;
        out->port = port.toInt(&ok);
        if (!ok || out->port <= 0 || out->port > 65535)
            return false;
    }
    out->host = host;
    return !out->database.isEmpty() && !out->host.isEmpty();
}

bool PostgresBackend::connect(const ConnectSettings& settings, QString* error)
{
    knownAliases_.clear(); // another server may hold other schemas
    PostgresConnection::Address a;
    if (!parseServerName(settings.serverName, &a)) {
        *error = QStringLiteral("Ugyldig servernavn: ") + settings.serverName;
        return false;
    }
    // The program's user names are upper case; the server's roles are lower case.
    a.user = settings.userName.toLower();
    a.password = settings.password;
    const std::optional<QString> tls = pgtls::ConnectOptions(settings.sslMode, settings.sslRootCert, error);
    if (!tls)
        return false;
    a.tlsOptions = *tls;
    conn_ = PostgresConnection::open(a, settings.requestTimeoutMs, error);
    if (!conn_)
        return false;
    // The locks are taken again before the listener is told, so that it finds them in place. The
    // callback holds this, so the backend must outlive its use by the connection.
    conn_->onReconnected = [this](const QString& reason) {
        relock();
        if (reconnected)
            reconnected(reason);
    };
    return true;
}

void PostgresBackend::disconnect()
{
    conn_.reset();
    // The server frees a session's advisory locks when the session ends, so the records are
    // dropped without unlocking one by one.
    locks_.clear();
    knownAliases_.clear();
}

bool PostgresBackend::aliasNames(QStringList* names, QString* error)
{
    names->clear();
    // The underscore is escaped because LIKE would take it for any character and also hide a
    // schema such as "pga". The row callback returns true to go on to the next row.
    return conn_->query(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                                       "AND nspname <> 'information_schema' ORDER BY nspname"),
                        {}, [&](const RowReader& r) { *names << r.text(0); return true; }, error);
}

bool PostgresBackend::addAlias(const QString& name, const QString&, QString* error)
{
    if (name.trimmed().isEmpty()) {
        *error = QStringLiteral("ugyldig aliasnavn");
        return false;
    }
    // IF NOT EXISTS lets the call succeed for a schema that is already there.
    return conn_->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + dialect_.quoteIdentifier(schemaOf(name)), {},
                       error);
}

// No value means the query failed and error is set; false means the server answered that there is
// no such schema. Callers must keep the two apart.
std::optional<bool> PostgresBackend::isAlias(const QString& name, QString* error)
{
    const QString schema = schemaOf(name);
    if (knownAliases_.count(schema))
        return true;
    bool found = false;
    if (!conn_->query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {Value::text(schema)},
                      [&](const RowReader&) { found = true; return false; }, error))
        return std::nullopt;
    // Only a hit is remembered, so a schema created later is found at the next call.
    if (found)
        knownAliases_.insert(schema);
    return found;
}

SqlConnection* PostgresBackend::connection(const QString& alias, QString* error)
{
    const std::optional<bool> known = isAlias(alias, error);
    if (!known)
        return nullptr;
    if (!*known) {
        *error = QStringLiteral("Databasen finnes ikke: ") + alias;
        return nullptr;
    }
    // Every alias gets the same connection; the schema in tableSqlName() is what keeps their
    // tables apart.
    return conn_.get();
}

QString PostgresBackend::tableSqlName(const QString& alias, const QString& table) const
{
    // Schema and table are quoted one by one, so that a dot within a name does not split it.
    return dialect_.quoteIdentifier(schemaOf(alias)) + QLatin1Char('.') + dialect_.quoteIdentifier(table);
}

std::optional<bool> PostgresBackend::tableExists(const QString& alias, const QString& table, QString* error)
{
    bool found = false;
    // The names are compared exactly, so the table name must have the case it was created with. As
    // in isAlias(), no value means the query failed.
    if (!conn_->query(QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ? AND tablename = ?"),
                      {Value::text(schemaOf(alias)), Value::text(table)},
                      [&](const RowReader&) { found = true; return false; }, error))
        return std::nullopt;
    return found;
}

std::optional<QStringList> PostgresBackend::indexesOf(const QString& alias, const QString& table, QString* error)
{
    QStringList names;
    if (!conn_->query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ? AND tablename = ?"),
                      {Value::text(schemaOf(alias)), Value::text(table)},
                      [&](const RowReader& r) { names << r.text(0); return true; }, error))
        return std::nullopt;
    return names;
}

std::optional<QStringList> PostgresBackend::indexesNotSortingEmptyFirst(const QString& alias, const QString& table,
                                                                        QString* error)
{
    QStringList names;
    // Read from the catalog's flags: a definition's text is made by opening
    // every index the view lists, which fails on one another client drops.
    if (!conn_->query(QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                                     " JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
                                     " WHERE n.nspname = ? AND t.relname = ? AND NOT i.indisprimary"
                                     " AND EXISTS (SELECT 1 FROM unnest(i.indoption::int2[]) o WHERE (o & 2) = 0)"),
                      {Value::text(schemaOf(alias)), Value::text(table)},
                      [&](const RowReader& r) { names << r.text(0); return true; }, error))
        return std::nullopt;
    return names;
}

// The catalog's own numbers of the table, its indexes and triggers, and its column count.
QString PostgresBackend::schemaStampSql() const
{
    return QStringLiteral(
        "SELECT concat_ws(';', c.oid,"
        " (SELECT string_agg(i.indexrelid::text, ',' ORDER BY i.indexrelid) FROM pg_index i WHERE i.indrelid = c.oid),"
        " (SELECT string_agg(g.oid::text, ',' ORDER BY g.oid) FROM pg_trigger g WHERE g.tgrelid = c.oid),"
        " (SELECT count(*) FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped))"
        " FROM pg_class c WHERE c.oid = to_regclass(?)");
}

static qint64 lockKey(const QString& alias, const QString& table)
{
    // Lower case gives one key for all spellings of a name, and the fixed seed avoids Qt's random
    // seed, which differs between processes. The mask keeps 31 bits, so the key is never negative
    // and fits the ?::int parameter.
    return qint64(qHash(alias.toLower() + QLatin1Char('.') + table.toLower(), 0) & 0x7fffffff);
}

bool PostgresBackend::takeLock(qint64 key, bool exclusive, bool* granted, QString* error)
{
    // The try forms answer at once instead of waiting for another holder. The return value tells
    // whether the query ran, and granted whether the lock was obtained, so both must be checked.
    const QString sql = exclusive ? QStringLiteral("SELECT pg_try_advisory_lock(?::int, ?::int)")
                                  : QStringLiteral("SELECT pg_try_advisory_lock_shared(?::int, ?::int)");
    return conn_->query(sql, {Value::integer(kLockSpace), Value::integer(key)},
                        [&](const RowReader& r) { *granted = r.text(0) == QLatin1String("t"); return false; }, error);
}

bool PostgresBackend::lockTable(const QString& alias, const QString& table, bool exclusive, QString* error)
{
    bool granted = false;
    const qint64 key = lockKey(alias, table);
    if (!takeLock(key, exclusive, &granted, error))
        return false;
    if (!granted) {
        *error = QStringLiteral("Tabellen er i bruk av en annen bruker: ") + table;
        return false;
    }
    // A table locked twice gets two entries, matching the server, which counts repeated locks and
    // wants one unlock for each.
    locks_.emplace(key, exclusive);
    return true;
}

// A new link holds none of the old one's locks: they are taken again, and one
// that another client took in the meantime is that client's now.
void PostgresBackend::relock()
{
    for (auto it = locks_.begin(); it != locks_.end();) {
        // A failed query and a refusal end alike: the entry is removed, and locks_ lists only what
        // the new link holds.
        bool granted = false;
        QString err;
        if (takeLock(it->first, it->second, &granted, &err) && granted)
            ++it;
        else
            it = locks_.erase(it);
    }
}

void PostgresBackend::unlockTable(const QString& alias, const QString& table, bool exclusive)
{
    const qint64 key = lockKey(alias, table);
    // Removes a single entry of the same mode, for one unlock undoes one lock. This comes before
    // the release, since a renewed link takes again whatever is still listed here.
    for (auto [it, end] = locks_.equal_range(key); it != end; ++it)
        if (it->second == exclusive) {
            locks_.erase(it);
            break;
        }
    QString err;
    // The unlock form must match the mode the lock was taken in. If the call fails, the link is
    // renewed only outside a transaction, because a new link would lose the open transaction's
    // work.
    const bool released = conn_->exec(exclusive ? QStringLiteral("SELECT pg_advisory_unlock(?::int, ?::int)")
                                                : QStringLiteral("SELECT pg_advisory_unlock_shared(?::int, ?::int)"),
                                      {Value::integer(kLockSpace), Value::integer(key)}, &err);
    // A lock the server may still hold keeps the others out of the table
    // until the program ends: a new link holds none of the old one's locks
    // (the rest are taken again as it is made).
    if (!released && conn_->transactionDepth() == 0)
        conn_->renewLink();
}
