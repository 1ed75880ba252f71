#pragma once
#include "data/engine/FilterLexer.h"
#include "data/engine/TableDef.h"
#include "data/engine/Value.h"

#include <QString>
#include <memory>
#include <vector>

// The parsed form of a filter text. Private to the filter language.
namespace filter {

// What a field's values are compared as; both sides of a comparison share one.
enum class Domain { Number, Boolean, Date, Text };

struct Node {
    enum class Type { Constant, And, Or, FieldValue, FieldField };
    Type type = Type::Constant;
    bool constant = false;                      // Constant
    std::vector<std::unique_ptr<Node>> children; // And, Or
    detail::Op op = detail::Op::Eq;             // the field stands on the left
    Domain domain = Domain::Text;
    int field = -1;                             // declared field numbers
    int other = -1;                             // FieldField
    QString fieldName, otherName;               // declared names, for SQL
    Value value;                                // FieldValue
    bool emptyMatchesNull = false;              // field = '': an empty field counts as ""
};

namespace detail {
// Maximum depth of parentheses; deeper texts are refused rather than recursed into.
constexpr int kMaxNesting = 64;

std::unique_ptr<Node> parseTree(const QString& text, const TableDef& table, QString* error);
} // namespace detail

} // namespace filter
