#pragma once
#include "data/engine/Value.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

class StoreDialect;
struct FieldDef;
struct TableDef;
namespace filter {
class Expression;
}

// The SQL of one view of a table: which columns, in which order, and which
// records (fixed filter, filter, master link), as text with "?" placeholders
// and the values that go with them. It makes no database calls; the cursor
// asks it for every statement it runs. Texts that do not change with the
// values are built once.
class ViewSql {
public:
    enum class Dir { Forward, Backward };
    // Where among the values of the first order field.
    enum class KeyRange { Before, Equal, After };

    // from: the table's SQL name; by default its quoted name.
    ViewSql(const StoreDialect& dialect, const TableDef& def, QString from = {});

    // The order: field indexes, the hidden row key last (implicit).
    void setOrder(std::vector<int> fields);
    const std::vector<int>& order() const { return order_; }
    // The records of the view. link: the detail field of a master link, and
    // the master's value (null: no master record, so no records).
    void setView(const filter::Expression* fixed, const filter::Expression* user, const FieldDef* link,
                 const Value& linkValue);
    const QString& where() const { return where_; }
    const std::vector<Value>& whereParams() const { return params_; }

    QString selectList() const;
    QString orderBy(Dir dir) const;
    // The view's condition and another one; params gets the view's values first.
    QString whereWith(const QString& condition, std::vector<Value>& params) const;

    // SQL text and the values of its placeholders, in their order.
    struct Statement {
        QString sql;
        std::vector<Value> params;
    };
    using Condition = Statement;
    // A record's place in the order: its order values and row key.
    struct Place {
        std::vector<Value> order;
        qint64 key = 0;
    };

    // The view's records in order (beyond a place in it), at most limit
    // (0: all) after skipping offset. only: just the row key and those fields.
    Statement rows(Dir dir, const Place* from, bool inclusive, qint64 limit, qint64 offset,
                   const std::vector<int>& only = {}) const;
    // One record by its row key, anywhere in the table or only within the view.
    Statement byKey(qint64 key, bool withinView) const;
    // The row keys of at most limit records of the view, in no order: the
    // database takes the cheapest way and stops there.
    Statement someKeys(int limit) const;
    // The records of these keys still within the view, in order.
    Statement byKeys(const std::vector<qint64>& keys, Dir dir) const;
    // The first record (or limit of them) of the view that also meets a condition, after skipping offset.
    Statement firstOf(const Condition& also, Dir dir, qint64 offset, int limit = 1) const;
    // The records of the view (that also meet a condition). With limit above
    // 0 counted only as far as limit + 1, along the index of field along when given.
    Statement count(const Condition* also, qint64 limit, std::optional<int> along) const;
    // The records before a place, as a sum of counts of one index range each.
    Statement countBefore(const Place& at) const;
    // The totals of stored fields over the view, then its count.
    Statement sums(const std::vector<int>& fields) const;

    // Records after (or before) a place in the order, empty values sorting
    // first, as conditions no two records meet together: a count of each adds
    // up to the count of all, each by one range of an index.
    std::vector<Condition> beyondParts(Dir dir, const std::vector<Value>& orderValues, qint64 key,
                                       bool inclusive) const;
    // The same as one condition.
    QString beyond(Dir dir, const std::vector<Value>& orderValues, qint64 key, bool inclusive,
                   std::vector<Value>& params) const;
    // Records whose first order fields equal the key (empty values included).
    QString equalTo(const std::vector<Value>& key, std::vector<Value>& params) const;
    // Records at or after the key; fields beyond the key do not narrow it.
    QString atOrAfter(const std::vector<Value>& key, std::vector<Value>& params) const;
    // Records whose first order field lies in the range.
    QString firstKeyIn(const Value& v, KeyRange range, std::vector<Value>& params) const;

private:
    QString column(size_t orderPosition) const;
    QString fromWhere(const QString& where) const;

    const StoreDialect& dialect_;
    const TableDef& def_;
    QString from_;
    std::vector<int> order_;
    QString where_;
    std::vector<Value> params_;
    mutable QString selectList_, orderForward_, orderBackward_;
    mutable QHash<QString, QString> equalTo_; // by which key values are empty
};
