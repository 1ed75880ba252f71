#pragma once
#include "data/engine/TableDef.h"
#include "data/engine/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Dialect;

// A filter text ("PROSJEKTNR=1200 AND AVLEST=FALSE") parsed into a tree of
// comparisons against one table's declared fields. It runs as SQL with bound
// values, or on one record in memory; no text of the filter ever becomes SQL.
namespace filter {

struct Node;

// SQL with "?" placeholders and the values to bind to them, in order.
struct SqlFragment {
    QString text;
    std::vector<Value> params;
};

class Expression {
public:
    Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;
    ~Expression();

    // nullptr-like empty expression when the text does not parse or does not
    // fit the table; error then says why (for the log, not for the user).
    static Expression parse(const QString& text, const TableDef& table, QString* error);
    bool isValid() const { return root_ != nullptr; }

    // An expression that is not valid lets nothing through ("1 = 0", false).
    SqlFragment toSql(const Dialect& dialect) const;
    // value(i) gives the stored value of the table's field number i (declared order).
    bool matches(const std::function<Value(int fieldIndex)>& value) const;
    // The fields (declared numbers) that every record let through equals one
    // value in: "a=1 AND (b=2 AND c>3)" gives a and b.
    std::vector<int> fieldsHeldEqual() const;

private:
    std::unique_ptr<Node> root_;
};

} // namespace filter
