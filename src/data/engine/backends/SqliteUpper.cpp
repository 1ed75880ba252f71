/*
 * Gives one SQLite connection a text search that ignores case. registerOn hands SQLite the
 * callback holds, which scans ASCII text in place and leaves other text to QString. Only the text
 * is cased, so sought must arrive in upper case.
 */
#include "data/engine/backends/SqliteUpper.h"

#include <QByteArray>
#include <QByteArrayView>
#include <sqlite3.h>

namespace sqliteupper {
namespace {

QByteArrayView textOf(sqlite3_value* v)
{
    // NULL gets a non-null pointer of size 0, since holds takes a null pointer as out of memory.
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QByteArrayView("", 0);
    // Text before size: this call may convert the value, and the byte count must be of the UTF-8
    // form.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QByteArrayView(p, sqlite3_value_bytes(v)) : QByteArrayView();
}

bool ascii(QByteArrayView s)
{
    // Where char is signed, bytes from 0x80 up would be negative without the cast.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

void holds(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QByteArrayView text = textOf(argv[0]);
    const QByteArrayView sought = textOf(argv[1]);
    if (!text.data() || !sought.data()) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    // Most item numbers and texts are plain ASCII, which QString::toUpper
    // cases A to Z only: compared as they are, without a copy.
    if (ascii(text)) {
        const qsizetype n = text.size(), m = sought.size();
        // An empty sought matches at 0; one longer than the text never enters the loop and gives
        // 0.
        for (qsizetype at = 0; at + m <= n; ++at) {
            qsizetype i = 0;
            while (i < m && upperAscii(text[at + i]) == sought[i])
                ++i;
            if (i == m) {
                sqlite3_result_int(ctx, 1);
                return;
            }
        }
        sqlite3_result_int(ctx, 0);
        return;
    }
    const QString upper = QString::fromUtf8(text).toUpper();
    sqlite3_result_int(ctx, upper.contains(QString::fromUtf8(sought)) ? 1 : 0);
}

} // namespace

bool registerOn(sqlite3* db, QString* error)
{
    const int rc = sqlite3_create_function_v2(db, kFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, holds, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(sqlite3_errstr(rc));
    return false;
}

} // namespace sqliteupper
