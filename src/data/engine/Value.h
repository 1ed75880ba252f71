#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <variant>

// One stored value of a field. Null (an empty field) is distinct from 0 and "".
class Value {
public:
    enum class Kind { Null, Integer, Float, Boolean, Text, DateTime, Bytes };

    Value() = default;
    static Value integer(qint64 v) { return Value(Data(std::in_place_index<1>, v)); }
    static Value real(double v) { return Value(Data(std::in_place_index<2>, v)); }
    static Value boolean(bool v) { return Value(Data(std::in_place_index<3>, v)); }
    static Value text(const QString& v) { return Value(Data(std::in_place_index<4>, v)); }
    static Value dateTime(const QDateTime& v) { return Value(Data(std::in_place_index<5>, v)); }
    static Value bytes(const QByteArray& v) { return Value(Data(std::in_place_index<6>, v)); }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    qint64 toInteger() const;    // numbers round half away from zero; text and null give 0
    double toFloat() const;
    bool toBoolean() const;
    QString toText() const;      // a plain, locale-free form ("12.5", ISO dates)
    QDateTime toDateTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value& other) const { return data_ == other.data_; }
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Total order used by key search and in-memory comparisons: null first,
    // numbers (and truth values) by value, texts by the engine's collation.
    static int compare(const Value& a, const Value& b);

private:
    using Data = std::variant<std::monostate, qint64, double, bool, QString, QDateTime, QByteArray>;
    explicit Value(Data d) : data_(std::move(d)) {}
    Data data_;
};
