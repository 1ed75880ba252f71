#pragma once
#include "data/engine/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One live connection to a database, driven through the database's own C API
// (the handle behind Qt SQL) so that the hot paths cost no more than plain SQL.
// Every statement takes "?" placeholders; values are always bound.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual int columnCount() const = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual QString text(int column) const = 0;
    // The column's text as the database holds it (UTF-8), valid until the next row.
    virtual const char* rawText(int column, qsizetype* size) const = 0;
    virtual QByteArray bytes(int column) const = 0;
    virtual bool boolean(int column) const = 0;
};

// How a stored column turns back into a value of its field's kind.
enum class ColumnKind { Integer, Float, Boolean, Text, DateTime, Bytes };

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // false with error set when the statement fails; rows stop early when
    // onRow returns false.
    virtual bool exec(const QString& sql, const std::vector<Value>& params, QString* error) = 0;
    virtual bool query(const QString& sql, const std::vector<Value>& params,
                       const std::function<bool(const RowReader&)>& onRow, QString* error) = 0;
    virtual bool begin(QString* error) = 0;
    virtual bool commit(QString* error) = 0;
    virtual void rollback() = 0;

    // Reads one column of a row as a value of the given kind.
    static Value read(const RowReader& row, int column, ColumnKind kind);

    bool queryValue(const QString& sql, const std::vector<Value>& params, Value* out, QString* error);

    // How long a request may wait for the database (locks, a busy file);
    // 0: the engine's default. Changed only when it differs.
    void setRequestTimeout(int ms)
    {
        if (ms != requestTimeout_) {
            requestTimeout_ = ms;
            applyRequestTimeout(ms);
        }
    }

protected:
    virtual void applyRequestTimeout(int ms) = 0;

private:
    int requestTimeout_ = 0;
};
