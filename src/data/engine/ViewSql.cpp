/*
 * Composes SQL text and the values for its marks from three stored inputs: the table definition,
 * the order set by setOrder and the condition set by setView. The statement builders combine a
 * column list, the view's condition and usually an ordering; places in the order become conditions
 * that are joined on through whereWith. Text and values travel separately, so each value must
 * stand in the list at the position of its mark in the finished text. Some const methods fill
 * mutable caches on first use, and a change of order empties those that name order columns.
 */
#include "data/engine/ViewSql.h"

#include "data/engine/Backend.h"
#include "data/engine/Filter.h"
#include "data/engine/TableDef.h"

#include <QStringList>

// The dialect and the definition are held by reference, so both must outlive this object.
ViewSql::ViewSql(const StoreDialect& dialect, const TableDef& def, QString from)
    : dialect_(dialect), def_(def), from_(std::move(from))
{
}

// The fields are indexes into the definition's fields and must be within its range. The cached
// texts dropped here name order columns; the select list and the view's condition do not depend on
// the order and stay.
void ViewSql::setOrder(std::vector<int> fields)
{
    order_ = std::move(fields);
    orderForward_.clear();
    orderBackward_.clear();
    equalTo_.clear();
}

// Rebuilds the condition from nothing, so filters left out of a call are gone. A null or invalid
// expression adds no term, and with no terms at all the condition is empty, which the builders
// read as the whole table. Values are collected in the same sequence as the terms: fixed, user,
// link.
void ViewSql::setView(const filter::Expression* fixed, const filter::Expression* user, const FieldDef* link,
                      const Value& linkValue)
{
    QStringList parts;
    params_.clear();
    for (const filter::Expression* e : {fixed, user}) {
        if (!e || !e->isValid())
            continue;
        filter::SqlFragment f = e->toSql(dialect_);
        // A filter may hold an OR at its top level, which binds weaker than the AND that joins the
        // terms; without the parentheses it would let records past the other terms.
        parts << QLatin1Char('(') + f.text + QLatin1Char(')');
        for (Value& v : f.params)
            params_.push_back(std::move(v));
    }
    if (link) {
        if (linkValue.isNull()) {
            parts << QStringLiteral("1 = 0"); // no master record: no details
        } else {
            parts << dialect_.quoteIdentifier(link->name) + QStringLiteral(" = ?");
            params_.push_back(linkValue);
        }
    }
    where_ = parts.join(QStringLiteral(" AND "));
    equalTo_.clear();
}

QString ViewSql::column(size_t orderPosition) const
{
    return dialect_.quoteIdentifier(def_.fields[size_t(order_[orderPosition])].name);
}

QString ViewSql::selectList() const
{
    if (selectList_.isEmpty()) {
        QStringList cols{dialect_.rowKeyColumn()};
        // A calculated field has no stored column to read. NULL keeps its position, so field i is
        // always result column i + 1, after the row key.
        for (const FieldDef& f : def_.fields)
            cols << (f.calculated ? QStringLiteral("NULL") : dialect_.quoteIdentifier(f.name));
        selectList_ = cols.join(QStringLiteral(", "));
    }
    return selectList_;
}

QString ViewSql::orderBy(Dir dir) const
{
    QString& cached = dir == Dir::Forward ? orderForward_ : orderBackward_;
    if (!cached.isEmpty())
        return cached;
    // Every order column is turned round for Backward, and so is the place of empty values, which
    // makes one direction the exact reverse of the other. When the dialect gives no text for empty
    // values first, neither direction spells it out.
    QStringList terms;
    const QString desc = dir == Dir::Backward ? QStringLiteral(" DESC") : QString();
    const QString nulls = dir == Dir::Backward ? QStringLiteral(" NULLS LAST") : dialect_.nullsFirst();
    const bool explicitNulls = !dialect_.nullsFirst().isEmpty();
    for (size_t i = 0; i < order_.size(); ++i)
        terms << column(i) + desc + (explicitNulls ? nulls : QString());
    // The row key settles ties between records with equal order values, so each record has one
    // definite place to continue from.
    terms << dialect_.rowKeyColumn() + desc;
    cached = terms.join(QStringLiteral(", "));
    return cached;
}

// On entry params must hold just the values of the condition. The view's values go in front
// because its text comes first; a second call on the same list would put them in twice.
QString ViewSql::whereWith(const QString& condition, std::vector<Value>& params) const
{
    params.insert(params.begin(), params_.begin(), params_.end());
    return where_.isEmpty() ? condition : where_ + QStringLiteral(" AND ") + condition;
}

// Needs a value for each order field. Pass i fixes the fields before i as equal and takes field i
// as beyond; the last pass has all fields equal and lets the row key decide, the only part that
// inclusive affects. For order fields A, B at (5, 3) with key 7, Forward gives: A > 5; A = 5 AND B
// > 3; A = 5 AND B = 3 AND key > 7.
std::vector<ViewSql::Condition> ViewSql::beyondParts(Dir dir, const std::vector<Value>& order, qint64 key,
                                                     bool inclusive) const
{
    std::vector<Condition> parts;
    for (size_t i = 0; i <= order_.size(); ++i) {
        Condition prefix;
        for (size_t j = 0; j < i; ++j) {
            if (!prefix.sql.isEmpty())
                prefix.sql += QStringLiteral(" AND ");
            // An equals sign never matches NULL in SQL, so an empty value needs its own test and
            // takes no parameter.
            if (order[j].isNull())
                prefix.sql += column(j) + QStringLiteral(" IS NULL");
            else {
                prefix.sql += column(j) + QStringLiteral(" = ?");
                prefix.params.push_back(order[j]);
            }
        }
        // Works on a copy of the prefix, since one pass may add two parts from it.
        auto add = [&](const QString& term, const Value* v) {
            Condition c = prefix;
            c.sql += (c.sql.isEmpty() ? QString() : QStringLiteral(" AND ")) + term;
            if (v)
                c.params.push_back(*v);
            parts.push_back(std::move(c));
        };
        if (i == order_.size()) {
            const Value k = Value::integer(key);
            add(dialect_.rowKeyColumn()
                    + (dir == Dir::Forward ? (inclusive ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"))
                                           : (inclusive ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"))),
                &k);
            continue;
        }
        const QString col = column(i);
        const Value& v = order[i];
        if (dir == Dir::Forward) {
            if (v.isNull())
                add(col + QStringLiteral(" IS NOT NULL"), nullptr);
            else
                add(col + QStringLiteral(" > ?"), &v);
        } else if (!v.isNull()) { // nothing sorts before an empty value
            add(col + QStringLiteral(" < ?"), &v);
            // A comparison with NULL is not true, so "less than" misses the empty values that sort
            // first. They get a part of their own instead of an OR, which keeps each part a single
            // range.
            add(col + QStringLiteral(" IS NULL"), nullptr);
        }
    }
    return parts;
}

// Appends its values to params in the order of the alternatives. The row key part is always there,
// so the list is never empty, and the outer parentheses let the result be joined with AND.
QString ViewSql::beyond(Dir dir, const std::vector<Value>& order, qint64 key, bool inclusive,
                        std::vector<Value>& params) const
{
    QStringList alternatives;
    for (Condition& part : beyondParts(dir, order, key, inclusive)) {
        alternatives << QLatin1Char('(') + part.sql + QLatin1Char(')');
        params.insert(params.end(), part.params.begin(), part.params.end());
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The key may be shorter than the order but not longer. For the key (5, empty) the pattern is
// "10", the text is "A = ? AND B IS NULL", and only the 5 is added to params.
QString ViewSql::equalTo(const std::vector<Value>& key, std::vector<Value>& params) const
{
    // The text depends only on which key values are empty.
    QString pattern;
    for (const Value& v : key)
        pattern += v.isNull() ? QLatin1Char('0') : QLatin1Char('1');
    QString& text = equalTo_[pattern];
    if (text.isEmpty()) {
        QStringList terms;
        for (size_t i = 0; i < key.size(); ++i)
            terms << column(i) + (key[i].isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        text = terms.join(QStringLiteral(" AND "));
    }
    for (const Value& v : key)
        if (!v.isNull())
            params.push_back(v);
    return text;
}

// Only the last key field is compared with "or equal"; the earlier ones must be strictly greater
// or tie and pass the decision on. The key (5, 3) gives (A > 5) OR (A = 5 AND B >= 3), and the key
// (5) alone gives A >= 5.
QString ViewSql::atOrAfter(const std::vector<Value>& key, std::vector<Value>& params) const
{
    QStringList alternatives;
    for (size_t i = 0; i < key.size(); ++i) {
        QStringList terms;
        for (size_t j = 0; j < i; ++j) {
            terms << column(j) + QStringLiteral(" = ?");
            params.push_back(key[j]);
        }
        terms << column(i) + (i + 1 == key.size() ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
        params.push_back(key[i]);
        alternatives << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Needs at least one order field. Empty values sort first: nothing lies before one, everything
// filled lies after it, and the range before a filled value has to take them in by name.
QString ViewSql::firstKeyIn(const Value& v, KeyRange range, std::vector<Value>& params) const
{
    const QString col = column(0);
    if (v.isNull())
        return range == KeyRange::Equal   ? col + QStringLiteral(" IS NULL")
               : range == KeyRange::After ? col + QStringLiteral(" IS NOT NULL")
                                          : QStringLiteral("1 = 0");
    params.push_back(v);
    return range == KeyRange::Equal   ? col + QStringLiteral(" = ?")
           : range == KeyRange::After ? col + QStringLiteral(" > ?")
                                      : QLatin1Char('(') + col + QStringLiteral(" < ? OR ") + col + QStringLiteral(" IS NULL)");
}

QString ViewSql::fromWhere(const QString& where) const
{
    // A name given to the constructor goes in as it is, already fit for SQL; only the definition's
    // name is quoted here.
    const QString table = from_.isEmpty() ? dialect_.quoteIdentifier(def_.tableName) : from_;
    return QStringLiteral(" FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
}

ViewSql::Statement ViewSql::rows(Dir dir, const Place* from, bool inclusive, qint64 limit, qint64 offset,
                                 const std::vector<int>& only) const
{
    Statement s;
    QString where = where_;
    // The place's values are written first and the view's are then put in front of them.
    if (from)
        where = whereWith(beyond(dir, from->order, from->key, inclusive, s.params), s.params);
    else
        s.params = params_;
    QString columns;
    if (only.empty()) {
        columns = selectList();
    } else {
        // These fields are named directly, without the NULL that the full list puts for a
        // calculated one, so they must be stored fields. The row key is still the first column.
        QStringList cols{dialect_.rowKeyColumn()};
        for (int f : only)
            cols << dialect_.quoteIdentifier(def_.fields[size_t(f)].name);
        columns = cols.join(QStringLiteral(", "));
    }
    s.sql = QStringLiteral("SELECT ") + columns + fromWhere(where) + QStringLiteral(" ORDER BY ") + orderBy(dir);
    if (limit > 0)
        s.sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    if (offset > 0)
        s.sql += QStringLiteral(" OFFSET ") + QString::number(offset);
    return s;
}

ViewSql::Statement ViewSql::byKey(qint64 key, bool withinView) const
{
    Statement s{{}, {Value::integer(key)}};
    QString where = dialect_.rowKeyColumn() + QStringLiteral(" = ?");
    if (withinView)
        where = whereWith(where, s.params);
    s.sql = QStringLiteral("SELECT ") + selectList() + fromWhere(where);
    return s;
}

ViewSql::Statement ViewSql::someKeys(int limit) const
{
    return {QStringLiteral("SELECT ") + dialect_.rowKeyColumn() + fromWhere(where_) + QStringLiteral(" LIMIT ")
                + QString::number(limit),
            params_};
}

ViewSql::Statement ViewSql::byKeys(const std::vector<qint64>& keys, Dir dir) const
{
    Statement s;
    QStringList marks;
    for (qint64 k : keys) {
        marks << QStringLiteral("?");
        s.params.push_back(Value::integer(k));
    }
    const QString where = whereWith(dialect_.rowKeyColumn() + QStringLiteral(" IN (") + marks.join(QStringLiteral(", "))
                                        + QLatin1Char(')'),
                                    s.params);
    s.sql = QStringLiteral("SELECT ") + selectList() + fromWhere(where) + QStringLiteral(" ORDER BY ") + orderBy(dir);
    return s;
}

ViewSql::Statement ViewSql::firstOf(const Condition& also, Dir dir, qint64 offset, int limit) const
{
    Statement s{{}, also.params};
    s.sql = QStringLiteral("SELECT ") + selectList() + fromWhere(whereWith(also.sql, s.params)) + QStringLiteral(" ORDER BY ")
            + orderBy(dir) + QStringLiteral(" LIMIT ") + QString::number(limit)
            + (offset > 0 ? QStringLiteral(" OFFSET ") + QString::number(offset) : QString());
    return s;
}

ViewSql::Statement ViewSql::count(const Condition* also, qint64 limit, std::optional<int> along) const
{
    // A limit of 0 or less counts everything and ignores along. Otherwise a result of limit + 1
    // means "more than limit": with limit 100, an answer of 101 says that counting stopped early.
    Statement s;
    QString where = where_;
    if (also) {
        s.params = also->params;
        where = whereWith(also->sql, s.params);
    } else {
        s.params = params_;
    }
    if (limit <= 0) {
        s.sql = QStringLiteral("SELECT COUNT(*)") + fromWhere(where);
        return s;
    }
    // The order cannot change the number counted, only the path the database may take to it.
    const QString order = along ? QStringLiteral(" ORDER BY ") + dialect_.quoteIdentifier(def_.fields[size_t(*along)].name)
                                      + QStringLiteral(", ") + dialect_.rowKeyColumn()
                                : QString();
    // The name c is there because some databases refuse a subquery in FROM without one.
    s.sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1") + fromWhere(where) + order + QStringLiteral(" LIMIT ")
            + QString::number(limit + 1) + QStringLiteral(") AS c");
    return s;
}

// The result is the number of records ahead of the place, so 0 for the first. Each subquery
// repeats the view's condition, and therefore its values as well: they go in once per part, not
// once for the statement.
ViewSql::Statement ViewSql::countBefore(const Place& at) const
{
    Statement s;
    QStringList counts;
    for (Condition& part : beyondParts(Dir::Backward, at.order, at.key, false)) {
        counts << QStringLiteral("(SELECT COUNT(*)") + fromWhere(whereWith(part.sql, part.params)) + QLatin1Char(')');
        s.params.insert(s.params.end(), part.params.begin(), part.params.end());
    }
    s.sql = QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + "));
    return s;
}

// Result column i is the total of fields[i], and the count follows them. SUM over no records, or
// over empty values only, is NULL and not 0, while the count is then still a number.
ViewSql::Statement ViewSql::sums(const std::vector<int>& fields) const
{
    QStringList terms;
    for (int f : fields)
        terms << QStringLiteral("SUM(") + dialect_.quoteIdentifier(def_.fields[size_t(f)].name) + QLatin1Char(')');
    terms << QStringLiteral("COUNT(*)");
    return {QStringLiteral("SELECT ") + terms.join(QStringLiteral(", ")) + fromWhere(where_), params_};
}
