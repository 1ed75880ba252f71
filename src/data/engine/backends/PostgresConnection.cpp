#include "data/engine/backends/PostgresConnection.h"

#include "data/engine/IsoDateTime.h"
#include "data/engine/backends/Libpq.h"
#include "data/engine/backends/PgText.h"
#include "data/engine/backends/PostgresTls.h"

#include <charconv>

#include <poll.h>
#include <utility>

namespace {

// Every call comes after open() has loaded the library.
const Libpq& pq()
{
    return *LoadLibpq(nullptr);
}

// The server's own statement limit is this much shorter than the client's
// (at most a fifth of it), so that a slow statement is ended by the server
// with its own words first and the link stays.
constexpr int kGraceMs = 2000;
// A server that restarts takes links again after a moment: the pauses between tries.
constexpr int kReconnectPausesMs[] = {250, 1000};

int serverLimitMs(int timeoutMs)
{
    return timeoutMs - std::min(kGraceMs, timeoutMs / 5);
}

// A value of a libpq connection string, quoted.
QByteArray quotedValue(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return '\'' + v.toUtf8() + '\'';
}

QString oneLine(const char* text)
{
    return QString::fromUtf8(text).simplified();
}

bool lostSqlState(const QByteArray& state)
{
    return state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03";
}

SqlErrorKind kindOf(const QByteArray& state)
{
    if (state == "57014")
        return SqlErrorKind::TimedOut;
    if (state == "40P01" || state == "40001" || state == "55P03")
        return SqlErrorKind::Busy;
    if (state.startsWith("23"))
        return SqlErrorKind::Constraint;
    if (state == "53100")
        return SqlErrorKind::DiskFull;
    if (state == "42501")
        return SqlErrorKind::NotAllowed;
    return SqlErrorKind::Other;
}

class PgRow : public RowReader {
public:
    PgRow(PGresult* r, int row) : r_(r), row_(row) {}
    int columnCount() const override { return pq().nfields(r_); }
    bool isNull(int c) const override { return pq().getisnull(r_, row_, c); }
    qint64 integer(int c) const override { return std::strtoll(pq().getvalue(r_, row_, c), nullptr, 10); }
    // The server writes numbers with "."; the C library would read them in the user's locale.
    double real(int c) const override
    {
        const char* p = pq().getvalue(r_, row_, c);
        double d = 0;
        std::from_chars(p, p + pq().getlength(r_, row_, c), d);
        return d;
    }
    QString text(int c) const override { return QString::fromUtf8(pq().getvalue(r_, row_, c), pq().getlength(r_, row_, c)); }
    const char* rawText(int c, qsizetype* size) const override
    {
        *size = pq().getlength(r_, row_, c);
        return pq().getvalue(r_, row_, c);
    }
    bool boolean(int c) const override { return pq().getvalue(r_, row_, c)[0] == 't'; }
    QByteArray bytes(int c) const override
    {
        size_t n = 0;
        unsigned char* raw = pq().unescapeBytea(reinterpret_cast<const unsigned char*>(pq().getvalue(r_, row_, c)), &n);
        QByteArray out(reinterpret_cast<const char*>(raw), qsizetype(n));
        pq().freemem(raw);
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

QByteArray PostgresConnection::connectInfo(const Address& a)
{
    // Keepalives find a server that vanished without a word (a cable, a crash
    // of its machine). The TLS options come with ";" between them.
    QString tls = a.tlsOptions;
    return "host=" + quotedValue(a.host) + " port=" + QByteArray::number(a.port) + " dbname=" + quotedValue(a.database)
           + " user=" + quotedValue(a.user) + " password=" + quotedValue(a.password)
           + " application_name=uttak keepalives=1 keepalives_idle=10 keepalives_interval=5"
             " keepalives_count=3 "
           + tls.replace(QLatin1Char(';'), QLatin1Char(' ')).toUtf8();
}

std::unique_ptr<PostgresConnection> PostgresConnection::open(const Address& a, int timeoutMs, QString* error)
{
    QString missing;
    if (!LoadLibpq(&missing)) {
        *error = QStringLiteral("Kan ikke koble til databaseserveren: ") + missing;
        return nullptr;
    }
    std::unique_ptr<PostgresConnection> c(new PostgresConnection);
    c->setDefaultTimeout(timeoutMs); // sent with the session below
    const Operation op(*c);
    c->conn_ = pq().connectStart(connectInfo(a).constData());
    QString reason;
    if (!c->conn_ || !c->makeLink(false, &reason)) {
        // libpq's and the server's own words after ours; a wait that ran out
        // is said in ours alone.
        *error = reason.isEmpty() ? pgtls::RefusedMessage(c->conn_ ? oneLine(pq().errorMessage(c->conn_)) : QString())
                                  : QStringLiteral("Kan ikke koble til databaseserveren: ") + reason;
        return nullptr;
    }
    // The server's notices are no errors; they must not end up on the terminal.
    pq().setNoticeProcessor(c->conn_, [](void*, const char*) {}, nullptr);
    if (!c->setUpSession(error))
        return nullptr;
    return c;
}

PostgresConnection::~PostgresConnection()
{
    socket_.reset(); // before its socket closes
    if (conn_)
        pq().finish(conn_);
}

PostgresConnection::Operation::Operation(PostgresConnection& c) : c_(c)
{
    if (c_.operations_++ == 0)
        c_.until_ = QDeadlineTimer(c_.effectiveTimeout());
}

PostgresConnection::Operation::~Operation()
{
    --c_.operations_;
}

int PostgresConnection::waitFor(short events, const QDeadlineTimer& until)
{
    // The socket's notices are read by the statement itself meanwhile.
    waiting_ = true;
    const int n = ServerWait().poll(events ? pq().socket(conn_) : -1, events, until);
    waiting_ = false;
    return n;
}

bool PostgresConnection::makeLink(bool reset, QString* reason)
{
    if (reset ? pq().resetStart(conn_) != 1 : pq().status(conn_) == CONNECTION_BAD)
        return false;
    // Before the first step libpq waits to write.
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    for (;;) {
        if (step == PGRES_POLLING_OK)
            return true;
        if (step == PGRES_POLLING_FAILED)
            return false;
        const int n = waitFor(step == PGRES_POLLING_READING ? POLLIN : POLLOUT, until_);
        if (n == 0) {
            *reason = QStringLiteral("svarte ikke innen %1 sekunder").arg((effectiveTimeout() + 999) / 1000);
            return false;
        }
        if (n < 0)
            return false;
        step = reset ? pq().resetPoll(conn_) : pq().connectPoll(conn_);
    }
}

bool PostgresConnection::refuseDuringWait(QString* error)
{
    setErrorKind(SqlErrorKind::Other);
    *error = QStringLiteral("Databaseserveren er opptatt med en annen forespørsel");
    return false;
}

// What a session needs whether it is the first or made anew.
bool PostgresConnection::setUpSession(QString* error)
{
    bool delivered = false;
    const auto none = [](const RowReader&) { return true; };
    if (!run(QStringLiteral("SET client_encoding TO 'UTF8'"), {}, none, error, &delivered)
        || !run(QStringLiteral("SET datestyle TO 'ISO'"), {}, none, error, &delivered)
        || !run(QStringLiteral("SET statement_timeout = ") + QString::number(serverLimitMs(effectiveTimeout())), {}, none,
                error, &delivered))
        return false;
    if (!listening_)
        return true;
    // A new link hears nothing until it listens again; its socket is another.
    if (!run(QStringLiteral("LISTEN ") + QLatin1String(kChangeChannel), {}, none, error, &delivered))
        return false;
    // What others committed while the link was down was never heard: anything may have changed.
    notices_ << QString();
    watchSocket();
    return true;
}

bool PostgresConnection::lost(QString* error)
{
    broken_ = true;
    ahead_.clear();
    setErrorKind(SqlErrorKind::ConnectionLost);
    QString reason = oneLine(pq().errorMessage(conn_));
    if (reason.isEmpty())
        reason = QStringLiteral("forbindelsen er brutt");
    *error = QStringLiteral("Mistet forbindelsen til databaseserveren: ") + reason;
    return false;
}

bool PostgresConnection::timedOut(QString* error)
{
    // The statement may still run on the server (which ends it by its own
    // limit); its answer would arrive on a link that has moved on, so the link
    // is given up and made anew later. No cancel request: it waits without
    // limit for a server that does not answer.
    broken_ = true;
    setErrorKind(SqlErrorKind::TimedOut);
    *error = QStringLiteral("Databaseserveren svarte ikke innen %1 sekunder").arg((effectiveTimeout() + 999) / 1000);
    return false;
}

// The server's error: its text on one line and its kind.
bool PostgresConnection::failed(PGresult* r, QString* error)
{
    const char* state = r ? pq().resultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    if (pq().status(conn_) != CONNECTION_OK || lostSqlState(code)) {
        const QString reason = r ? oneLine(pq().resultErrorMessage(r)) : QString();
        lost(error);
        if (!reason.isEmpty())
            *error = QStringLiteral("Mistet forbindelsen til databaseserveren: ") + reason;
        return false;
    }
    setErrorKind(kindOf(code));
    *error = r ? oneLine(pq().resultErrorMessage(r)) : oneLine(pq().errorMessage(conn_));
    return false;
}

// Until a whole result can be taken without blocking.
bool PostgresConnection::awaitResult(const QDeadlineTimer& until, QString* error)
{
    while (pq().isBusy(conn_)) {
        if (pq().socket(conn_) < 0)
            return lost(error);
        const int n = waitFor(POLLIN, until);
        if (n == 0)
            return timedOut(error);
        if (n < 0 || !pq().consumeInput(conn_))
            return lost(error);
    }
    return true;
}

bool PostgresConnection::eachResult(const QDeadlineTimer& until, const std::function<void(PGresult*)>& take,
                                    QString* error)
{
    for (;;) {
        if (!awaitResult(until, error))
            return false;
        PGresult* r = pq().getResult(conn_);
        if (!r)
            return true;
        take(r);
        pq().clear(r);
    }
}

bool PostgresConnection::prepareNamed(const QString& sql, int paramCount, const QDeadlineTimer& until, QByteArray* name,
                                      QString* error)
{
    *name = prepared_.value(sql);
    if (!name->isEmpty())
        return true;
    const QByteArray fresh = "s" + QByteArray::number(prepared_.size() + 1);
    if (!pq().sendPrepare(conn_, fresh.constData(), numberPlaceholders(sql).toUtf8().constData(), paramCount, nullptr))
        return failed(nullptr, error);
    bool ok = true;
    if (!eachResult(until, [&](PGresult* r) {
            if (ok && pq().resultStatus(r) != PGRES_COMMAND_OK)
                ok = failed(r, error);
        }, error))
        return false;
    if (!ok)
        return false;
    prepared_.insert(sql, fresh);
    *name = fresh;
    return true;
}

namespace {

// Parameters as libpq takes them: text, bytes in binary.
struct BoundParams {
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;

    explicit BoundParams(const std::vector<Value>& params)
        : texts(params.size()), values(params.size()), lengths(params.size()), formats(params.size())
    {
        for (size_t i = 0; i < params.size(); ++i) {
            const Value& v = params[i];
            switch (v.kind()) {
            case Value::Kind::Null: break;
            case Value::Kind::Integer:
            case Value::Kind::Float: {
                const pgtext::Number n = pgtext::number(v);
                texts[i] = QByteArray(n.text, n.size);
                break;
            }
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
    }
};

} // namespace

bool PostgresConnection::sendPrepared(const QByteArray& name, const std::vector<Value>& params)
{
    const BoundParams b(params);
    return pq().sendQueryPrepared(conn_, name.constData(), int(params.size()), b.values.data(), b.lengths.data(),
                               b.formats.data(), 0)
           == 1;
}

// The unnamed statement: the server plans it for the values it is bound to.
bool PostgresConnection::sendUnprepared(const QString& sql, const std::vector<Value>& params)
{
    const BoundParams b(params);
    return pq().sendQueryParams(conn_, numberPlaceholders(sql).toUtf8().constData(), int(params.size()), nullptr,
                             b.values.data(), b.lengths.data(), b.formats.data(), 0)
           == 1;
}

bool PostgresConnection::takeResults(const QDeadlineTimer& until, const std::function<bool(const RowReader&)>& onRow,
                                     bool* delivered, bool* ok, QString* error)
{
    bool wanted = true;
    return eachResult(until, [&](PGresult* r) {
        const ExecStatusType st = pq().resultStatus(r);
        if (st == PGRES_SINGLE_TUPLE || st == PGRES_TUPLES_OK) {
            for (int row = 0; wanted && row < pq().ntuples(r); ++row) {
                *delivered = true;
                wanted = !onRow || onRow(PgRow(r, row));
            }
        } else if (st == PGRES_COMMAND_OK) {
            lastCommand_ = pq().cmdStatus(r);
        } else if (*ok) {
            *ok = failed(r, error); // the first error is the one to tell; the statements after it were skipped
        }
    }, error);
}

bool PostgresConnection::run(const QString& sql, const std::vector<Value>& params,
                             const std::function<bool(const RowReader&)>& onRow, QString* error, bool* delivered, Plan plan)
{
    if (waiting_)
        return refuseDuringWait(error);
    const Operation op(*this);
    setErrorKind(SqlErrorKind::None);
    const std::vector<Ahead> ahead = std::exchange(ahead_, {});
    if (broken_)
        return lost(error);
    const QDeadlineTimer until = deadline();
    QByteArray name;
    if (plan == Plan::Kept && !prepareNamed(sql, int(params.size()), until, &name, error)) {
        // What was sent ahead still happens: the transaction its BEGIN opens
        // stands, and whatever comes next runs inside it. If it cannot, the
        // link is given up, so that nothing runs outside the transaction.
        const SqlErrorKind kind = lastErrorKind();
        QString unused;
        bool none = false, done = true;
        for (size_t i = 0; done && i < ahead.size(); ++i)
            done = sendPrepared(ahead[i].name, ahead[i].params) && takeResults(until, nullptr, &none, &done, &unused);
        if (done)
            setErrorKind(kind);
        else if (!broken_)
            lost(&unused);
        return false;
    }
    bool ok = true;
    const auto send = [&] { return plan == Plan::Kept ? sendPrepared(name, params) : sendUnprepared(sql, params); };
    if (ahead.empty()) {
        if (!send())
            return failed(nullptr, error);
        pq().setSingleRowMode(conn_);
        if (!takeResults(until, onRow, delivered, &ok, error))
            return false;
        takeNotices();
        return ok;
    }
    // The statements sent ahead go out with this one: one round trip for all.
    // Any failure halfway leaves the link in a state no later statement can
    // trust, so it is given up (the transaction is lost with it either way).
    bool sent = pq().enterPipelineMode(conn_) == 1;
    for (size_t i = 0; sent && i < ahead.size(); ++i)
        sent = sendPrepared(ahead[i].name, ahead[i].params);
    if (!sent || !send() || pq().pipelineSync(conn_) != 1)
        return lost(error);
    bool unused = false;
    for (size_t i = 0; i < ahead.size(); ++i)
        if (!takeResults(until, nullptr, &unused, &ok, error))
            return false;
    pq().setSingleRowMode(conn_);
    if (!takeResults(until, onRow, delivered, &ok, error) || !awaitResult(until, error))
        return false;
    return leavePipeline(error) && ok;
}

bool PostgresConnection::execWithNext(const QString& sql, const std::vector<Value>& params, QString* error)
{
    if (transactionDepth() == 0)
        return exec(sql, params, error);
    return sendAhead(sql, params, error);
}

// Made known to the server now (a statement it cannot take fails here), sent
// with the next statement.
bool PostgresConnection::sendAhead(const QString& sql, const std::vector<Value>& params, QString* error)
{
    if (waiting_)
        return refuseDuringWait(error);
    const Operation op(*this);
    setErrorKind(SqlErrorKind::None);
    if (broken_)
        return lost(error);
    QByteArray name;
    if (!prepareNamed(sql, int(params.size()), deadline(), &name, error))
        return false;
    ahead_.push_back({name, params});
    return true;
}

// A server that went away since the last statement has said so on the socket.
bool PostgresConnection::linkUsable()
{
    return !broken_ && pq().status(conn_) == CONNECTION_OK && pq().consumeInput(conn_) && pq().status(conn_) == CONNECTION_OK;
}

bool PostgresConnection::reconnect(QString* error)
{
    if (waiting_)
        return refuseDuringWait(error);
    const Operation op(*this);
    QString why;
    lost(&why);
    // The old socket closes with the first try; the new link is watched once it listens.
    socket_.reset();
    telling_ = false;
    QString reason;
    for (int attempt = 0;; ++attempt) {
        if (makeLink(true, &reason)) {
            broken_ = false;
            prepared_.clear();
            if (!setUpSession(error))
                return false;
            if (onReconnected)
                onReconnected(why);
            return true;
        }
        // A pause that would outlast the operation's time is not taken.
        if (attempt == int(std::size(kReconnectPausesMs)) || !reason.isEmpty()
            || until_.remainingTime() <= kReconnectPausesMs[attempt])
            break;
        waitFor(0, QDeadlineTimer(kReconnectPausesMs[attempt]));
    }
    lost(error);
    if (!reason.isEmpty())
        *error = QStringLiteral("Mistet forbindelsen til databaseserveren: ") + reason;
    return false;
}

void PostgresConnection::renewLink()
{
    // A link already given up is made anew by the next statement: no wait
    // for a server that may be gone (a program closing its tables would hang).
    if (!linkUsable())
        return;
    // A failure leaves the link given up, for the next statement to make anew.
    QString error;
    reconnect(&error);
}

bool PostgresConnection::listenForChanges(QString* error)
{
    if (listening_ && !broken_)
        return true;
    // On a link given up the statement makes it anew first, which listens again by itself.
    if (!exec(QStringLiteral("LISTEN ") + QLatin1String(kChangeChannel), {}, error))
        return false;
    if (!listening_) {
        listening_ = true;
        watchSocket();
    }
    return true;
}

bool PostgresConnection::hearsChanges() const
{
    return !broken_ && pq().status(conn_) == CONNECTION_OK;
}

void PostgresConnection::watchSocket()
{
    socket_.reset(); // a call queued on the old one goes with it
    telling_ = false;
    const int fd = pq().socket(conn_);
    if (fd < 0)
        return;
    socket_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(socket_.get(), &QSocketNotifier::activated, socket_.get(), [this] {
        // A statement waiting for its answer reads the socket itself.
        if (waiting_)
            return;
        if (!pq().consumeInput(conn_)) {
            // The link is gone: the next statement makes it anew, and listens again.
            broken_ = true;
            socket_->setEnabled(false);
            return;
        }
        takeNotices();
    });
    takeNotices();
}

void PostgresConnection::takeNotices()
{
    if (!listening_)
        return;
    const int self = pq().backendPID(conn_);
    while (PGnotify* n = pq().notifies(conn_)) {
        // Our own commits are known already.
        if (n->be_pid != self) {
            const QString payload = QString::fromUtf8(n->extra);
            notices_ << payload.left(payload.lastIndexOf(QLatin1Char(':')));
        }
        pq().freemem(n);
    }
    if (notices_.isEmpty() || telling_ || !socket_)
        return;
    telling_ = true;
    ServerWait::whenFree(socket_.get(), [this] { tellNotices(); });
}

void PostgresConnection::tellNotices()
{
    telling_ = false;
    QStringList tables = notices_;
    notices_.clear();
    tables.removeDuplicates();
    for (const QString& t : std::as_const(tables))
        tellChange(t);
}

bool PostgresConnection::exec(const QString& sql, const std::vector<Value>& params, QString* error)
{
    return query(sql, params, [](const RowReader&) { return true; }, error);
}

bool PostgresConnection::query(const QString& sql, const std::vector<Value>& params,
                               const std::function<bool(const RowReader&)>& onRow, QString* error)
{
    return query(sql, params, onRow, error, Plan::Kept);
}

bool PostgresConnection::queryPlannedForValues(const QString& sql, const std::vector<Value>& params,
                                               const std::function<bool(const RowReader&)>& onRow, QString* error)
{
    return query(sql, params, onRow, error, Plan::ForValues);
}

bool PostgresConnection::query(const QString& sql, const std::vector<Value>& params,
                               const std::function<bool(const RowReader&)>& onRow, QString* error, Plan plan)
{
    if (waiting_)
        return refuseDuringWait(error);
    const Operation op(*this);
    // Inside a transaction a lost link fails the transaction; outside one, the
    // next statement finds a link first.
    const bool outside = transactionDepth() == 0;
    if (outside && !linkUsable() && !reconnect(error))
        return false;
    bool delivered = false;
    if (run(sql, params, onRow, error, &delivered, plan))
        return true;
    // A read that lost the link before it gave a row is asked once more on a
    // new link; a write is never sent twice.
    const bool read = sql.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive);
    if (outside && read && !delivered && lastErrorKind() == SqlErrorKind::ConnectionLost) {
        QString again;
        if (reconnect(&again))
            return run(sql, params, onRow, error, &delivered, plan);
    }
    return false;
}

bool PostgresConnection::queryTogether(const std::vector<Read>& reads, QString* error)
{
    if (transactionDepth() > 0 || reads.size() < 2)
        return SqlConnection::queryTogether(reads, error);
    if (waiting_)
        return refuseDuringWait(error);
    const Operation op(*this);
    if (!linkUsable() && !reconnect(error))
        return false;
    bool delivered = false;
    if (runTogether(reads, error, &delivered))
        return true;
    // As a single read: asked once more on a new link if the old one went
    // before any row came.
    if (!delivered && lastErrorKind() == SqlErrorKind::ConnectionLost) {
        QString again;
        if (reconnect(&again))
            return runTogether(reads, error, &delivered);
    }
    return false;
}

bool PostgresConnection::runTogether(const std::vector<Read>& reads, QString* error, bool* delivered)
{
    setErrorKind(SqlErrorKind::None);
    if (broken_)
        return lost(error);
    const QDeadlineTimer until = deadline();
    // Each kept statement is made known to the server once per link (a round
    // trip of its own the first time only).
    std::vector<QByteArray> names(reads.size());
    for (size_t i = 0; i < reads.size(); ++i)
        if (!reads[i].plannedForValues && !prepareNamed(reads[i].sql, int(reads[i].params.size()), until, &names[i], error))
            return false;
    // A failure halfway leaves the link in a state no later statement can trust.
    bool sent = pq().enterPipelineMode(conn_) == 1;
    for (size_t i = 0; sent && i < reads.size(); ++i)
        sent = reads[i].plannedForValues ? sendUnprepared(reads[i].sql, reads[i].params)
                                         : sendPrepared(names[i], reads[i].params);
    if (!sent || pq().pipelineSync(conn_) != 1)
        return lost(error);
    bool ok = true;
    for (const Read& r : reads)
        if (!takeResults(until, ok ? r.onRow : nullptr, delivered, &ok, error))
            return false;
    if (!awaitResult(until, error))
        return false;
    return leavePipeline(error) && ok;
}

bool PostgresConnection::leavePipeline(QString* error)
{
    PGresult* sync = pq().getResult(conn_);
    const bool synced = sync && pq().resultStatus(sync) == PGRES_PIPELINE_SYNC;
    pq().clear(sync);
    if (!synced || pq().exitPipelineMode(conn_) != 1)
        return lost(error);
    takeNotices();
    return true;
}

bool PostgresConnection::beginOutermost(QString* error)
{
    // The BEGIN goes out with the transaction's first statement; the link is
    // made anew here if it must be, as for any statement outside a transaction.
    if (waiting_)
        return refuseDuringWait(error);
    const Operation op(*this);
    setErrorKind(SqlErrorKind::None);
    if (!linkUsable() && !reconnect(error))
        return false;
    return sendAhead(QStringLiteral("BEGIN"), {}, error);
}

bool PostgresConnection::commitOutermost(QString* error)
{
    // The transaction's number lets a commit whose answer was lost be looked
    // up afterwards instead of guessed.
    Value xid;
    if (!queryValue(QStringLiteral("SELECT txid_current_if_assigned()"), {}, &xid, error))
        return false;
    bool delivered = false;
    if (run(QStringLiteral("COMMIT"), {}, [](const RowReader&) { return true; }, error, &delivered)) {
        if (lastCommand_ == "COMMIT")
            return true;
        // The server rolls back a transaction in which a statement failed.
        setErrorKind(SqlErrorKind::Other);
        *error = QStringLiteral("Databaseserveren avbrøt transaksjonen");
        return false;
    }
    // An answer that came is the server's word; one lost with the link or
    // not waited for any longer leaves the commit to be looked up. A
    // transaction that wrote nothing has nothing to look up.
    if (!broken_ || xid.isNull())
        return false;
    return lookUpCommit(xid.toInteger(), error);
}

// Until the limit, on a new link: the transaction is still open while its
// server process has not yet read the end of the old link (or is held up).
// The lookup is an operation of its own: a COMMIT that ran out of time has
// none left, and its outcome must be told truly rather than guessed.
bool PostgresConnection::lookUpCommit(qint64 xid, QString* error)
{
    const SqlErrorKind kind = lastErrorKind();
    const QString why = *error;
    const Operation op(*this);
    QString status, again;
    if (reconnect(&again)) {
        const auto take = [&](const RowReader& r) {
            status = r.text(0);
            return false;
        };
        bool delivered = false;
        while (run(QStringLiteral("SELECT txid_status(?::bigint)"), {Value::integer(xid)}, take, &again, &delivered)
               && status == QLatin1String("in progress") && !until_.hasExpired())
            waitFor(0, QDeadlineTimer(std::min<qint64>(until_.remainingTime(), 50)));
    }
    if (status == QLatin1String("committed")) {
        setErrorKind(SqlErrorKind::None);
        return true;
    }
    if (status == QLatin1String("aborted")) {
        setErrorKind(kind);
        *error = why + QStringLiteral("; databaseserveren bekrefter at endringen ikke ble lagret");
        return false;
    }
    setErrorKind(SqlErrorKind::OutcomeUnknown);
    *error = why + QStringLiteral("; uvisst om endringen ble lagret");
    return false;
}

void PostgresConnection::rollbackOutermost()
{
    if (broken_)
        return; // the server rolled it back when the link went
    ahead_.clear(); // a BEGIN not yet sent has nothing to roll back
    QString ignored;
    bool delivered = false;
    if (pq().transactionStatus(conn_) != PQTRANS_IDLE)
        run(QStringLiteral("ROLLBACK"), {}, [](const RowReader&) { return true; }, &ignored, &delivered);
}

bool PostgresConnection::databaseInTransaction() const
{
    if (broken_)
        return transactionDepth() > 0;
    return !ahead_.empty() || pq().transactionStatus(conn_) != PQTRANS_IDLE;
}

void PostgresConnection::applyRequestTimeout()
{
    if (!conn_ || broken_)
        return; // set with the session
    QString ignored;
    bool delivered = false;
    run(QStringLiteral("SET statement_timeout = ") + QString::number(serverLimitMs(effectiveTimeout())), {},
        [](const RowReader&) { return true; }, &ignored, &delivered);
}
