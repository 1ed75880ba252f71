/*
 * Sorts field types into the kinds of column a store uses, so several types share one kind; a type
 * without a case counts as text. Dialects may override it.
 */
#include "data/engine/Backend.h"

ColumnKind StoreDialect::columnKind(FieldType t) const
{
    switch (t) {
    case FieldType::Float: return ColumnKind::Float;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc: return ColumnKind::Integer;
    case FieldType::Boolean: return ColumnKind::Boolean;
    case FieldType::DateTime: return ColumnKind::DateTime;
    case FieldType::Graphic: return ColumnKind::Bytes;
    case FieldType::String:
    case FieldType::Memo: return ColumnKind::Text;
    }
    return ColumnKind::Text;
}
