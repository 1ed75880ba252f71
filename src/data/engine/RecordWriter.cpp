/*
 * Builds and runs the INSERT, UPDATE and DELETE statements of one table, with every value bound.
 * The constructor works out the stored columns and the insert text; the other methods compose
 * their SQL per call. Both update and addTo end in updateOne, which matches on the row key and
 * hands the returned row to the caller's callback. Placeholders are positional, so each parameter
 * list must be filled in the order its marks stand in the SQL. The connection, dialect and table
 * definition are held by reference and must outlive the object.
 */
#include "data/engine/RecordWriter.h"

#include "data/engine/Backend.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/TableDef.h"

#include <QStringList>

RecordWriter::RecordWriter(SqlConnection& c, const StoreDialect& dialect, const TableDef& def, const QString& sqlName,
                           const QString& selectList)
    : c_(c), dialect_(dialect), def_(def), sqlName_(sqlName), selectList_(selectList)
{
    for (const FieldDef* f : def_.storedFields()) {
        const int i = def_.fieldIndex(f->name);
        // These are indexes into def_.fields, and insert and update use them on the callers'
        // vectors too, so those vectors must be laid out by declared field.
        stored_.push_back(i);
        if (f->type == FieldType::AutoInc)
            autoInc_ = i;
    }
    // The statement is the same for every insert: built once.
    QStringList cols, marks;
    for (int i : stored_) {
        // A number the database assigns gets no column and no mark. The parameter loop in insert
        // makes the same test; the two must agree or the values shift against their marks.
        if (i == autoInc_ && dialect_.assignsAutoInc())
            continue;
        cols << dialect_.quoteIdentifier(def_.fields[size_t(i)].name);
        marks << QStringLiteral("?");
    }
    // insert reads this list by position: the row key is column 0, and the assigned number, if
    // asked for, column 1.
    QString returning = dialect_.rowKeyColumn();
    if (autoInc_ >= 0 && dialect_.assignsAutoInc())
        returning += QStringLiteral(", ") + dialect_.quoteIdentifier(def_.fields[size_t(autoInc_)].name);
    insertSql_ = QStringLiteral("INSERT INTO ") + sqlName_ + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                 + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") RETURNING ") + returning;
}

bool RecordWriter::insert(std::vector<Value>& values, qint64* key, QString* error)
{
    // Numbering by hand needs the next number and the insert together;
    // otherwise the insert is one statement and atomic by itself.
    const bool numbering = autoInc_ >= 0 && !dialect_.assignsAutoInc();
    if (numbering) {
        Value next;
        const QString col = dialect_.quoteIdentifier(def_.fields[size_t(autoInc_)].name);
        if (!c_.begin(error))
            return false;
        // An empty table gives 1, since MAX is NULL there; a highest number of 41 gives 42.
        if (!c_.queryValue(QStringLiteral("SELECT COALESCE(MAX(") + col + QStringLiteral("), 0) + 1 FROM ") + sqlName_, {},
                           &next, error)) {
            // begin has succeeded by now, so each way out must close that level again.
            c_.rollback();
            return false;
        }
        // Stored in the caller's vector, where the loop below picks it up as an ordinary
        // parameter.
        values[size_t(autoInc_)] = Value::integer(next.toInteger());
    }
    std::vector<Value> params;
    params.reserve(stored_.size());
    for (int i : stored_)
        if (i != autoInc_ || !dialect_.assignsAutoInc())
            params.push_back(values[size_t(i)]);
    Value assigned;
    const bool ok = c_.query(insertSql_, params, [&](const RowReader& r) {
        *key = r.integer(0);
        if (r.columnCount() > 1)
            assigned = Value::integer(r.integer(1));
        return false;
    }, error);
    // The commit is tried only after a successful insert; if either fails, the level opened above
    // is rolled back.
    if (!ok || (numbering && !c_.commit(error))) {
        if (numbering)
            c_.rollback();
        return false;
    }
    if (!assigned.isNull())
        values[size_t(autoInc_)] = assigned;
    return true;
}

bool RecordWriter::update(const std::vector<Value>& now, const std::vector<Value>& was, qint64 key,
                          const ReadBack& readBack, bool* gone, QString* error)
{
    *gone = false;
    QStringList sets, checks;
    std::vector<Value> params, checkParams;
    for (int column : stored_) {
        const size_t i = size_t(column);
        // An unchanged field stays out of both SET and WHERE, so another user's change to it
        // neither blocks this update nor is overwritten.
        if (now[i] == was[i])
            continue;
        const QString col = dialect_.quoteIdentifier(def_.fields[i].name);
        sets << col + QStringLiteral(" = ?");
        params.push_back(now[i]);
        // A plain = is never true for NULL, so a field that was read as NULL would make the record
        // look changed.
        checks << dialect_.nullSafeEqual(col, QStringLiteral("?"));
        checkParams.push_back(was[i]);
    }
    // Success with gone false, and readBack is not called.
    if (sets.isEmpty())
        return true;
    // The key's mark stands between the two groups: with fields a and b changed, the order is new
    // a, new b, key, old a, old b.
    params.push_back(Value::integer(key));
    for (Value& v : checkParams)
        params.push_back(std::move(v));
    return updateOne(sets.join(QStringLiteral(", ")), QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND ")), params,
                     readBack, gone, error);
}

bool RecordWriter::updateOne(const QString& sets, const QString& alsoWhere, const std::vector<Value>& params,
                             const ReadBack& readBack, bool* gone, QString* error)
{
    // An UPDATE that matches no row still succeeds, so gone is told from the absence of a returned
    // row; a failed statement leaves gone false.
    bool found = false;
    const bool ok = c_.query(QStringLiteral("UPDATE ") + sqlName_ + QStringLiteral(" SET ") + sets + QStringLiteral(" WHERE ")
                                 + dialect_.rowKeyColumn() + QStringLiteral(" = ?") + alsoWhere + QStringLiteral(" RETURNING ")
                                 + selectList_,
                             params, [&](const RowReader& r) {
                                 readBack(r);
                                 found = true;
                                 return false;
                             }, error);
    *gone = ok && !found;
    return ok;
}

bool RecordWriter::addTo(int field, double delta, const std::vector<std::pair<int, Value>>& alsoSet, qint64 key,
                         const ReadBack& readBack, bool* gone, QString* error)
{
    const QString col = dialect_.quoteIdentifier(def_.fields[size_t(field)].name);
    // The database adds to the value it holds at that moment, so no earlier read is needed. NULL
    // counts as 0: NULL moved by 5 becomes 5.
    QString sets = col + QStringLiteral(" = COALESCE(") + col + QStringLiteral(", 0) + ?");
    std::vector<Value> params{Value::real(delta)};
    for (const auto& [j, value] : alsoSet) {
        sets += QStringLiteral(", ") + dialect_.quoteIdentifier(def_.fields[size_t(j)].name) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.push_back(Value::integer(key));
    // No old values are compared here, so gone means only that no row has this key.
    return updateOne(sets, QString(), params, readBack, gone, error);
}

bool RecordWriter::remove(qint64 key, QString* error)
{
    return c_.exec(QStringLiteral("DELETE FROM ") + sqlName_ + QStringLiteral(" WHERE ") + dialect_.rowKeyColumn()
                       + QStringLiteral(" = ?"),
                   {Value::integer(key)}, error);
}

bool RecordWriter::removeAll(QString* error)
{
    return c_.exec(QStringLiteral("DELETE FROM ") + sqlName_, {}, error);
}

bool RecordWriter::setWhere(int field, const Value& value, const QString& where, const std::vector<Value>& whereParams,
                            QString* error)
{
    const QString col = dialect_.quoteIdentifier(def_.fields[size_t(field)].name);
    // A record that holds the value already is not written: it would only grow the log.
    QString sql = QStringLiteral("UPDATE ") + sqlName_ + QStringLiteral(" SET ") + col + QStringLiteral(" = ? WHERE NOT (")
                  + dialect_.nullSafeEqual(col, QStringLiteral("?")) + QLatin1Char(')');
    // The parentheses keep an OR inside where from slipping past the NOT test before it.
    if (!where.isEmpty())
        sql += QStringLiteral(" AND (") + where + QLatin1Char(')');
    // Bound twice, first for SET and then for the comparison; the marks inside where come last.
    std::vector<Value> params{value, value};
    params.insert(params.end(), whereParams.begin(), whereParams.end());
    return c_.exec(sql, params, error);
}
