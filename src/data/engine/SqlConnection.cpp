#include "data/engine/SqlConnection.h"

#include "data/engine/IsoDateTime.h"

Value SqlConnection::read(const RowReader& row, int column, ColumnKind kind)
{
    if (row.isNull(column))
        return {};
    switch (kind) {
    case ColumnKind::Integer: return Value::integer(row.integer(column));
    case ColumnKind::Float: return Value::real(row.real(column));
    case ColumnKind::Boolean: return Value::boolean(row.boolean(column));
    case ColumnKind::Text: return Value::text(row.text(column));
    case ColumnKind::DateTime: {
        qsizetype n = 0;
        const char* p = row.rawText(column, &n);
        const std::optional<LocalDateTime> dt = isodatetime::parse(p, n);
        return dt ? Value::dateTime(*dt) : Value();
    }
    case ColumnKind::Bytes: return Value::bytes(row.bytes(column));
    }
    return {};
}

bool SqlConnection::queryValue(const QString& sql, const std::vector<Value>& params, Value* out,
                               QString* error)
{
    *out = Value();
    return query(sql, params, [out](const RowReader& r) {
        if (r.columnCount() > 0 && !r.isNull(0))
            *out = Value::real(r.real(0));
        return false;
    }, error);
}
