/*
 * Turns numbers into padded, space-grouped text, evaluates one typed entry, and packs the
 * calculator's options into one string and back. The two text functions differ in where they count
 * from: one uses fixed character places, the other the decimal point. Building and parsing the
 * option string share one fixed layout, so they must change together.
 */
#include "tools/KalkulatorTall.h"

#include "app/Felles.h"

#include <algorithm>
#include <cmath>

namespace {

// Inserts a space before the 1-based character at; places before the start
// insert at the start.
void InsertSpaceBefore(QString& s, qsizetype at)
{
    s.insert(std::clamp<qsizetype>(at - 1, 0, s.size()), QLatin1Char(' '));
}

} // namespace

QString KalkEntryText(double x)
{
    QString s = FormatNumber(14, 2, x);
    // The later place goes first, so it does not shift the earlier one: 1234567.89 is padded by
    // four and becomes "1 234 567.89".
    InsertSpaceBefore(s, 9);
    InsertSpaceBefore(s, 6);
    return s;
}

QString KalkFigureText(double x)
{
    if (!std::isfinite(x))
        return QString();
    QString s = FormatNumber(14, 2, x);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const qsizetype p = point < 0 ? s.size() : point + 1;
    InsertSpaceBefore(s, p - 3);
    InsertSpaceBefore(s, p - 6);
    return s;
}

KalkEntryValue KalkEvaluateEntry(const QString& entry, double listSum)
{
    double factor = 0.0;
    double dividend = 0.0;
    QString s = entry;

    // The part before each sign is cut off and the rest is x. With a list sum of 20, "*3" gives 60
    // and "/4" gives 5.
    qsizetype at = s.indexOf(QLatin1Char('*'));
    if (at >= 0) {
        factor = at == 0 ? listSum : ParseNumber(s.left(at));
        s.remove(0, at + 1);
    }
    at = s.indexOf(QLatin1Char('/'));
    if (at >= 0) {
        dividend = at == 0 ? listSum : ParseNumber(s.left(at));
        s.remove(0, at + 1);
    }

    double x = ParseNumber(s);
    if (factor != 0.0) {
        x *= factor;
        if (!std::isfinite(x))
            return {KalkEntryStatus::Overflow, 0.0};
    }
    if (dividend != 0.0) {
        if (x == 0.0)
            return {KalkEntryStatus::DivideByZero, 0.0};
        x = dividend / x;
    }
    if (!std::isfinite(x))
        return {KalkEntryStatus::Overflow, 0.0};
    if (x == 0.0)
        return {KalkEntryStatus::Zero, 0.0};
    return {KalkEntryStatus::Ok, x};
}

QString KalkBuildExtraText(const KalkulatorOppsett& oppsett)
{
    const auto flag = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    QString s;
    s += flag(oppsett.snitt);
    s += flag(oppsett.mva);
    s += flag(oppsett.regne);
    s += flag(oppsett.mvaIncluded);
    s += QString::number(oppsett.regneIndex);
    // Pads to ten characters so places 8 and 9 exist; the free text starts at 10, and the final
    // cut shortens that alone.
    while (s.size() < 10)
        s += QLatin1Char('0');
    s[8] = flag(oppsett.msMode);
    s[9] = flag(oppsett.onTop);
    s += oppsett.regneTall;
    return s.left(kKalkExtraMax);
}

KalkulatorOppsett KalkParseExtraText(const QString& extra, int operatorCount)
{
    // Places beyond the end read as off, so an empty text gives the defaults.
    const auto on = [&extra](qsizetype i) { return i < extra.size() && extra[i] == QLatin1Char('1'); };
    KalkulatorOppsett o;
    o.snitt = on(0);
    o.mva = on(1);
    o.regne = on(2);
    o.mvaIncluded = on(3);
    if (extra.size() >= 5 && extra[4] >= QLatin1Char('0') && extra[4] <= QLatin1Char('9')) {
        const int index = extra[4].unicode() - '0';
        o.regneIndex = index < operatorCount ? index : 0;
    }
    o.msMode = on(8);
    o.onTop = on(9);
    o.regneTall = extra.mid(10);
    return o;
}
