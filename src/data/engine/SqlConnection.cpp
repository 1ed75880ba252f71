#include "data/engine/SqlConnection.h"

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
