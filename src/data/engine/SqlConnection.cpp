/*
 * Holds the parts of a connection shared by its database-specific subclasses: column conversion,
 * grouped reads, schema bookkeeping and nested transactions. begin, commit and rollback share
 * depth_: level 1 is the real transaction, run by virtual methods, and deeper levels are
 * savepoints run through exec. A failed commit must still be followed by rollback.
 */
#include "data/engine/SqlConnection.h"

#include "data/engine/IsoDateTime.h"

Value SqlConnection::read(const RowReader& row, int column, ColumnKind kind)
{
    if (row.isNull(column))
        return {};
    switch (kind) {
    case ColumnKind::Integer: return Value::integer(row.integer(column));
    case ColumnKind::Float: return Value::real(row.real(column));
    case ColumnKind::Boolean: return Value::boolean(row.boolean(column));
    case ColumnKind::Text: return Value::text(row.text(column));
    case ColumnKind::DateTime: {
        qsizetype n = 0;
        const char* p = row.rawText(column, &n);
        const std::optional<LocalDateTime> dt = isodatetime::parse(p, n);
        // Text that does not parse reads as a null value, just like a NULL column.
        return dt ? Value::dateTime(*dt) : Value();
    }
    case ColumnKind::Bytes: return Value::bytes(row.bytes(column));
    }
    return {};
}

bool SqlConnection::queryValue(const QString& sql, const std::vector<Value>& params, Value* out,
                               QString* error)
{
    *out = Value();
    return query(sql, params, [out](const RowReader& r) {
        if (r.columnCount() > 0 && !r.isNull(0))
            *out = Value::real(r.real(0));
        return false;
    }, error);
}

bool SqlConnection::queryTogether(const std::vector<Read>& reads, QString* error)
{
    // Runs the reads one after another; rows handed out before a failure are not taken back.
    for (const Read& r : reads)
        if (!(r.plannedForValues ? queryPlannedForValues(r.sql, r.params, r.onRow, error)
                                 : query(r.sql, r.params, r.onRow, error)))
            return false;
    return true;
}

bool SqlConnection::checkSchema(QString* error)
{
    // Cleared first because an empty error afterwards is what tells "no count kept" from "count
    // unreadable".
    error->clear();
    const std::optional<qint64> v = schemaVersion(error);
    if (!error->isEmpty())
        return false;
    // The first count read also clears known_, as there is no earlier one to match.
    if (v && v != schemaVersion_)
        known_.clear();
    schemaVersion_ = v;
    return true;
}

namespace {
QString savepointName(int depth)
{
    return QStringLiteral("uttak_sp") + QString::number(depth);
}
} // namespace

bool SqlConnection::begin(QString* error)
{
    if (depth_ > 0 && !databaseInTransaction())
        depth_ = 0; // the database ended it by itself
    const bool ok = depth_ == 0 ? beginOutermost(error)
                                : exec(QStringLiteral("SAVEPOINT ") + savepointName(depth_), {}, error);
    if (ok)
        ++depth_;
    return ok;
}

bool SqlConnection::commit(QString* error)
{
    if (depth_ == 0) {
        *error = QStringLiteral("Ingen transaksjon å fullføre");
        errorKind_ = SqlErrorKind::Other;
        return false;
    }
    if (depth_ > 1) {
        // begin named the savepoint by the depth before it rose, hence the minus one: at depth 2
        // this releases uttak_sp1. On failure depth_ stays, so rollback still finds that
        // savepoint.
        if (!exec(QStringLiteral("RELEASE SAVEPOINT ") + savepointName(depth_ - 1), {}, error))
            return false;
        --depth_;
        return true;
    }
    if (!commitOutermost(error)) {
        // A commit that failed may have ended the transaction; the caller rolls back what is left.
        if (!databaseInTransaction())
            depth_ = 0;
        return false;
    }
    depth_ = 0;
    return true;
}

void SqlConnection::rollback()
{
    if (depth_ == 0)
        return;
    // The error that led here is the one to report, not the rollback's.
    const SqlErrorKind kind = errorKind_;
    if (!databaseInTransaction()) {
        depth_ = 0;
    } else if (depth_ == 1) {
        rollbackOutermost();
        depth_ = 0;
    } else {
        QString ignored;
        const QString name = savepointName(depth_ - 1);
        // Rolling back to a savepoint leaves it in place, so it is released as well.
        if (exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, {}, &ignored))
            exec(QStringLiteral("RELEASE SAVEPOINT ") + name, {}, &ignored);
        // The level is left even if those statements failed, so each begin stays matched by one
        // rollback.
        --depth_;
    }
    errorKind_ = kind;
}
