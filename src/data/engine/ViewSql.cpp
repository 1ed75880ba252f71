/*
 * Builds the pieces of SQL that select, order and position records in one view of a table.
 * setOrder() and setView() fix the state, and the other methods turn it into text with "?"
 * placeholders. Placeholders are matched by position, so values must be added in the order their
 * marks appear in the text. The place conditions compare the order fields from left to right and
 * treat an empty value as lower than any other, which has to agree with orderBy(). setOrder() must
 * come before the calls that name order columns.
 */
#include "data/engine/ViewSql.h"

#include "data/engine/Backend.h"
#include "data/engine/Filter.h"
#include "data/engine/TableDef.h"

#include <QStringList>

void ViewSql::setOrder(std::vector<int> fields)
{
    order_ = std::move(fields);
    // These texts name the order columns and are built again on demand. selectList_ stays, as it
    // depends on the table definition and dialect alone.
    orderForward_.clear();
    orderBackward_.clear();
    equalTo_.clear();
}

void ViewSql::setView(const filter::Expression* fixed, const filter::Expression* user, const FieldDef* link,
                      const Value& linkValue)
{
    QStringList parts;
    params_.clear();
    for (const filter::Expression* e : {fixed, user}) {
        if (!e || !e->isValid())
            continue;
        filter::SqlFragment f = e->toSql(dialect_);
        // The parentheses keep an OR inside one filter from reaching past the AND that joins the
        // parts.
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
        // The row key is column 0, and a calculated field still takes a place as NULL, so field i
        // is read from column i + 1.
        QStringList cols{dialect_.rowKeyColumn()};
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
    QStringList terms;
    const QString desc = dir == Dir::Backward ? QStringLiteral(" DESC") : QString();
    const QString nulls = dir == Dir::Backward ? QStringLiteral(" NULLS LAST") : dialect_.nullsFirst();
    // A dialect with an empty nullsFirst() gets no NULLS clause in either direction. For the
    // others, backward needs NULLS LAST to be the exact reverse of forward.
    const bool explicitNulls = !dialect_.nullsFirst().isEmpty();
    for (size_t i = 0; i < order_.size(); ++i)
        terms << column(i) + desc + (explicitNulls ? nulls : QString());
    // The row key settles ties between records with equal order fields, so it must turn round with
    // them.
    terms << dialect_.rowKeyColumn() + desc;
    cached = terms.join(QStringLiteral(", "));
    return cached;
}

QString ViewSql::whereWith(const QString& condition, std::vector<Value>& params) const
{
    // The view's values go in front because where_ stands before the condition in the text. The
    // condition is joined bare, so one with an OR must bring its own parentheses, as beyond()
    // does.
    params.insert(params.begin(), params_.begin(), params_.end());
    return where_.isEmpty() ? condition : where_ + QStringLiteral(" AND ") + condition;
}

std::vector<ViewSql::Condition> ViewSql::beyondParts(Dir dir, const std::vector<Value>& order, qint64 key,
                                                     bool inclusive) const
{
    std::vector<Condition> parts;
    // Pass i holds the first i fields equal and lets field i differ; the last pass holds all
    // fields equal and compares the row key. For order A, B at (5, empty) with key 9, going
    // forward gives "A > 5", "A = 5 AND B IS NOT NULL" and "A = 5 AND B IS NULL AND key > 9". The
    // order argument needs a value for each order field.
    for (size_t i = 0; i <= order_.size(); ++i) {
        Condition prefix;
        for (size_t j = 0; j < i; ++j) {
            if (!prefix.sql.isEmpty())
                prefix.sql += QStringLiteral(" AND ");
            // "= NULL" is never true in SQL, so an empty value needs IS NULL and binds nothing.
            if (order[j].isNull())
                prefix.sql += column(j) + QStringLiteral(" IS NULL");
            else {
                prefix.sql += column(j) + QStringLiteral(" = ?");
                prefix.params.push_back(order[j]);
            }
        }
        auto add = [&](const QString& term, const Value* v) {
            Condition c = prefix;
            c.sql += (c.sql.isEmpty() ? QString() : QStringLiteral(" AND ")) + term;
            if (v)
                c.params.push_back(*v);
            parts.push_back(std::move(c));
        };
        if (i == order_.size()) {
            const Value k = Value::integer(key);
            // Only the row key term heeds inclusive: the record at the place itself has all order
            // fields equal and can match nowhere else.
            add(dialect_.rowKeyColumn()
                    + (dir == Dir::Forward ? (inclusive ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"))
                                           : (inclusive ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"))),
                &k);
            continue;
        }
        const QString col = column(i);
        const Value& v = order[i];
        if (dir == Dir::Forward) {
            // Empty values sort first, so whatever is not empty comes after one.
            if (v.isNull())
                add(col + QStringLiteral(" IS NOT NULL"), nullptr);
            else
                add(col + QStringLiteral(" > ?"), &v);
        } else if (!v.isNull()) { // nothing sorts before an empty value
            // "<" never matches NULL, so the empty values that also come before v need a condition
            // of their own. They are kept apart instead of joined by OR so that each part stays
            // one range.
            add(col + QStringLiteral(" < ?"), &v);
            add(col + QStringLiteral(" IS NULL"), nullptr);
        }
    }
    return parts;
}

QString ViewSql::beyond(Dir dir, const std::vector<Value>& order, qint64 key, bool inclusive,
                        std::vector<Value>& params) const
{
    QStringList alternatives;
    for (Condition& part : beyondParts(dir, order, key, inclusive)) {
        alternatives << QLatin1Char('(') + part.sql + QLatin1Char(')');
        // Parts are joined in the order their values are appended, which keeps marks and values in
        // step.
        params.insert(params.end(), part.params.begin(), part.params.end());
    }
    return QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QString ViewSql::equalTo(const std::vector<Value>& key, std::vector<Value>& params) const
{
    // The text depends only on which key values are empty.
    QString pattern;
    // A key of (5, empty) gives the pattern "10" and the text "A = ? AND B IS NULL". Any other key
    // with the same pattern reuses that text with its own values.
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

QString ViewSql::atOrAfter(const std::vector<Value>& key, std::vector<Value>& params) const
{
    QStringList alternatives;
    // For a key (3, 7) this gives "(A > ?) OR (A = ? AND B >= ?)" with the values 3, 3, 7. Only
    // the last key field uses >=, so a record equal to the whole key is included.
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

QString ViewSql::firstKeyIn(const Value& v, KeyRange range, std::vector<Value>& params) const
{
    const QString col = column(0);
    // An empty value is the lowest there is: everything filled in comes after it, and nothing
    // before it, hence the condition that is never true.
    if (v.isNull())
        return range == KeyRange::Equal   ? col + QStringLiteral(" IS NULL")
               : range == KeyRange::After ? col + QStringLiteral(" IS NOT NULL")
                                          : QStringLiteral("1 = 0");
    params.push_back(v);
    // Before must add IS NULL, since "<" passes over empty values, while ">" rightly leaves them
    // out. The OR is in parentheses so that it can be joined by AND.
    return range == KeyRange::Equal   ? col + QStringLiteral(" = ?")
           : range == KeyRange::After ? col + QStringLiteral(" > ?")
                                      : QLatin1Char('(') + col + QStringLiteral(" < ? OR ") + col + QStringLiteral(" IS NULL)");
}
