#include "data/engine/ChangeWatch.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"

#include <set>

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

void ChangeWatch::tick()
{
    follow();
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
