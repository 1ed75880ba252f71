/*
 * Cuts a filter text into tokens on demand and holds the number and date syntax that the parser
 * shares. A call to next() skips white space, picks the kind of token from its first character
 * (two for a sign) and moves the read position past it. A run of digits and separators is
 * collected first and sorted into number or date afterwards. The first refusal is final: its
 * message stays, the position jumps to the end, and later calls give Invalid.
 */
#include "data/engine/FilterLexer.h"

#include "app/core/Dato.h"

namespace filter::detail {
namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The separators of the program's date form, so that a bare date reads as one token.
QString dateSeparators()
{
    // The quote is left out because it opens a text, and a repeated separator is kept once: a form
    // like "dd.MM.yyyy" gives ".".
    QString out;
    for (QChar c : dato::kFormat)
        if (!c.isLetterOrNumber() && !c.isSpace() && c != QLatin1Char('\'') && !out.contains(c))
            out += c;
    return out;
}

QString at(int pos)
{
    return QStringLiteral(" ved posisjon %1").arg(pos);
}

} // namespace

// Cuts after 30 characters and marks the cut with "..."; control characters become "?" so that
// they cannot break up a log line.
QString excerpt(const QString& s)
{
    QString out = s.left(30);
    for (QChar& c : out)
        if (!c.isPrint())
            c = QLatin1Char('?');
    if (s.size() > 30)
        out += QStringLiteral("...");
    return out;
}

// Needs a digit before the separator and another after it: "7" and "-12,5" pass, while ".5", "5."
// and "1.2.3" do not.
bool isNumberText(const QString& s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsFrom = i;
    while (i < n && isDigit(s[i]))
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < n && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        const qsizetype fractionFrom = ++i;
        while (i < n && isDigit(s[i]))
            ++i;
        if (i == fractionFrom)
            return false;
    }
    return i == n;
}

double numberValue(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

QDate parseDate(const QString& s)
{
    return dato::les(s);
}

Lexer::Lexer(const QString& text) : text_(text), separators_(dateSeparators()) {}

// Keeps the token's position and the first message. A non-empty error_ is also what makes next()
// refuse from here on.
Token Lexer::invalid(const Token& t, const QString& why)
{
    Token bad = t;
    bad.kind = Token::Kind::Invalid;
    if (error_.isEmpty())
        error_ = why + at(t.pos);
    i_ = text_.size(); // nothing after a bad character is read
    return bad;
}

Token Lexer::next()
{
    const QString& text = text_;
    const qsizetype n = text.size();
    qsizetype& i = i_;
    while (i < n && text[i].isSpace())
        ++i;
    Token t;
    t.pos = int(i) + 1;
    // Invalid rather than End, so that the parser cannot take a text that broke off for a complete
    // one.
    if (!error_.isEmpty()) {
        t.kind = Token::Kind::Invalid;
        return t;
    }
    // The token is still the default End, and the position does not move, so further calls give
    // End again.
    if (i == n)
        return t;
    const QChar c = text[i];
    if (isWordStart(c)) {
        const qsizetype from = i;
        while (i < n && isWordChar(text[i]))
            ++i;
        t.kind = Token::Kind::Word;
        t.text = text.mid(from, i - from);
    } else if (c == QLatin1Char('\'')) {
        ++i;
        QString s;
        bool closed = false;
        // A doubled quote stands for one quote inside the text: 'a''b' gives a'b, and '' alone
        // gives an empty text.
        while (i < n) {
            const qsizetype quote = text.indexOf(QLatin1Char('\''), i);
            if (quote < 0)
                break;
            s += QStringView(text).mid(i, quote - i);
            if (quote + 1 < n && text[quote + 1] == QLatin1Char('\'')) {
                s += QLatin1Char('\'');
                i = quote + 2;
                continue;
            }
            i = quote + 1;
            closed = true;
            break;
        }
        if (!closed)
            return invalid(t, QStringLiteral("Tekst uten avsluttende '"));
        t.kind = Token::Kind::Text;
        t.text = s;
    } else if (isDigit(c) || ((c == QLatin1Char('+') || c == QLatin1Char('-')) && i + 1 < n && isDigit(text[i + 1]))) {
        const qsizetype from = i++;
        while (i < n && (isDigit(text[i]) || text[i] == QLatin1Char('.') || text[i] == QLatin1Char(',')
                         || separators_.contains(text[i])))
            ++i;
        t.text = text.mid(from, i - from);
        // Refuses "12abc" as a whole instead of reading the number 12 and then the word abc.
        if (i < n && isWordChar(text[i]))
            return invalid(t, QStringLiteral("Ugyldig tall '%1'").arg(excerpt(text.mid(from, i - from + 1))));
        // The number test comes first, so "1.2" is a number even where "." also separates dates;
        // "1.2.2024" fails it and is tried as a date.
        if (isNumberText(t.text)) {
            t.kind = Token::Kind::Number;
        } else {
            t.date = parseDate(t.text);
            if (!t.date.isValid())
                return invalid(t, QStringLiteral("Ugyldig tall eller dato '%1'").arg(excerpt(t.text)));
            t.kind = Token::Kind::Date;
        }
    } else if (c == QLatin1Char('=')) {
        ++i;
        t.kind = Token::Kind::Operator;
        t.op = Op::Eq;
    } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
        const qsizetype from = i++;
        t.kind = Token::Kind::Operator;
        const bool orEqual = i < n && text[i] == QLatin1Char('=');
        if (orEqual)
            ++i;
        if (c == QLatin1Char('<'))
            t.op = orEqual ? Op::Le : Op::Lt;
        else
            t.op = orEqual ? Op::Ge : Op::Gt;
        // Without this "<>" would come out as two operators, and the message would point at the
        // second one.
        if (i < n && (text[i] == QLatin1Char('<') || text[i] == QLatin1Char('>') || text[i] == QLatin1Char('=')))
            return invalid(t, QStringLiteral("Ukjent operator '%1'").arg(text.mid(from, i - from + 1)));
    } else if (c == QLatin1Char('(')) {
        ++i;
        t.kind = Token::Kind::Open;
    } else if (c == QLatin1Char(')')) {
        ++i;
        t.kind = Token::Kind::Close;
    } else {
        return invalid(t, QStringLiteral("Ugyldig tegn '%1'").arg(excerpt(QString(c))));
    }
    return t;
}

} // namespace filter::detail
