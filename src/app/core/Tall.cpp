#include "app/core/Tall.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace tall {
namespace {

// Made once: every number on screen and in files comes through here, and the
// system's locale does not change while the program runs.
const QLocale& locale(Grupper grupper)
{
    static const QLocale grouped = QLocale::system();
    static const QLocale plain = [] {
        QLocale l = QLocale::system();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return grupper == Grupper::Nei ? plain : grouped;
}

bool hasNonZeroDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit() && c.digitValue() != 0)
            return true;
    return false;
}

// The figure of a negative number with the hyphen-minus in front.
QString negative(QString absolute)
{
    if (std::none_of(absolute.cbegin(), absolute.cend(), [](QChar c) { return c.isDigit(); }))
        return QLatin1Char('-') + absolute; // infinity
    if (!hasNonZeroDigit(absolute))
        return absolute;
    qsizetype at = 0;
    while (at < absolute.size() && !absolute[at].isDigit())
        ++at;
    return absolute.insert(at, QLatin1Char('-'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The locale's sign when it is one character, else none.
QChar sign(const QString& s)
{
    return s.size() == 1 ? s[0] : QChar();
}

} // namespace

QString tekst(double v, char format, int precision, Grupper grupper)
{
    const QLocale& l = locale(grupper);
    // The exponent of a small number has a sign of its own.
    const QString text = l.toString(std::fabs(v), format, precision).replace(l.negativeSign(), QStringLiteral("-"));
    return std::signbit(v) && !std::isnan(v) ? negative(text) : text;
}

QString heltall(qint64 v, Grupper grupper)
{
    const QLocale& l = locale(grupper);
    // The magnitude of the smallest qint64 has no qint64: it goes unsigned.
    const QString text = l.toString(v < 0 ? 0 - quint64(v) : quint64(v));
    return v < 0 ? negative(text) : text;
}

QString kroner(double v)
{
    const QString text = locale(Grupper::Ja).toCurrencyString(std::fabs(v));
    return std::signbit(v) && !std::isnan(v) ? negative(text) : text;
}

std::optional<double> les(QStringView text)
{
    const QLocale& l = locale(Grupper::Ja);
    return les(text, sign(l.decimalPoint()), sign(l.groupSeparator()));
}

std::optional<double> les(QStringView text, QChar point, QChar group)
{
    const auto isGroup = [group](QChar c) { return isSpace(c) || (!group.isNull() && c == group); };
    const auto isDecimal = [group, point](QChar c) {
        return (!point.isNull() && c == point)
               || ((c == QLatin1Char(',') || c == QLatin1Char('.')) && c != group);
    };
    const QStringView t = text.trimmed();
    std::string figure; // in the C locale's form; a price fits without an allocation
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QChar(0x2212))) {
        figure += '-';
        ++i;
    }
    int digits = 0, sinceGroup = 0;
    bool grouped = false;
    for (; i < t.size() && !isDecimal(t[i]); ++i) {
        if (isAsciiDigit(t[i])) {
            figure += char(t[i].unicode());
            ++digits;
            ++sinceGroup;
        } else if (isGroup(t[i]) && sinceGroup > 0 && sinceGroup <= 3 && (!grouped || sinceGroup == 3)) {
            grouped = true;
            sinceGroup = 0;
        } else {
            return std::nullopt;
        }
    }
    if (grouped && sinceGroup != 3)
        return std::nullopt;
    if (i < t.size()) {
        figure += '.';
        const qsizetype decimals = t.size() - ++i;
        for (; i < t.size(); ++i) {
            if (!isAsciiDigit(t[i]))
                return std::nullopt;
            figure += char(t[i].unicode());
        }
        if (decimals == 0)
            return std::nullopt;
        digits += int(decimals);
    }
    if (digits == 0)
        return std::nullopt;
    double v = 0;
    const auto [slutt, feil] = std::from_chars(figure.data(), figure.data() + figure.size(), v);
    if (feil != std::errc() || slutt != figure.data() + figure.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace tall
