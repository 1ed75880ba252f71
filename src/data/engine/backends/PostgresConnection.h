#pragma once
#include "data/engine/ServerWait.h"
#include "data/engine/SqlConnection.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSocketNotifier>
#include <QStringList>
#include <memory>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

// One connection to the database server, through libpq. Every wait for the
// server, the link's own making included, ends within the time limit; a link
// that the server dropped is made anew before the next statement outside a
// transaction (never inside one, and a write is never sent twice). A COMMIT
// whose answer is lost is looked up on a new link before its transaction is
// reported either way.
class PostgresConnection : public SqlConnection {
public:
    struct Address {
        QString database, host, user, password;
        int port = 5432;
        QString tlsOptions; // from pgtls::ConnectOptions

    };
    ~PostgresConnection() override;
    static std::unique_ptr<PostgresConnection> open(const Address& a, int timeoutMs, QString* error);
    // The libpq connection string of open(): the host goes as it stands (an
    // IPv6 address without brackets).
    static QByteArray connectInfo(const Address& a);

    bool exec(const QString& sql, const std::vector<Value>& params, QString* error) override;
    bool query(const QString& sql, const std::vector<Value>& params,
               const std::function<bool(const RowReader&)>& onRow, QString* error) override;
    bool execWithNext(const QString& sql, const std::vector<Value>& params, QString* error) override;
    bool queryPlannedForValues(const QString& sql, const std::vector<Value>& params,
                               const std::function<bool(const RowReader&)>& onRow, QString* error) override;
    // Outside a transaction in one round trip; inside one (where statements
    // may wait to go with the next) one by one.
    bool queryTogether(const std::vector<Read>& reads, QString* error) override;
    bool sendsTogether() const override { return true; }

    // Runs once the link has been made anew (the locks the engine holds are taken again there).
    // reason: why the old link was given up.
    std::function<void(const QString& reason)> onReconnected;
    // The session ended now and a new one begun, outside a transaction: the
    // server lets go of everything the old one held. Should no new link be
    // made, the old one is closed all the same and the next statement says so.
    // A link already given up is left to the next statement.
    void renewLink();

    // Other sessions' commits arrive as notices on this channel, each naming the
    // table ("schema"."table") and then ':' ("\"s\".\"t\":"; notices of
    // older programs put a row key after it).
    static constexpr const char* kChangeChannel = "uttak_endring";
    bool listenForChanges(QString* error) override;
    bool pollChanges(QString*) override { return true; }
    bool hearsChanges() const override;

    // "?" placeholders as the server's "$1", "$2", ...
    static QString numberPlaceholders(const QString& sql);

protected:
    void applyRequestTimeout() override;
    bool beginOutermost(QString* error) override;
    bool commitOutermost(QString* error) override;
    void rollbackOutermost() override;
    bool databaseInTransaction() const override;

private:
    PostgresConnection() = default;
    // One call of the engine: its statements, the link made anew for it and
    // its retry share one time limit, and the program's wait for them is one.
    class Operation {
    public:
        explicit Operation(PostgresConnection& c);
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        PostgresConnection& c_;
        ServerWait wait_;
    };
    // kept: prepared once and its plan kept; else parsed and planned with its values.
    enum class Plan { Kept, ForValues };
    bool query(const QString& sql, const std::vector<Value>& params, const std::function<bool(const RowReader&)>& onRow,
               QString* error, Plan plan);
    bool run(const QString& sql, const std::vector<Value>& params,
             const std::function<bool(const RowReader&)>& onRow, QString* error, bool* delivered, Plan plan = Plan::Kept);
    bool runTogether(const std::vector<Read>& reads, QString* error, bool* delivered);
    bool sendPrepared(const QByteArray& name, const std::vector<Value>& params);
    bool sendUnprepared(const QString& sql, const std::vector<Value>& params);
    // Every result of one statement; rows go to onRow (if any) until it returns false.
    bool takeResults(const QDeadlineTimer& deadline, const std::function<bool(const RowReader&)>& onRow, bool* delivered,
                     bool* ok, QString* error);
    bool prepareNamed(const QString& sql, int paramCount, const QDeadlineTimer& deadline, QByteArray* name,
                      QString* error);
    bool awaitResult(const QDeadlineTimer& deadline, QString* error);
    // Every result of the statement sent last, each taken once it can be read without blocking.
    bool eachResult(const QDeadlineTimer& deadline, const std::function<void(PGresult*)>& take, QString* error);
    // The time left to the operation under way.
    QDeadlineTimer deadline() const { return until_; }
    // Until the socket is ready for the events or the time is up (0); no events: a pause.
    int waitFor(short events, const QDeadlineTimer& until);
    // libpq's steps of making the link (the first or, reset, anew), each
    // once the socket is ready, until the link stands or the time is up.
    bool makeLink(bool reset, QString* reason);
    // A statement from what the event loop ran while this link waits for another's answer.
    bool refuseDuringWait(QString* error);
    bool linkUsable();
    bool reconnect(QString* error);
    // A commit whose answer was lost (error: why), looked up on a new link by
    // the transaction's number: true when the server took it; else error says
    // that it did not, or that this could not be found out in time.
    bool lookUpCommit(qint64 xid, QString* error);
    bool setUpSession(QString* error);
    bool failed(PGresult* r, QString* error);
    bool lost(QString* error);
    // The pipeline's sync taken and the pipeline left; false (the link given up) otherwise.
    bool leavePipeline(QString* error);
    bool timedOut(QString* error);
    // The notices libpq has read (with any statement's answer, or when the
    // socket woke the event loop) are told once the event loop runs again, so
    // no handler ever runs inside a statement.
    void takeNotices();
    void watchSocket();
    void tellNotices();

    PGconn* conn_ = nullptr;
    int operations_ = 0;    // nested operations under way
    QDeadlineTimer until_;  // the outermost operation's end
    bool waiting_ = false;  // for the server's answer, the event loop may run
    QHash<QString, QByteArray> prepared_; // SQL -> statement name
    QByteArray lastCommand_;              // the command tag of the last statement
    bool sendAhead(const QString& sql, const std::vector<Value>& params, QString* error);
    struct Ahead {
        QByteArray name; // prepared
        std::vector<Value> params;
    };
    std::vector<Ahead> ahead_; // to go out with the next statement
    bool broken_ = false;                 // the link is gone or in an unknown state
    bool listening_ = false;
    std::unique_ptr<QSocketNotifier> socket_; // wakes the event loop for notices
    QStringList notices_;                     // read, not yet told
    bool telling_ = false;                    // a call to tellNotices is queued
};
