#include "data/engine/ChangeWatch.h"

#include "data/engine/ServerWait.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <map>
#include <set>

namespace {

// When a link that went is next made anew, and the pause after a failure.
// One schedule a connection, however many windows watch it, so that an
// absent server costs one connect at a time.
struct Retry {
    QDeadlineTimer due;
    int pauseMs = ChangeWatch::kFirstPauseMs;
};

std::map<const SqlConnection*, Retry>& retries() // keys only compared
{
    static std::map<const SqlConnection*, Retry> r;
    return r;
}

} // namespace

ChangeWatch::ChangeWatch(QObject* parent) : QObject(parent)
{
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &ChangeWatch::tick);
}

void ChangeWatch::watch(Table& table)
{
    tables_.push_back({&table, nullptr, {}});
    follow();
    timer_.start();
}

void ChangeWatch::follow()
{
    for (Watched& w : tables_) {
        SqlConnection* now = w.table && w.table->isOpen() ? w.table->connection() : nullptr;
        // A subscription whose connection went (and another took its place) is empty.
        if (now == w.conn && (!now || (w.heard && *w.heard)))
            continue;
        w.heard.reset();
        w.conn = nullptr;
        QString err;
        // One that cannot listen now is asked again at the next tick.
        if (!now || !now->listenForChanges(&err))
            continue;
        w.conn = now;
        w.heard = now->onOthersCommit([this, t = w.table](const QString& name) {
            if (t && t->isOpen() && (name.isEmpty() || name.compare(t->sqlNameOf(t->def()->tableName), Qt::CaseInsensitive) == 0))
                emit changed(t);
        });
    }
}

void ChangeWatch::listenAgain()
{
    std::set<SqlConnection*> asked;
    for (const Watched& w : tables_) {
        if (!w.conn || !asked.insert(w.conn).second)
            continue;
        if (w.conn->hearsChanges()) {
            retries().erase(w.conn);
            continue;
        }
        Retry& r = retries().try_emplace(w.conn, Retry{QDeadlineTimer(kFirstPauseMs)}).first->second;
        // Inside a unit of work the link is not made anew: the unit fails, and then it is.
        if (!r.due.hasExpired() || w.conn->transactionDepth() > 0)
            continue;
        // Once it listens again it tells that anything may have changed meanwhile.
        QString err;
        if (w.conn->listenForChanges(&err)) {
            retries().erase(w.conn);
        } else {
            r.pauseMs = std::min(r.pauseMs * 2, kLongestPauseMs);
            r.due = QDeadlineTimer(r.pauseMs);
        }
    }
}

void ChangeWatch::tick()
{
    // A link that waits for the server's answer takes no other statement; the next tick asks again.
    if (ServerWait::busy())
        return;
    follow();
    listenAgain();
    if (!polling_)
        return;
    std::set<SqlConnection*> asked;
    for (const Watched& w : tables_) {
        // Never inside a unit of work that a window left open for a question.
        if (!w.conn || w.conn->transactionDepth() > 0 || !asked.insert(w.conn).second)
            continue;
        QString err;
        w.conn->pollChanges(&err); // a file that cannot be read now is asked again next time
    }
}
