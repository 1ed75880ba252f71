#include "data/engine/backends/PostgresConnection.h"

#include "data/engine/IsoDateTime.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

namespace {

QAtomicInt counter;

class PgRow : public RowReader {
public:
    PgRow(PGresult* r, int row) : r_(r), row_(row) {}
    int columnCount() const override { return PQnfields(r_); }
    bool isNull(int c) const override { return PQgetisnull(r_, row_, c); }
    qint64 integer(int c) const override { return std::strtoll(PQgetvalue(r_, row_, c), nullptr, 10); }
    // The server writes numbers with "."; the C library would read them in the user's locale.
    double real(int c) const override
    {
        return QByteArray::fromRawData(PQgetvalue(r_, row_, c), PQgetlength(r_, row_, c)).toDouble();
    }
    QString text(int c) const override { return QString::fromUtf8(PQgetvalue(r_, row_, c), PQgetlength(r_, row_, c)); }
    const char* rawText(int c, qsizetype* size) const override
    {
        *size = PQgetlength(r_, row_, c);
        return PQgetvalue(r_, row_, c);
    }
    bool boolean(int c) const override { return PQgetvalue(r_, row_, c)[0] == 't'; }
    QByteArray bytes(int c) const override
    {
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(r_, row_, c)), &n);
        QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return out;
    }

private:
    PGresult* r_;
    int row_;
};

} // namespace

QString PostgresConnection::numberPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const Address& a, QString* error)
{
    std::unique_ptr<PostgresConnection> c(new PostgresConnection);
    c->connectionName_ = QStringLiteral("uttak-pg-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->connectionName_);
    db.setDatabaseName(a.database);
    db.setHostName(a.host);
    db.setPort(a.port);
    db.setUserName(a.user);
    db.setPassword(a.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=uttak"));
    if (!db.open()) {
        *error = db.lastError().text();
        return nullptr;
    }
    c->conn_ = *static_cast<PGconn* const*>(db.driver()->handle().data());
    if (!c->conn_) {
        *error = QStringLiteral("no native handle");
        return nullptr;
    }
    // The server's notices are no errors; they must not end up on the terminal.
    PQsetNoticeProcessor(c->conn_, [](void*, const char*) {}, nullptr);
    return c;
}

PostgresConnection::~PostgresConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

bool PostgresConnection::exec(const QString& sql, const std::vector<Value>& params, QString* error)
{
    return query(sql, params, [](const RowReader&) { return true; }, error);
}

bool PostgresConnection::query(const QString& sql, const std::vector<Value>& params,
                               const std::function<bool(const RowReader&)>& onRow, QString* error)
{
    QByteArray name = prepared_.value(sql);
    if (name.isEmpty()) {
        name = "s" + QByteArray::number(prepared_.size() + 1);
        PGresult* r = PQprepare(conn_, name.constData(), numberPlaceholders(sql).toUtf8().constData(),
                                int(params.size()), nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok)
            *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        if (!ok)
            return false;
        prepared_.insert(sql, name);
    }
    std::vector<QByteArray> texts(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        switch (v.kind()) {
        case Value::Kind::Null: break;
        case Value::Kind::Integer: texts[i] = QByteArray::number(v.toInteger()); break;
        case Value::Kind::Float: texts[i] = QByteArray::number(v.toFloat(), 'g', 17); break;
        case Value::Kind::Boolean: texts[i] = v.toBoolean() ? "t" : "f"; break;
        case Value::Kind::Text: texts[i] = v.toText().toUtf8(); break;
        case Value::Kind::DateTime: texts[i] = isodatetime::format(v.toLocalDateTime(), u' ').toLatin1(); break;
        case Value::Kind::Bytes:
            texts[i] = v.toBytes();
            formats[i] = 1;
            break;
        }
        values[i] = v.isNull() ? nullptr : texts[i].constData();
        lengths[i] = int(texts[i].size());
    }
    if (!PQsendQueryPrepared(conn_, name.constData(), int(params.size()), values.data(), lengths.data(),
                             formats.data(), 0)) {
        *error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        return false;
    }
    PQsetSingleRowMode(conn_);
    bool ok = true;
    bool wanted = true;
    while (PGresult* r = PQgetResult(conn_)) {
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
            for (int row = 0; wanted && row < PQntuples(r); ++row)
                wanted = onRow(PgRow(r, row));
        } else if (st != PGRES_COMMAND_OK) {
            if (ok)
                *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            ok = false;
        }
        PQclear(r);
    }
    return ok;
}

bool PostgresConnection::begin(QString* error)
{
    if (!exec(QStringLiteral("BEGIN"), {}, error))
        return false;
    inTransaction_ = true;
    return true;
}

bool PostgresConnection::commit(QString* error)
{
    inTransaction_ = false;
    return exec(QStringLiteral("COMMIT"), {}, error);
}

void PostgresConnection::rollback()
{
    QString ignored;
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE)
        exec(QStringLiteral("ROLLBACK"), {}, &ignored);
    inTransaction_ = false;
}


void PostgresConnection::applyRequestTimeout(int ms)
{
    QString ignored;
    exec(QStringLiteral("SET statement_timeout = ") + QString::number(qMax(ms, 0)), {}, &ignored);
}
