/*
 * Converts between the stored text and LocalDateTime by fixed character positions. Reading takes a
 * date alone (10 characters) or a date with time (19 or more), and leaves it to QDate and QTime to
 * refuse numbers that make no real date or time. Writing fills a 23-character buffer from left to
 * right.
 */
#include "data/engine/IsoDateTime.h"

namespace isodatetime {
namespace {

// Reads exactly n digits; *out is set just on success.
template <typename Ch> bool digits(const Ch* p, int n, int* out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int c = int(p[i]) - '0';
        if (c < 0 || c > 9)
            return false;
        v = v * 10 + c;
    }
    *out = v;
    return true;
}

template <typename Ch> std::optional<LocalDateTime> parseChars(const Ch* p, qsizetype n)
{
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    // The length test must come first, as it keeps the fixed positions inside the text.
    if (n < 10 || !digits(p, 4, &y) || p[4] != '-' || !digits(p + 5, 2, &mo) || p[7] != '-' || !digits(p + 8, 2, &d))
        return std::nullopt;
    // A length from 11 to 18 is a broken-off time and ends in the refusal below.
    if (n >= 19) {
        if ((p[10] != 'T' && p[10] != ' ') || !digits(p + 11, 2, &h) || p[13] != ':' || !digits(p + 14, 2, &mi)
            || p[16] != ':' || !digits(p + 17, 2, &s))
            return std::nullopt;
        // The server leaves trailing zeros of the fraction out (".5" is 500 ms).
        if (n > 20 && p[19] == '.') {
            // The first digit counts hundreds: ".5" gives 500 and ".05" gives 50. Digits after the
            // third are not read.
            int scale = 100;
            for (qsizetype i = 20; i < n && i < 23; ++i, scale /= 10) {
                const int c = int(p[i]) - '0';
                if (c < 0 || c > 9)
                    return std::nullopt;
                ms += c * scale;
            }
        }
    } else if (n != 10) {
        return std::nullopt;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, s, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return LocalDateTime::from(date, time);
}

// Writes from the right and pads with zeros, so 7 in width 2 gives "07", then moves p past the
// field.
void put(QChar*& p, int v, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        p[i] = QChar(u'0' + v % 10);
        v /= 10;
    }
    p += width;
}

} // namespace

QString format(const LocalDateTime& dt, QChar separator)
{
    const QDate d = QDate::fromJulianDay(dt.julianDay);
    const QTime t = QTime::fromMSecsSinceStartOfDay(dt.msecs);
    // The buffer starts with undefined content, so the pieces below must add up to exactly 23
    // characters.
    QString out(23, Qt::Uninitialized);
    QChar* p = out.data();
    put(p, d.year(), 4);
    *p++ = u'-';
    put(p, d.month(), 2);
    *p++ = u'-';
    put(p, d.day(), 2);
    *p++ = separator;
    put(p, t.hour(), 2);
    *p++ = u':';
    put(p, t.minute(), 2);
    *p++ = u':';
    put(p, t.second(), 2);
    *p++ = u'.';
    put(p, t.msec(), 3);
    return out;
}

std::optional<LocalDateTime> parse(const char* text, qsizetype size)
{
    return parseChars(text, size);
}

} // namespace isodatetime
