/*
 * Carries a stock change from a table of lines to an item table that may lie in another database
 * file. owe notes the change in a journal beside the lines, receipt marks its token beside the
 * items, and settle removes the note afterwards. recover goes through the notes still there and
 * makes each change that has no receipt; withdraw drops a line together with its note. owe and
 * receipt begin no transaction of their own, so the caller decides what commits with them.
 */
#include "data/Lagerjournal.h"

#include "data/StockCause.h"
#include "data/tabell/Tableuni.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"

#include <vector>

namespace lagerjournal {
namespace {

const QString kJournal = QStringLiteral("_lagerjournal");
const QString kReceipts = QStringLiteral("_lagerkvittering");

bool ensure(SqlConnection& c, const QString& sql, QString* error)
{
    return c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + sql, {}, error);
}

bool ensureJournal(Table& lines, QString* error)
{
    return ensure(*lines.connection(),
                  lines.sqlNameOf(kJournal)
                      + QStringLiteral(" (token TEXT PRIMARY KEY, register TEXT NOT NULL, tabell TEXT NOT NULL,"
                                       " nokkel BIGINT NOT NULL, endring DOUBLE PRECISION NOT NULL, dato TEXT)"),
                  error);
}

bool ensureReceipts(SqlConnection& c, const QString& sqlName, QString* error)
{
    return ensure(c, sqlName + QStringLiteral(" (token TEXT PRIMARY KEY, dato TEXT NOT NULL)"), error);
}

// Inside the item file's transaction: a receipt there, or a new one.
Receipt takeReceipt(SqlConnection& c, const QString& sqlName, const QString& token, QString* error)
{
    bool known = false;
    if (!ensureReceipts(c, sqlName, error)
        || !c.query(QStringLiteral("SELECT 1 FROM ") + sqlName + QStringLiteral(" WHERE token = ?"), {Value::text(token)},
                    [&](const RowReader&) { known = true; return false; }, error))
        return Receipt::Failed;
    if (known)
        return Receipt::Known;
    return c.exec(QStringLiteral("INSERT INTO ") + sqlName + QStringLiteral(" VALUES (?, ?)"),
                  {Value::text(token), Value::dateTime(QDateTime::currentDateTime())}, error)
               ? Receipt::New
               : Receipt::Failed;
}

// One journal row in memory: alias, table and row key of the item, the amount to add to its stock
// (negative takes out) and the value for SistUt.
struct Owed {
    QString token, alias, table;
    qint64 key = 0;
    double delta = 0;
    Value stamp;
};

} // namespace

// Needs items to stand on a row and error to be non-null. The item is noted by its bookmark key,
// not its item number. The token is the primary key, so noting the same one twice fails.
bool owe(Table& lines, const QString& token, const Table& items, double delta, const Value& stamp, QString* error)
{
    const Table::Bookmark item = items.bookmark();
    if (!item.valid()) {
        *error = QStringLiteral("Ingen vare å trekke fra lageret");
        return false;
    }
    return ensureJournal(lines, error)
           && lines.connection()->exec(QStringLiteral("INSERT INTO ") + lines.sqlNameOf(kJournal)
                                           + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?)"),
                                       {Value::text(token), Value::text(items.databaseName), Value::text(items.tableName),
                                        Value::integer(item.key), Value::real(delta), stamp},
                                       error);
}

// Belongs in the transaction that changes the stock, so that both commit or neither does: New
// means the change is still to be made, Known that it was made before.
Receipt receipt(Table& items, const QString& token, QString* error)
{
    return takeReceipt(*items.connection(), items.sqlNameOf(kReceipts), token, error);
}

bool withdraw(Table& lines, const QString& token, qint64 lineKey, QString* error)
{
    SqlConnection& c = *lines.connection();
    if (!c.begin(error))
        return false;
    // Line and note go in one transaction, so a withdrawn line leaves no note for recover to act
    // on.
    const bool ok =
        c.exec(QStringLiteral("DELETE FROM ") + lines.sqlNameOf(lines.tableName) + QStringLiteral(" WHERE \"_rowkey\" = ?"),
               {Value::integer(lineKey)}, error)
        && c.exec(QStringLiteral("DELETE FROM ") + lines.sqlNameOf(kJournal) + QStringLiteral(" WHERE token = ?"),
                  {Value::text(token)}, error)
        && c.commit(error);
    if (!ok)
        c.rollback();
    RereadTable(lines);
    return ok;
}

// A failure is ignored: the note then stays for recover, which on finding the receipt leaves the
// stock alone and tries the removal again.
void settle(Table& lines, const QString& token)
{
    QString ignored;
    lines.connection()->exec(QStringLiteral("DELETE FROM ") + lines.sqlNameOf(kJournal) + QStringLiteral(" WHERE token = ?"),
                             {Value::text(token)}, &ignored);
}

// Returns how many changes were made now, or -1 on failure. A note of -3 on a stock of 10 without
// a receipt gives 7 and counts 1; with the receipt there, the stock stays and nothing is counted.
// After -1 the changes already committed stand, and the notes not reached wait for the next call.
int recover(Table& lines, QString* error)
{
    const std::optional<bool> kept = lines.engine().backend()->tableExists(lines.databaseName, kJournal, error);
    if (!kept)
        return -1;
    if (!*kept)
        return 0; // no booking across two files was ever made here
    // Read in full first, since settle deletes from this table during the loop below.
    std::vector<Owed> owed;
    if (!lines.connection()->query(QStringLiteral("SELECT token, register, tabell, nokkel, endring, dato FROM ")
                                       + lines.sqlNameOf(kJournal),
                                   {}, [&](const RowReader& r) {
                                       owed.push_back({r.text(0), r.text(1), r.text(2), r.integer(3), r.real(4),
                                                       SqlConnection::read(r, 5, ColumnKind::DateTime)});
                                       return true;
                                   }, error))
        return -1;
    int made = 0;
    for (const Owed& o : owed) {
        // The item's file, reached through a table of that register.
        Table items(lines.engine());
        items.databaseName = o.alias;
        items.tableName = o.table;
        if (!items.open()) {
            *error = items.lastError();
            return -1;
        }
        SqlConnection& c = *items.connection();
        const QString receipts = items.sqlNameOf(kReceipts);
        if (!c.begin(error))
            return -1;
        // Looked up before old receipts are cleared below, so one past seven days still counts for
        // this note.
        const Receipt r = takeReceipt(c, receipts, o.token, error);
        // The history records the stock taken late as the booking it belongs to.
        const bool ok = r != Receipt::Failed
                        && (r == Receipt::Known
                            || (FortellAarsak(c, items, o.delta > 0 ? Aarsak::Retur : Aarsak::Uttak, 0, error)
                                && c.exec(QStringLiteral("UPDATE ") + items.sqlNameOf(o.table)
                                              + QStringLiteral(" SET \"PaaLager\" = COALESCE(\"PaaLager\", 0) + ?,"
                                                               " \"SistUt\" = ? WHERE \"_rowkey\" = ?"),
                                          {Value::real(o.delta), o.stamp, Value::integer(o.key)}, error)
                                && GlemAarsak(c, items, error)))
                        && c.exec(QStringLiteral("DELETE FROM ") + receipts + QStringLiteral(" WHERE dato < ?"),
                                  {Value::dateTime(QDateTime::currentDateTime().addDays(-7))}, error)
                        && c.commit(error);
        if (!ok) {
            // Takes back a new receipt as well, so the next try sees the change as not made.
            c.rollback();
            return -1;
        }
        if (r == Receipt::New)
            ++made;
        // Only after the commit: removed earlier, the note would be lost if the change then
        // failed.
        settle(lines, o.token);
    }
    return made;
}

} // namespace lagerjournal
