#pragma once
#include "data/engine/Value.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class RowReader;
class SqlConnection;
class StoreDialect;
struct TableDef;

// The statements that change the records of one table. Each runs to its
// checked end; a changed record comes back as the database holds it, read
// with the view's column list. Inside a transaction they are part of it; a
// number the program assigns itself (AutoInc on the embedded engine) is
// taken in a savepoint together with its insert.
class RecordWriter {
public:
    using ReadBack = std::function<void(const RowReader&)>;

    RecordWriter(SqlConnection& c, const StoreDialect& dialect, const TableDef& def, const QString& sqlName,
                 const QString& selectList);

    // A new record: values in declared order; the AutoInc field (if any) gets
    // its number there. key: the new row key.
    bool insert(std::vector<Value>& values, qint64* key, QString* error);
    // The fields that differ from what was read, only if nobody changed them
    // since; gone is set (and true returned) when the record no longer holds
    // what was read. Nothing changed: nothing is written.
    bool update(const std::vector<Value>& now, const std::vector<Value>& was, qint64 key, const ReadBack& readBack,
                bool* gone, QString* error);
    // One number field moved by delta in one statement, with other fields set
    // beside it (index, value fitted to its field).
    bool addTo(int field, double delta, const std::vector<std::pair<int, Value>>& alsoSet, qint64 key,
               const ReadBack& readBack, bool* gone, QString* error);
    bool remove(qint64 key, QString* error);
    bool removeAll(QString* error);
    // One field set on every record that meets where (with its values) and
    // holds another value, in one statement.
    bool setWhere(int field, const Value& value, const QString& where, const std::vector<Value>& whereParams,
                  QString* error);

private:
    // One record by its row key (and alsoWhere), read back; gone when no record matched.
    bool updateOne(const QString& sets, const QString& alsoWhere, const std::vector<Value>& params, const ReadBack& readBack,
                   bool* gone, QString* error);

    SqlConnection& c_;
    const StoreDialect& dialect_;
    const TableDef& def_;
    QString sqlName_, selectList_;
    std::vector<int> stored_; // stored fields in stored order
    int autoInc_ = -1;
    QString insertSql_;
};
