#pragma once
#include <QDate>
#include <QString>

// Tokens of a filter text. Private to the filter language.
namespace filter::detail {

enum class Op { Eq, Lt, Le, Gt, Ge };

struct Token {
    enum class Kind { End, Word, Text, Number, Date, Operator, Open, Close, Invalid };
    Kind kind = Kind::End;
    QString text;      // a word or number as written; a quoted text without its quotes
    int pos = 0;       // 1-based character position in the filter text
    Op op = Op::Eq;
    QDate date;        // Kind::Date
};

// Reads tokens one at a time, so a refused text costs no more than its
// refused part. After the text comes End, again and again; a character that
// belongs to no token gives Invalid and error() says why.
class Lexer {
public:
    explicit Lexer(const QString& text);
    Token next();
    QString error() const { return error_; }

private:
    Token invalid(const Token& t, const QString& why);

    QString text_;
    QString separators_;
    qsizetype i_ = 0;
    QString error_;
};

// Number syntax of the language: digits with an optional "." or "," part and sign.
bool isNumberText(const QString& s);
double numberValue(const QString& s); // of a text that isNumberText
// A date in the locale's short date form (single-digit day and month allowed).
QDate parseDate(const QString& s);

// A piece of the filter text fit for an error message.
QString excerpt(const QString& s);

} // namespace filter::detail
