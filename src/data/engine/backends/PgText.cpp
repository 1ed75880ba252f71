/*
 * Writes a number with std::to_chars, which adds no terminating zero, so the length is taken from
 * the returned end pointer.
 */
#include "data/engine/backends/PgText.h"

#include <charconv>

namespace pgtext {

Number number(const Value& v)
{
    Number n;
    const std::to_chars_result r = v.kind() == Value::Kind::Integer
                                       ? std::to_chars(n.text, n.text + sizeof n.text, v.toInteger())
                                       : std::to_chars(n.text, n.text + sizeof n.text, v.toFloat());
    n.size = int(r.ptr - n.text);
    return n;
}

} // namespace pgtext
