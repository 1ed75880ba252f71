#pragma once
#include "data/engine/ChangeHandlers.h"
#include "data/engine/Value.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Table;
class Transaction;

// The tables that the open transaction of a connection changes: each is told
// before it writes, so that a rollback can put it back as it stood.
class TableChanges {
public:
    virtual ~TableChanges() = default;
    virtual void enlist(Table& table) = 0;
};

// One live connection to a database, driven through the database's own C API
// (the handle behind Qt SQL) so that the hot paths cost no more than plain SQL.
// Every statement takes "?" placeholders; values are always bound.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual int columnCount() const = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    // The column's text as the database holds it (UTF-8), valid until the next row.
    virtual const char* rawText(int column, qsizetype* size) const = 0;
    virtual QByteArray bytes(int column) const = 0;
    virtual bool boolean(int column) const = 0;
};

// How a stored column turns back into a value of its field's kind.
enum class ColumnKind { Integer, Float, Boolean, Text, DateTime, Bytes };

// What went wrong with the last statement, beside the database's own text.
// NotAllowed: the server's access rights refuse this user the statement.
// OutcomeUnknown: a commit whose answer was lost, and the server could not be
// asked in time whether it took it.
enum class SqlErrorKind { None, ConnectionLost, Busy, DiskFull, Constraint, TimedOut, NotAllowed, OutcomeUnknown, Other };

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // false with error set (and lastErrorKind) when the statement fails; rows
    // stop early when onRow returns false.
    virtual bool exec(const QString& sql, const std::vector<Value>& params, QString* error) = 0;
    virtual bool query(const QString& sql, const std::vector<Value>& params,
                       const std::function<bool(const RowReader&)>& onRow, QString* error) = 0;
    // A statement of the open transaction whose answer nothing waits for: a
    // server gets it with the next statement, in the same round trip, and an
    // error of it fails that one. Run at once outside a transaction.
    virtual bool execWithNext(const QString& sql, const std::vector<Value>& params, QString* error)
    {
        return exec(sql, params, error);
    }
    // A query whose best plan depends on its values (a count that stops
    // early): a server plans it anew with them each time, where a plan kept
    // for any value may read a whole table for a value most rows hold.
    virtual bool queryPlannedForValues(const QString& sql, const std::vector<Value>& params,
                                       const std::function<bool(const RowReader&)>& onRow, QString* error)
    {
        return query(sql, params, onRow, error);
    }
    // Reads that go together (a view's rows, its count, its totals): a server
    // gets them in one round trip. Each statement's rows go to its own onRow;
    // false with error set as soon as one fails (the rest are not read).
    struct Read {
        QString sql;
        std::vector<Value> params;
        std::function<bool(const RowReader&)> onRow;
        bool plannedForValues = false;
    };
    virtual bool queryTogether(const std::vector<Read>& reads, QString* error);
    // Whether queryTogether saves round trips: else asking for a read that
    // may not be wanted only costs its time.
    virtual bool sendsTogether() const { return false; }

    // Transactions nest: the outermost one is a real transaction, an inner one
    // a savepoint, so a unit that brackets its own work may run inside another's.
    bool begin(QString* error);
    bool commit(QString* error);
    void rollback();
    int transactionDepth() const { return depth_; }
    // The innermost scoped transaction open on this connection, if any.
    TableChanges* transaction() const { return scoped_; }

    SqlErrorKind lastErrorKind() const { return errorKind_; }

    // Reads one column of a row as a value of the given kind.
    static Value read(const RowReader& row, int column, ColumnKind kind);

    bool queryValue(const QString& sql, const std::vector<Value>& params, Value* out, QString* error);

    // How long a request may wait for the database (locks, a busy file, a
    // server that does not answer); 0: the connection's default. Changed only
    // when it differs.
    void setRequestTimeout(int ms)
    {
        if (ms != requestTimeout_) {
            requestTimeout_ = ms;
            applyRequestTimeout();
        }
    }
    // The wait of a request that names none (the engine's setting).
    void setDefaultTimeout(int ms)
    {
        defaultTimeout_ = ms > 0 ? ms : kFallbackTimeoutMs;
        applyRequestTimeout();
    }
    int effectiveTimeout() const { return requestTimeout_ > 0 ? requestTimeout_ : defaultTimeout_; }
    static constexpr int kFallbackTimeoutMs = 30000;

    // Tables this connection has made or found, for those that nothing else
    // drops: opening another table asks the database nothing about them.
    bool tableEnsured(const QString& sqlName) const { return ensured_.count(sqlName) > 0; }
    void noteTableEnsured(const QString& sqlName) { ensured_.insert(sqlName); }

    // What this connection has found of the schema where a table opens (the
    // table with its indexes, what the program adds beside it), so that
    // opening it again asks nothing. Forgotten by checkSchema when the
    // database tells that its schema changed (another user's or our own
    // change), and by forgetSchema when a read of a table opened on it fails.
    bool schemaKnown(const QString& what) const { return known_.count(what) > 0; }
    void noteSchemaKnown(const QString& what) { known_.insert(what); }
    void forgetSchema()
    {
        known_.clear();
        stamps_.clear();
    }
    // Where the database cannot tell of a change by itself: a table's stamp
    // (Backend::schemaStampSql) as this connection last read it; empty: none.
    QString schemaStamp(const QString& table) const
    {
        const auto it = stamps_.find(table);
        return it == stamps_.end() ? QString() : it->second;
    }
    void noteSchemaStamp(const QString& table, const QString& stamp) { stamps_[table] = stamp; }
    bool checkSchema(QString* error);

    // Other connections' commits: the handler hears of them once this
    // connection listens. The server tells by itself (a link made anew listens
    // again); the embedded engine is asked by pollChanges.
    ChangeHandlers::Subscription onOthersCommit(ChangeHandlers::Handler h) { return changeHandlers_.add(std::move(h)); }
    virtual bool listenForChanges(QString* error) = 0;
    // Whether another connection committed since the last ask; true at once
    // where the database tells by itself.
    virtual bool pollChanges(QString* error) = 0;
    // False once the link that listened is lost (a server restarted): nothing
    // is heard until listenForChanges has made it anew.
    virtual bool hearsChanges() const { return true; }

protected:
    void tellChange(const QString& table) { changeHandlers_.tell(table); }
    // The database's count of its schema changes, where it keeps one that is
    // cheap to ask (nullopt, error empty: it keeps none; error set: unreadable).
    virtual std::optional<qint64> schemaVersion(QString* error)
    {
        Q_UNUSED(error);
        return std::nullopt;
    }

    // Makes the database wait at most effectiveTimeout().
    virtual void applyRequestTimeout() = 0;
    // The outermost transaction's own statements.
    virtual bool beginOutermost(QString* error) = 0;
    virtual bool commitOutermost(QString* error) = 0;
    virtual void rollbackOutermost() = 0;
    // Whether the database still holds a transaction open (it may have ended
    // one by itself after an error).
    virtual bool databaseInTransaction() const = 0;

    void setErrorKind(SqlErrorKind k) { errorKind_ = k; }
    // The transaction is gone on the database's side (a lost connection).
    void forgetTransaction() { depth_ = 0; }

private:
    friend class Transaction;
    int requestTimeout_ = 0;
    int defaultTimeout_ = kFallbackTimeoutMs;
    int depth_ = 0;
    SqlErrorKind errorKind_ = SqlErrorKind::None;
    TableChanges* scoped_ = nullptr; // only ever a Transaction
    std::set<QString> ensured_;
    std::set<QString> known_;
    std::map<QString, QString> stamps_;
    std::optional<qint64> schemaVersion_; // when known_ was last checked
    ChangeHandlers changeHandlers_;
};
