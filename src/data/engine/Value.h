#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

// A date and time of day as the tables hold it: local, without a time zone.
// Kept as plain numbers, since a zoned QDateTime costs more to make than a
// whole record costs to read.
struct LocalDateTime {
    qint64 julianDay = 0;
    int msecs = 0; // since midnight
    static LocalDateTime from(const QDateTime& dt);
    static LocalDateTime from(QDate d, QTime t);
    QDateTime toDateTime() const;
    // A real day and a time within it; checked without the time zone, which
    // a zone-less value does not need (and which costs a file check each time).
    bool isValid() const { return QDate::fromJulianDay(julianDay).isValid() && msecs >= 0 && msecs < 86400000; }
    bool operator==(const LocalDateTime&) const = default;
    auto operator<=>(const LocalDateTime&) const = default;
};

// One stored value of a field. Null (an empty field) is distinct from 0 and "".
class Value {
public:
    enum class Kind { Null, Integer, Float, Boolean, Text, DateTime, Bytes };

    Value() = default;
    static Value integer(qint64 v) { return Value(Data(std::in_place_index<1>, v)); }
    // A negative zero is 0: the server would store it and show it as "-0".
    static Value real(double v) { return Value(Data(std::in_place_index<2>, v == 0.0 ? 0.0 : v)); }
    static Value boolean(bool v) { return Value(Data(std::in_place_index<3>, v)); }
    static Value text(QString v) { return Value(Data(std::in_place_index<4>, std::move(v))); }
    static Value dateTime(const QDateTime& v)
    {
        return v.isValid() ? Value(Data(std::in_place_index<5>, LocalDateTime::from(v))) : Value();
    }
    static Value dateTime(const LocalDateTime& v) { return Value(Data(std::in_place_index<5>, v)); }
    static Value bytes(QByteArray v) { return Value(Data(std::in_place_index<6>, std::move(v))); }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    qint64 toInteger() const;    // numbers round half away from zero; text and null give 0
    double toFloat() const;
    bool toBoolean() const;
    QString toText() const;      // a plain, locale-free form ("12.5", ISO dates)
    QDateTime toDateTime() const;
    LocalDateTime toLocalDateTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value& other) const { return data_ == other.data_; }
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Total order used by key search and in-memory comparisons: null first,
    // numbers (and truth values) by value, texts by the engine's collation.
    static int compare(const Value& a, const Value& b);

private:
    using Data = std::variant<std::monostate, qint64, double, bool, QString, LocalDateTime, QByteArray>;
    explicit Value(Data d) : data_(std::move(d)) {}
    Data data_;
};
