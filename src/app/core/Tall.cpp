#include "app/core/Tall.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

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

} // namespace tall
