/*
 * Begins one database transaction for a set of tables and keeps snapshots of enlisted tables, so
 * that a rollback puts back both the database and the Table objects. If a check or the begin
 * fails, the object stays inactive with its error set, and commit() then returns false. Running
 * transactions on a connection form a stack through scoped_ and outer_, so an inner one must end
 * before its outer one.
 */
#include "data/engine/Transaction.h"

#include "data/engine/Table.h"

#include <algorithm>

Transaction::Transaction(std::initializer_list<Table*> tables)
{
    for (Table* t : tables) {
        if (!t || !t->isOpen()) {
            fail(QStringLiteral("Tabellen er ikke åpen"), SqlErrorKind::Other);
            return;
        }
        if (conn_ && t->conn_ != conn_) {
            fail(QStringLiteral("Tabellene ligger i hver sin databasefil og kan ikke endres samlet"),
                 SqlErrorKind::Other);
            return;
        }
        conn_ = t->conn_;
    }
    if (!conn_) {
        fail(QStringLiteral("Ingen tabell å endre"), SqlErrorKind::Other);
        return;
    }
    QString err;
    if (!conn_->begin(&err)) {
        fail(err, conn_->lastErrorKind());
        return;
    }
    outer_ = static_cast<Transaction*>(conn_->scoped_);
    conn_->scoped_ = this;
    active_ = true;
}

Transaction::~Transaction()
{
    if (active_)
        rollback();
}

bool Transaction::fail(const QString& error, SqlErrorKind kind)
{
    error_ = error;
    errorKind_ = kind;
    return false;
}

void Transaction::enlist(Table& table)
{
    if (!active_)
        return;
    const bool known = std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.table == &table; });
    if (!known)
        kept_.push_back({&table, std::make_unique<TableSnapshot>(table.snapshot())});
}

void Transaction::leave()
{
    active_ = false;
    conn_->scoped_ = outer_;
}

// An inner commit appends its snapshots after the outer one's own. If the outer kept state 1 of a
// table and the inner state 2, a later outer rollback restores 2, then 1.
bool Transaction::commit()
{
    if (!active_)
        return fail(error_.isEmpty() ? QStringLiteral("Transaksjonen er avsluttet") : error_, errorKind_);
    QString err;
    if (!conn_->commit(&err)) {
        // Reads the error kind before rollback() uses the connection again.
        fail(err, conn_->lastErrorKind());
        rollback();
        return false;
    }
    leave();
    // What an inner one changed is the outer one's to undo from now on.
    if (outer_)
        for (Kept& k : kept_)
            if (k.table)
                outer_->kept_.push_back(std::move(k));
    kept_.clear();
    return true;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    conn_->rollback();
    leave();
    restoreTables();
}

void Transaction::restoreTables()
{
    // Latest first, so a table enlisted twice ends as it stood first.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
        if (it->table)
            it->table->restore(std::move(*it->before));
    kept_.clear();
}
