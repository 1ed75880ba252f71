/*
 * Converts a stored value to the type a caller asks for and ranks two values against each other.
 * The conversions switch on kind(), which is the index of the variant's held alternative, so the
 * order of Kind and of Data must stay the same. A kind with no sensible conversion gives zero,
 * false or an empty result instead of an error. Dates pass through LocalDateTime, a day number and
 * milliseconds.
 */
#include "data/engine/Value.h"

#include <cmath>

LocalDateTime LocalDateTime::from(const QDateTime& dt)
{
    return from(dt.date(), dt.time());
}

LocalDateTime LocalDateTime::from(QDate d, QTime t)
{
    // A missing or invalid time counts as midnight.
    return LocalDateTime{d.toJulianDay(), t.isValid() ? t.msecsSinceStartOfDay() : 0};
}

QDateTime LocalDateTime::toDateTime() const
{
    return QDateTime(QDate::fromJulianDay(julianDay), QTime::fromMSecsSinceStartOfDay(msecs));
}

qint64 Value::toInteger() const
{
    switch (kind()) {
    case Kind::Integer: return std::get<qint64>(data_);
    case Kind::Float: return static_cast<qint64>(std::llround(std::get<double>(data_)));
    case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
    case Kind::Text: {
        bool ok = false;
        // Text is read as a double first, so " 12.5 " gives 13; text that is no number gives 0.
        const double d = std::get<QString>(data_).trimmed().toDouble(&ok);
        return ok ? static_cast<qint64>(std::llround(d)) : 0;
    }
    default: return 0;
    }
}

double Value::toFloat() const
{
    switch (kind()) {
    case Kind::Integer: return double(std::get<qint64>(data_));
    case Kind::Float: return std::get<double>(data_);
    case Kind::Boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Kind::Text: return std::get<QString>(data_).trimmed().toDouble();
    default: return 0.0;
    }
}

bool Value::toBoolean() const
{
    switch (kind()) {
    case Kind::Boolean: return std::get<bool>(data_);
    case Kind::Integer: return std::get<qint64>(data_) != 0;
    case Kind::Float: return std::get<double>(data_) != 0.0;
    default: return false;
    }
}

QString Value::toText() const
{
    switch (kind()) {
    case Kind::Null: return {};
    case Kind::Integer: return QString::number(std::get<qint64>(data_));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
    case Kind::Float: return QString::number(std::get<double>(data_), 'g', 15);
    case Kind::Boolean: return std::get<bool>(data_) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Text: return std::get<QString>(data_);
    case Kind::DateTime: return std::get<LocalDateTime>(data_).toDateTime().toString(Qt::ISODateWithMs);
    case Kind::Bytes: return QString::fromLatin1(std::get<QByteArray>(data_).toBase64());
    }
    return {};
}

LocalDateTime Value::toLocalDateTime() const
{
    if (kind() == Kind::DateTime)
        return std::get<LocalDateTime>(data_);
    // For kinds other than dates and text, toDateTime() is invalid, and so is the result by
    // isValid().
    return LocalDateTime::from(toDateTime());
}

QDateTime Value::toDateTime() const
{
    if (kind() == Kind::DateTime)
        return std::get<LocalDateTime>(data_).toDateTime();
    if (kind() == Kind::Text)
        return QDateTime::fromString(std::get<QString>(data_), Qt::ISODateWithMs);
    return {};
}

QByteArray Value::toBytes() const
{
    if (kind() == Kind::Bytes)
        return std::get<QByteArray>(data_);
    if (kind() == Kind::Text)
        return std::get<QString>(data_).toUtf8();
    return {};
}

namespace {

bool numeric(Value::Kind k)
{
    // Booleans count as numbers, so compare() ranks true equal to 1.
    return k == Value::Kind::Integer || k == Value::Kind::Float || k == Value::Kind::Boolean;
}

template <typename T> int cmp(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

int Value::compare(const Value& a, const Value& b)
{
    const Kind ka = a.kind();
    const Kind kb = b.kind();
    if (ka == Kind::Null || kb == Kind::Null)
        return cmp(ka != Kind::Null, kb != Kind::Null);
    if (numeric(ka) && numeric(kb)) {
        // Two integers are compared as integers, because a double cannot tell neighbours apart
        // above 2^53.
        if (ka == Kind::Integer && kb == Kind::Integer)
            return cmp(std::get<qint64>(a.data_), std::get<qint64>(b.data_));
        return cmp(a.toFloat(), b.toFloat());
    }
    // Kinds that cannot be compared by value rank in enum order, so a number comes before any text
    // and a text before any date.
    if (ka != kb)
        return cmp(int(ka), int(kb));
    switch (ka) {
    case Kind::Text: return cmp(std::get<QString>(a.data_).compare(std::get<QString>(b.data_)), 0);
    case Kind::DateTime: return cmp(std::get<LocalDateTime>(a.data_), std::get<LocalDateTime>(b.data_));
    case Kind::Bytes: return cmp(std::get<QByteArray>(a.data_), std::get<QByteArray>(b.data_));
    default: return 0;
    }
}
