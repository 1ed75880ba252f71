/*
 * Builds the tree for a filter text by recursive descent: OR chains hold AND chains, which hold
 * parentheses, lone truth words or comparisons. Tokens come from the lexer through a look-ahead
 * queue. Operands are looked up in the table definition, and a comparison ends up with a field on
 * the left and, on the right, a second field or a value converted to the first one's domain. A
 * null node means failure; the message is written where the fault is found, and the callers just
 * pass the null up.
 */
#include "data/engine/FilterNode.h"

#include <cmath>
#include <deque>
#include <limits>

namespace filter::detail {
namespace {

using Kind = Token::Kind;

QString at(int pos)
{
    return QStringLiteral(" ved posisjon %1").arg(pos);
}

// The kind test keeps a quoted 'AND' an ordinary text.
bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isTruthWord(const Token& t)
{
    return isKeyword(t, "TRUE") || isKeyword(t, "FALSE");
}

QString shown(const Token& t)
{
    switch (t.kind) {
    case Kind::End: return QStringLiteral("slutten av filteret");
    case Kind::Text: return QLatin1Char('\'') + excerpt(t.text) + QLatin1Char('\'');
    case Kind::Open: return QStringLiteral("'('");
    case Kind::Close: return QStringLiteral("')'");
    case Kind::Operator: {
        // Indexed by Op, so the order must follow the enum: Eq, Lt, Le, Gt, Ge.
        static const char* const names[] = {"=", "<", "<=", ">", ">="};
        return QLatin1Char('\'') + QLatin1String(names[int(t.op)]) + QLatin1Char('\'');
    }
    default: return QLatin1Char('\'') + excerpt(t.text) + QLatin1Char('\'');
    }
}

// The operator for swapped sides, not its negation: "5 < a" becomes "a > 5", and "=" stays as it
// is.
Op mirrored(Op op)
{
    switch (op) {
    case Op::Lt: return Op::Gt;
    case Op::Le: return Op::Ge;
    case Op::Gt: return Op::Lt;
    case Op::Ge: return Op::Le;
    default: return op;
    }
}

// False means that the type cannot be compared, and *out is then left untouched. A type without a
// case here is refused by the last return.
bool domainOf(FieldType t, Domain* out)
{
    switch (t) {
    case FieldType::Float:
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: *out = Domain::Number; return true;
    case FieldType::Boolean: *out = Domain::Boolean; return true;
    case FieldType::DateTime: *out = Domain::Date; return true;
    case FieldType::String:
    case FieldType::Memo: *out = Domain::Text; return true;
    case FieldType::Graphic: return false;
    }
    return false;
}

// Float shares Domain::Number with these but keeps its fractions, so it is not one of them.
bool wholeNumberType(FieldType t)
{
    return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Word || t == FieldType::AutoInc;
}

// The values a whole-number field can hold (the engine refuses others on assignment).
void wholeRange(FieldType t, qint64* lo, qint64* hi)
{
    // Integer and AutoInc take the default, the signed 32-bit range.
    switch (t) {
    case FieldType::Smallint: *lo = -32768; *hi = 32767; break;
    case FieldType::Word: *lo = 0; *hi = 65535; break;
    default:
        *lo = std::numeric_limits<qint32>::min();
        *hi = std::numeric_limits<qint32>::max();
        break;
    }
}

// Serves both a written TRUE or FALSE and a comparison whose outcome is known while parsing.
std::unique_ptr<Node> constant(bool v)
{
    auto n = std::make_unique<Node>();
    n->type = Node::Type::Constant;
    n->constant = v;
    return n;
}

// One side of a comparison. The index and domain count just when field is set, and field points
// into the table definition, which must outlive it.
struct Operand {
    Token token;
    const FieldDef* field = nullptr; // null: a literal
    int index = -1;
    Domain domain = Domain::Text;
};

// Reads one text once. It keeps a reference to the table and writes through the error pointer
// unchecked, so both must outlive it and the pointer must not be null.
class Parser {
public:
    Parser(const QString& text, const TableDef& table, QString* error) : lexer_(text), table_(table), error_(error) {}

    std::unique_ptr<Node> parseAll()
    {
        std::unique_ptr<Node> n = parseOr(0);
        if (!n)
            return nullptr;
        // parseOr() stops at the first token it has no use for. Anything but the end there is a
        // fault: "a=1)" leaves a parenthesis, and "a=1 b=2" leaves a word.
        if (peek().kind == Kind::Close)
            return fail(QStringLiteral("For mange ')'") + at(peek().pos));
        if (peek().kind != Kind::End)
            return fail(QStringLiteral("Uventet ") + shown(peek()) + at(peek().pos));
        return n;
    }

private:
    // Reads just as many tokens as are asked for. Adding at the back of a deque leaves references
    // to its elements valid, so a token from peek() survives a peek(1); it is gone after take().
    const Token& peek(size_t ahead = 0)
    {
        while (ahead >= ahead_.size())
            ahead_.push_back(lexer_.next());
        return ahead_[ahead];
    }
    Token take()
    {
        // Fills the queue if it is empty, since front() needs an element.
        peek();
        Token t = std::move(ahead_.front());
        ahead_.pop_front();
        return t;
    }

    // A character the lexer refused is the first fault; it outranks what the
    // parser makes of the token it got instead.
    std::nullptr_t fail(const QString& text)
    {
        *error_ = lexer_.error().isEmpty() ? text : lexer_.error();
        // A null pointer constant converts to a node pointer, so a caller can report and return in
        // one statement.
        return nullptr;
    }

    // The loops keep long AND/OR chains flat, so only parentheses nest.
    std::unique_ptr<Node> parseOr(int depth)
    {
        // OR is the outer level, so AND binds tighter: "a=1 OR b=2 AND c=3" reads as a=1 OR (b=2
        // AND c=3).
        return parseChain(depth, "OR", Node::Type::Or);
    }

    // One routine for both levels: the items of an OR chain are AND chains, and those of an AND
    // chain are primaries. The depth is handed on unchanged, because a chain opens no parenthesis.
    std::unique_ptr<Node> parseChain(int depth, const char* word, Node::Type type)
    {
        std::unique_ptr<Node> first = type == Node::Type::Or ? parseChain(depth, "AND", Node::Type::And)
                                                             : parsePrimary(depth);
        if (!first)
            return nullptr;
        // A single item is returned without a group around it, so an And or Or node has at least
        // two children.
        if (!isKeyword(peek(), word))
            return first;
        auto group = std::make_unique<Node>();
        group->type = type;
        group->children.push_back(std::move(first));
        while (isKeyword(peek(), word)) {
            take();
            std::unique_ptr<Node> next = type == Node::Type::Or ? parseChain(depth, "AND", Node::Type::And)
                                                                : parsePrimary(depth);
            if (!next)
                return nullptr;
            group->children.push_back(std::move(next));
        }
        return group;
    }

    std::unique_ptr<Node> parsePrimary(int depth)
    {
        const Token& t = peek();
        if (t.kind == Kind::Open) {
            // The depth is the number of parentheses already open, so 64 nested ones pass and the
            // 65th is refused before the recursion goes on.
            if (depth >= kMaxNesting)
                return fail(QStringLiteral("Filteret har mer enn %1 nivåer med parenteser").arg(kMaxNesting));
            // Kept for the message below, since the token itself leaves the queue here.
            const int openedAt = take().pos;
            std::unique_ptr<Node> inner = parseOr(depth + 1);
            if (!inner)
                return nullptr;
            if (peek().kind != Kind::Close)
                return fail(QStringLiteral("Mangler ')' til '(' ved posisjon %1, fant ").arg(openedAt) + shown(peek())
                            + at(peek().pos));
            take();
            return inner;
        }
        // A truth word stands alone unless an operator follows: "TRUE OR a=1" gives a constant,
        // while "TRUE = b" goes on as a comparison. That takes the second look-ahead token.
        if (isTruthWord(t) && peek(1).kind != Kind::Operator)
            return constant(isKeyword(take(), "TRUE"));
        return parseComparison();
    }

    // Reads one side of a comparison. A literal leaves out->field null; on false the error is
    // already set.
    bool parseOperand(Operand* out)
    {
        {
            // This reference must end with the block, because take() below removes the token it
            // refers to.
            const Token& t = peek();
            const bool keyword = isKeyword(t, "AND") || isKeyword(t, "OR");
            if (keyword || (t.kind != Kind::Word && t.kind != Kind::Text && t.kind != Kind::Number && t.kind != Kind::Date)) {
                fail(QStringLiteral("Mangler felt eller verdi") + at(t.pos) + QStringLiteral(", fant ") + shown(t));
                return false;
            }
        }
        out->token = take();
        const Token& t = out->token;
        // Other words are field names. TRUE and FALSE are sorted out before the lookup, so a field
        // with such a name cannot be reached.
        if (t.kind != Kind::Word || isTruthWord(t))
            return true;
        out->index = table_.fieldIndex(t.text);
        if (out->index < 0) {
            fail(QStringLiteral("Ukjent felt %1 i tabellen %2").arg(excerpt(t.text), table_.tableName) + at(t.pos));
            return false;
        }
        out->field = &table_.fields[size_t(out->index)];
        if (out->field->calculated) {
            fail(QStringLiteral("Feltet %1 er beregnet og kan ikke filtreres").arg(out->field->name));
            return false;
        }
        if (!domainOf(out->field->type, &out->domain)) {
            fail(QStringLiteral("Feltet %1 er et bildefelt og kan ikke filtreres").arg(out->field->name));
            return false;
        }
        return true;
    }

    std::unique_ptr<Node> parseComparison()
    {
        // The start of the comparison, for messages that concern both sides.
        const int pos = peek().pos;
        Operand left, right;
        if (!parseOperand(&left))
            return nullptr;
        if (peek().kind != Kind::Operator)
            return fail(QStringLiteral("Mangler =, <, <=, > eller >=") + at(peek().pos) + QStringLiteral(", fant ")
                        + shown(peek()));
        Op op = take().op;
        if (!parseOperand(&right))
            return nullptr;
        if (!left.field && !right.field)
            return fail(QStringLiteral("Sammenligningen") + at(pos) + QStringLiteral(" har ikke noe felt"));
        if (left.field && right.field) {
            // Domains are compared, not types: an Integer field goes with a Float field, but not
            // with a String field.
            if (left.domain != right.domain)
                return fail(QStringLiteral("Feltene %1 og %2 kan ikke sammenlignes").arg(left.field->name, right.field->name)
                            + at(pos));
            auto n = std::make_unique<Node>();
            n->type = Node::Type::FieldField;
            n->op = op;
            n->domain = left.domain;
            n->field = left.index;
            n->fieldName = left.field->name;
            n->other = right.index;
            n->otherName = right.field->name;
            return n;
        }
        if (!left.field) {
            // From here the field is on the left, which fieldWithLiteral() and the tree rely on;
            // the operator must turn with the sides.
            std::swap(left, right);
            op = mirrored(op);
        }
        return fieldWithLiteral(left, op, right.token, pos);
    }

    std::unique_ptr<Node> clash(const FieldDef& f, const Token& literal, int pos)
    {
        QString what;
        switch (literal.kind) {
        case Kind::Text: what = QStringLiteral("teksten ") + shown(literal); break;
        case Kind::Number: what = QStringLiteral("tallet ") + excerpt(literal.text); break;
        case Kind::Date: what = QStringLiteral("datoen ") + excerpt(literal.text); break;
        // The remaining literal is a bare TRUE or FALSE.
        default: what = literal.text.toUpper(); break;
        }
        return fail(QStringLiteral("Feltet %1 kan ikke sammenlignes med %2").arg(f.name, what) + at(pos));
    }

    std::unique_ptr<Node> fieldWithLiteral(const Operand& field, Op op, const Token& literal, int pos)
    {
        const FieldDef& f = *field.field;
        auto n = std::make_unique<Node>();
        n->type = Node::Type::FieldValue;
        n->op = op;
        n->domain = field.domain;
        n->field = field.index;
        n->fieldName = f.name;
        switch (field.domain) {
        case Domain::Boolean:
            // Takes the bare words alone; a quoted 'TRUE' or a 1 is refused.
            if (!isTruthWord(literal))
                return clash(f, literal, pos);
            n->value = Value::boolean(isKeyword(literal, "TRUE"));
            return n;
        case Domain::Date: {
            // Stays invalid, and so ends in clash(), unless the literal is a date, bare or quoted.
            // The value becomes midnight at the start of that day.
            QDate d;
            if (literal.kind == Kind::Date)
                d = literal.date;
            else if (literal.kind == Kind::Text)
                d = parseDate(literal.text.trimmed());
            if (!d.isValid())
                return clash(f, literal, pos);
            n->value = Value::dateTime(QDateTime(d, QTime(0, 0)));
            return n;
        }
        case Domain::Text:
            // A bare number is taken as written, so 0012 keeps its zeros against a text field.
            if (literal.kind != Kind::Text && literal.kind != Kind::Number)
                return clash(f, literal, pos);
            n->value = Value::text(literal.text);
            n->emptyMatchesNull = op == Op::Eq && literal.kind == Kind::Text && literal.text.isEmpty();
            return n;
        case Domain::Number: break;
        }
        // A quoted number is accepted too, with spaces around it: ' 12,5 ' reads as 12.5.
        QString number;
        if (literal.kind == Kind::Number)
            number = literal.text;
        else if (literal.kind == Kind::Text && isNumberText(literal.text.trimmed()))
            number = literal.text.trimmed();
        else
            return clash(f, literal, pos);
        const double r = numberValue(number);
        // A long enough row of digits overflows to infinity, which must stop here before the range
        // tests and the conversion to an integer.
        if (!std::isfinite(r))
            return fail(QStringLiteral("Tallet %1 er for stort").arg(excerpt(number)) + at(pos));
        if (!wholeNumberType(f.type)) {
            n->value = Value::real(r);
            return n;
        }
        return wholeNumber(std::move(n), f.type, r);
    }

    // A whole-number field is compared with whole numbers of its own range,
    // which every backend binds as that column's type; a fraction or a number
    // out of range turns into the equivalent comparison that does fit.
    static std::unique_ptr<Node> wholeNumber(std::unique_ptr<Node> n, FieldType type, double r)
    {
        qint64 lo = 0, hi = 0;
        wholeRange(type, &lo, &hi);
        const bool below = n->op == Op::Lt || n->op == Op::Le;
        const bool above = n->op == Op::Gt || n->op == Op::Ge;
        // For a Smallint field "a < 40000" becomes a <= 32767, while "a = 40000" and "a > 40000"
        // match nothing. The first stays a comparison instead of a constant true, since in SQL a
        // NULL field does not satisfy it.
        if (r > double(hi)) {
            if (!below)
                return constant(false);
            n->op = Op::Le;
            n->value = Value::integer(hi);
        } else if (r < double(lo)) {
            // The same at the lower end: for a Word field "a > -5" becomes a >= 0, and "a < -5" is
            // false.
            if (!above)
                return constant(false);
            n->op = Op::Ge;
            n->value = Value::integer(lo);
        } else if (r != std::floor(r)) {
            // No whole number equals a fraction. Otherwise "a < 2.5" becomes a <= 2 and "a > 2.5"
            // becomes a >= 3. Rounding cannot leave the range, because both limits are whole.
            if (n->op == Op::Eq)
                return constant(false);
            n->op = below ? Op::Le : Op::Ge;
            n->value = Value::integer(qint64(below ? std::floor(r) : std::ceil(r)));
        } else {
            // The conversion is exact: r is whole here and lies within the field's range.
            n->value = Value::integer(qint64(r));
        }
        return n;
    }

    Lexer lexer_;
    // Tokens read but not yet taken, oldest first.
    std::deque<Token> ahead_;
    const TableDef& table_;
    QString* error_;
};

} // namespace

std::unique_ptr<Node> parseTree(const QString& text, const TableDef& table, QString* error)
{
    // Lets the parser write its message without asking whether the caller wants one. On success
    // the caller's string is left as it was.
    QString ignored;
    if (!error)
        error = &ignored;
    // A blank text gets its own message here; the parser would report a missing field or value
    // instead.
    if (text.trimmed().isEmpty()) {
        *error = QStringLiteral("Filteret er tomt");
        return nullptr;
    }
    return Parser(text, table, error).parseAll();
}

} // namespace filter::detail
