/*
 * Holds a parsed filter and applies it in two ways: as SQL with parameters for a database, and as
 * a test on one record's values in memory. Expression::parse gets a tree from detail::parseTree,
 * and appendSql and evaluate each walk that same tree. The two must agree on every node type, or
 * the database and the program would pick different records, so a change to one needs its match in
 * the other. A text that failed to parse leaves no root, and then neither way lets a record
 * through.
 */
#include "data/engine/Filter.h"

#include "data/engine/Dialect.h"
#include "data/engine/FilterNode.h"

#include <algorithm>

namespace filter {
namespace {

using detail::Op;

QString opText(Op op)
{
    switch (op) {
    case Op::Eq: return QStringLiteral(" = ");
    case Op::Lt: return QStringLiteral(" < ");
    case Op::Le: return QStringLiteral(" <= ");
    case Op::Gt: return QStringLiteral(" > ");
    case Op::Ge: return QStringLiteral(" >= ");
    }
    return QStringLiteral(" = ");
}

// c is the result of a three-way comparison, of which only the sign counts: 3 against 5 gives a
// negative c, so Lt and Le hold.
bool holds(Op op, int c)
{
    switch (op) {
    case Op::Eq: return c == 0;
    case Op::Lt: return c < 0;
    case Op::Le: return c <= 0;
    case Op::Gt: return c > 0;
    case Op::Ge: return c >= 0;
    }
    return false;
}

// Values go to params and only a question mark goes into the text. The marks are matched by
// position, so text and parameters must be appended in the same left-to-right walk.
void appendSql(const Node& n, const Dialect& d, SqlFragment* out)
{
    switch (n.type) {
    case Node::Type::Constant:
        out->text += n.constant ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
        return;
    case Node::Type::And:
    case Node::Type::Or: {
        const QString joint = n.type == Node::Type::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        for (size_t i = 0; i < n.children.size(); ++i) {
            const Node& c = *n.children[i];
            // A nested AND or OR gets parentheses whatever it stands in, so the tree's grouping
            // survives SQL's precedence: an And of a and Or(b, c) gives a AND (b OR c).
            const bool group = c.type == Node::Type::And || c.type == Node::Type::Or;
            if (i > 0)
                out->text += joint;
            if (group)
                out->text += QLatin1Char('(');
            appendSql(c, d, out);
            if (group)
                out->text += QLatin1Char(')');
        }
        return;
    }
    case Node::Type::FieldValue: {
        const QString column = d.quoteIdentifier(n.fieldName);
        // The parentheses keep this OR whole when it is joined to others by AND. The IS NULL half
        // takes no parameter, so one value is still right for the one question mark.
        if (n.emptyMatchesNull)
            out->text += QLatin1Char('(') + column + QStringLiteral(" = ? OR ") + column + QStringLiteral(" IS NULL)");
        else
            out->text += column + opText(n.op) + QLatin1Char('?');
        out->params.push_back(n.value);
        return;
    }
    case Node::Type::FieldField:
        out->text += d.quoteIdentifier(n.fieldName) + opText(n.op) + d.quoteIdentifier(n.otherName);
        return;
    }
}

// A stored value in the form the field's literals take, so that comparing the
// two gives what the database gives; anything unreadable counts as empty.
Value comparable(const Value& v, Domain domain)
{
    // A kind that does not suit the domain leaves the switch and becomes null at the end: a number
    // in a Text or Date domain counts as a missing value. Numbers and truth values do convert to
    // each other.
    switch (v.kind()) {
    case Value::Kind::Null: return v;
    case Value::Kind::Integer:
    case Value::Kind::Float:
        if (domain == Domain::Number)
            return v;
        if (domain == Domain::Boolean)
            return Value::boolean(v.toBoolean());
        break;
    case Value::Kind::Boolean:
        if (domain == Domain::Boolean)
            return v;
        if (domain == Domain::Number)
            return Value::integer(v.toInteger());
        break;
    case Value::Kind::Text:
        if (domain == Domain::Text)
            return v;
        if (domain == Domain::Date) {
            const QDateTime dt = v.toDateTime();
            return dt.isValid() ? Value::dateTime(dt) : Value();
        }
        break;
    case Value::Kind::DateTime:
        if (domain == Domain::Date)
            return v.toDateTime().isValid() ? v : Value();
        break;
    case Value::Kind::Bytes: break;
    }
    return Value();
}

// Null compares false, as in SQL; with no NOT in the language an unknown
// that reaches the top is false there too, so two-valued logic agrees.
bool evaluate(const Node& n, const std::function<Value(int)>& value)
{
    switch (n.type) {
    case Node::Type::Constant: return n.constant;
    case Node::Type::And:
        // all_of and any_of stop at the first child that settles the answer, so value may not be
        // called for the fields after it.
        return std::all_of(n.children.begin(), n.children.end(),
                           [&](const std::unique_ptr<Node>& c) { return evaluate(*c, value); });
    case Node::Type::Or:
        return std::any_of(n.children.begin(), n.children.end(),
                           [&](const std::unique_ptr<Node>& c) { return evaluate(*c, value); });
    case Node::Type::FieldValue: {
        const Value v = comparable(value(n.field), n.domain);
        // The counterpart of the IS NULL half in appendSql: a missing value passes only where the
        // node is marked to accept it.
        if (v.isNull())
            return n.emptyMatchesNull;
        return holds(n.op, Value::compare(v, n.value));
    }
    case Node::Type::FieldField: {
        const Value a = comparable(value(n.field), n.domain);
        const Value b = comparable(value(n.other), n.domain);
        // Two missing values are not equal to each other, just as column = column is not true in
        // SQL when both are NULL.
        if (a.isNull() || b.isNull())
            return false;
        return holds(n.op, Value::compare(a, b));
    }
    }
    return false;
}

} // namespace

// These are defined where FilterNode.h is included, since destroying the tree needs the full Node
// type.
Expression::Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::parse(const QString& text, const TableDef& table, QString* error)
{
    Expression e;
    QString why;
    e.root_ = detail::parseTree(text, table, &why);
    // error may be null. On success it is emptied, so a message from an earlier parse does not
    // linger.
    if (error)
        *error = e.root_ ? QString() : why;
    return e;
}

SqlFragment Expression::toSql(const Dialect& dialect) const
{
    SqlFragment out;
    if (!root_) {
        out.text = QStringLiteral("1 = 0"); // an expression that failed lets nothing through
        return out;
    }
    appendSql(*root_, dialect, &out);
    return out;
}

namespace {

// Collects the fields that every matching record must hold at one given value. An And passes the
// duty on to its children, but an Or does not: A = 1 AND (B = 2 OR C = 3) gives only A, as a match
// may have any B if C is 3. A field compared twice is listed twice.
void collectHeldEqual(const Node& n, std::vector<int>& out)
{
    // An empty text that also lets the missing value through is two values.
    if (n.type == Node::Type::FieldValue && n.op == detail::Op::Eq && !n.emptyMatchesNull)
        out.push_back(n.field);
    else if (n.type == Node::Type::And)
        for (const auto& c : n.children)
            collectHeldEqual(*c, out);
}

} // namespace

std::vector<int> Expression::fieldsHeldEqual() const
{
    std::vector<int> out;
    if (root_)
        collectHeldEqual(*root_, out);
    return out;
}

// Without a root the answer is false, the same as the 1 = 0 that toSql gives.
bool Expression::matches(const std::function<Value(int fieldIndex)>& value) const
{
    return root_ && evaluate(*root_, value);
}

} // namespace filter
