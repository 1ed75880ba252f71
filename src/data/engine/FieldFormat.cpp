/*
 * Turns field values into text and typed or assigned input back into values that fit the field's
 * declared type. Output has three forms: plainText for filters and lists, displayText for showing
 * and editText for editing; the latter two fall back on plainText. On the way in, parse takes
 * typed text and coerce takes a Value, and each hands some types to the other. Both answer nullopt
 * for input that does not fit; refusal and textRefusal then work out the message for the same
 * input.
 */
#include "data/engine/FieldFormat.h"

#include "app/core/Dato.h"
#include "app/core/Tall.h"
#include "app/core/cp1252.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace fieldformat {
namespace {

// The true text comes first: "Betalt;Ubetalt" gives Betalt for true. Anything but exactly two
// parts falls back to True and False.
QStringList booleanTexts(const FieldDef& f)
{
    const QStringList parts = f.displayValues.split(QLatin1Char(';'));
    if (parts.size() == 2)
        return parts;
    return {QStringLiteral("True"), QStringLiteral("False")};
}

std::optional<double> parseLocaleNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // The system's locale has the first say: where a dot groups thousands, "1.500" is 1500. The C
    // locale is tried only when that fails, so "1.5" is also read where the decimal sign is a
    // comma.
    double v = QLocale::system().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // The number readers accept "inf" and "nan" as well, which no field stores.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

// Reads three things from the format: a comma anywhere asks for thousands separators, the length
// after the point is the most decimals, and the zeros among them are the fewest. Every character
// after the point counts as a decimal place, so a format must end with its digits.
QString formatNumber(double v, const QString& format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString decimals = point < 0 ? QString() : format.mid(point + 1);
    const int fixed = int(decimals.count(QLatin1Char('0')));
    const int places = int(decimals.size());
    QString text = tall::tekst(v, 'f', places, format.contains(QLatin1Char(',')) ? tall::Grupper::Ja : tall::Grupper::Nei);
    if (places > fixed) {
        const QString dp = QLocale::system().decimalPoint();
        int drop = 0;
        // Only optional places are dropped: with "0.0#" 2.50 becomes 2.5, but 2.00 stops at 2.0.
        while (drop < places - fixed && text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
            ++drop;
        }
        // With "0.##" 3.00 loses both zeros, and the decimal sign left at the end goes too.
        if (text.endsWith(dp))
            text.chop(dp.size());
    }
    return text;
}

QString booleanText(const FieldDef& f, bool v)
{
    return booleanTexts(f).at(v ? 0 : 1);
}

QString plainText(const FieldDef& f, const Value& v)
{
    if (v.isNull())
        return {};
    switch (f.type) {
    case FieldType::Float: {
        // Filters and lists are built from this text, so no thousands separator.
        return tall::tekst(v.toFloat(), 'g', 15);
    }
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: return QString::number(v.toInteger());
    case FieldType::Boolean: return booleanText(f, v.toBoolean());
    case FieldType::DateTime: return dato::tekstMedTid(v.toDateTime());
    case FieldType::Graphic: return QStringLiteral("(GRAPHIC)");
    default: return v.toText();
    }
}

QString displayText(const FieldDef& f, const Value& v)
{
    if (v.isNull())
        return {};
    // A display format wins over the currency flag.
    if (f.type == FieldType::Float) {
        if (!f.displayFormat.isEmpty())
            return formatNumber(v.toFloat(), f.displayFormat);
        if (f.currency)
            return tall::kroner(v.toFloat());
    }
    // Only here is a memo replaced by a mark; plainText and editText give its whole text.
    if (f.type == FieldType::Memo)
        return QStringLiteral("(MEMO)");
    return plainText(f, v);
}

QString editText(const FieldDef& f, const Value& v)
{
    if (v.isNull())
        return {};
    if (f.type == FieldType::Float) {
        // Without an edit format of its own a number is edited in its display format.
        const QString& format = f.editFormat.isEmpty() ? f.displayFormat : f.editFormat;
        if (!format.isEmpty())
            return formatNumber(v.toFloat(), format);
        // Currency is edited as a bare number with two decimals and no grouping, so that parse can
        // read it back.
        if (f.currency)
            return formatNumber(v.toFloat(), QStringLiteral("0.00"));
    }
    return plainText(f, v);
}

namespace {

// Control characters are stripped from stored text on every backend alike (a
// server would cut the text at a NUL). A one-line field turns tabs and line
// breaks into spaces; a memo keeps them.
QString withoutControls(const QString& text, bool multiLine)
{
    // Nearly every text has none: it is kept as it is, without a copy.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7f; }))
        return text;
    QString out;
    out.reserve(text.size());
    // Tab, CR and LF are replaced one for one, so a CR LF pair in a one-line field becomes two
    // spaces; other control characters vanish.
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u != 0x7f)
            out += c;
        else if (u == '\t' || u == '\r' || u == '\n')
            out += multiLine ? c : QLatin1Char(' ');
    }
    return out;
}

bool isText(const FieldDef& f)
{
    return f.type == FieldType::String || f.type == FieldType::Memo;
}

// Why the field cannot hold the text as it is stored; empty when it can. A
// text is kept whole or refused, never cut or changed: the suite's other
// programs read these fields in the Western code page.
QString storedTextRefusal(const FieldDef& f, const QString& stored)
{
    const auto field = [&] { return QStringLiteral("Feltet ") + fieldInMessage(f); };
    // The character check comes before the length check. Each character of the code page is one
    // UTF-16 unit, so size() below counts characters.
    if (const QString c = cp1252::firstMissing(stored); !c.isEmpty())
        return field() + QStringLiteral(" kan ikke lagre tegnet \"") + c + QLatin1Char('"');
    if (f.type == FieldType::String && stored.size() > f.stringSize())
        return field() + QStringLiteral(" kan ha høyst ") + QString::number(f.stringSize()) + QStringLiteral(" tegn, teksten har ")
               + QString::number(stored.size());
    return {};
}

// coerce and refusal both judge the text after this cleaning, so the message gives the length that
// was actually tested.
QString storedText(const FieldDef& f, const Value& v)
{
    return withoutControls(v.toText(), f.type == FieldType::Memo);
}

} // namespace

QString fieldInMessage(const FieldDef& f)
{
    return QLatin1Char('"') + f.displayLabel() + QLatin1Char('"');
}

// coerce says only that a value does not fit, so the text checks are run again here to find the
// reason.
QString refusal(const FieldDef& f, const Value& v)
{
    if (isText(f) && !v.isNull())
        if (const QString why = storedTextRefusal(f, storedText(f, v)); !why.isEmpty())
            return why;
    return QStringLiteral("Verdien passer ikke i feltet ") + fieldInMessage(f);
}

QString textRefusal(const FieldDef& f, const QString& text)
{
    if (isText(f))
        return refusal(f, Value::text(text));
    return QLatin1Char('\'') + text + QStringLiteral("' er ikke en gyldig verdi for feltet ") + fieldInMessage(f);
}

// Null fits every type. Text for a Boolean or DateTime goes to parse, which settles those types
// itself; parse in turn sends numbers and text here, so the two never call each other in a circle.
std::optional<Value> coerce(const FieldDef& f, const Value& v)
{
    if (v.isNull())
        return Value();
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo: {
        const QString text = storedText(f, v);
        if (!storedTextRefusal(f, text).isEmpty())
            return std::nullopt;
        // Only the locale's minus sign changes: to the hyphen-minus the suite reads.
        return Value::text(text.contains(QChar(0x2212)) ? cp1252::restrict(text) : text);
    }
    case FieldType::Float: {
        // Unreadable text becomes NAN, so one test refuses it together with infinities.
        const double d = v.kind() == Value::Kind::Text ? parseLocaleNumber(v.toText()).value_or(NAN) : v.toFloat();
        if (!std::isfinite(d))
            return std::nullopt;
        return Value::real(d);
    }
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: {
        const double d = v.kind() == Value::Kind::Text ? parseLocaleNumber(v.toText()).value_or(NAN) : v.toFloat();
        if (!std::isfinite(d))
            return std::nullopt;
        // Rounding comes before the range check, with halves going away from zero: for a Smallint
        // 32767.4 is stored as 32767, while 32767.5 becomes 32768 and is refused.
        const double r = std::round(d);
        const double lo = f.type == FieldType::Smallint ? -32768.0 : f.type == FieldType::Word ? 0.0 : -2147483648.0;
        const double hi = f.type == FieldType::Smallint ? 32767.0 : f.type == FieldType::Word ? 65535.0 : 2147483647.0;
        if (r < lo || r > hi)
            return std::nullopt;
        return Value::integer(qint64(r));
    }
    case FieldType::Boolean:
        if (v.kind() == Value::Kind::Text)
            return parse(f, v.toText());
        return Value::boolean(v.toBoolean());
    case FieldType::DateTime:
        if (v.kind() == Value::Kind::Text)
            return parse(f, v.toText());
        if (v.kind() != Value::Kind::DateTime || !v.toLocalDateTime().isValid())
            return std::nullopt;
        return v;
    case FieldType::Graphic: return Value::bytes(v.toBytes());
    }
    return std::nullopt;
}

std::optional<Value> parse(const FieldDef& f, const QString& text)
{
    const QString t = text.trimmed();
    // Blank input clears a field that is not text.
    if (t.isEmpty() && f.type != FieldType::String && f.type != FieldType::Memo)
        return Value();
    switch (f.type) {
    case FieldType::String:
    case FieldType::Memo:
        // Only a truly empty text becomes null; one of spaces alone is kept, and text is passed on
        // untrimmed.
        return t.isEmpty() && text.isEmpty() ? Value() : coerce(f, Value::text(text));
    case FieldType::Boolean: {
        const QStringList own = booleanTexts(f);
        // The field's own word and the fixed ones are taken in any case, and all the true words
        // are tried before the false ones.
        for (const QString& yes : {own.at(0), QStringLiteral("Ja"), QStringLiteral("True"), QStringLiteral("1")})
            if (t.compare(yes, Qt::CaseInsensitive) == 0)
                return Value::boolean(true);
        for (const QString& no : {own.at(1), QStringLiteral("Nei"), QStringLiteral("False"), QStringLiteral("0")})
            if (t.compare(no, Qt::CaseInsensitive) == 0)
                return Value::boolean(false);
        return std::nullopt;
    }
    case FieldType::DateTime: {
        // A date alone means midnight. Texts with a time are tried next, first in the program's
        // own format, then with hours and minutes only, and last as ISO, such as 2024-05-03T14:30.
        if (const QDate d = dato::les(t); d.isValid())
            return Value::dateTime(QDateTime(d, QTime(0, 0)));
        for (const QString& fmt : {dato::kFormat + QLatin1Char(' ') + dato::kTid, dato::kFormat + QStringLiteral(" HH:mm")}) {
            const QDateTime dt = QDateTime::fromString(t, fmt);
            if (dt.isValid())
                return Value::dateTime(dt);
        }
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (iso.isValid())
            return Value::dateTime(iso);
        return std::nullopt;
    }
    case FieldType::Graphic: return std::nullopt;
    // Number types: the trimmed text is read, rounded and range-checked by coerce.
    default: return coerce(f, Value::text(t));
    }
}

} // namespace fieldformat
