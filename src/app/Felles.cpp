/*
 * Pads, formats and parses text for fixed-width lists, and wraps a few file, shell and date tasks.
 * The number routines build on each other: FormatThousands groups what FormatNumber returns, which
 * in turn uses the two zero-stripping helpers. Bad input gives a neutral result, such as 0 or an
 * empty text, rather than an error. The only state kept is the current year's texts.
 */
#include "app/Felles.h"
#include "app/WindowSystem.h"

#include "app/dialogs/MsgForm.h"
#include "app/platform/Shell.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// "-0.00" after rounding is no amount anyone wrote; lists and sums show "0.00".
QString WithoutNegativeZero(const QString& s)
{
    if (!s.startsWith(QLatin1Char('-')))
        return s;
    // A digit other than 0 proves a real negative: "-0.01" keeps its sign, "-0.00" loses it.
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i] != QLatin1Char('0') && s[i] != QLatin1Char('.'))
            return s;
    return s.mid(1);
}

// "12.500" -> "12.5", "12.000" -> "12"; only where there is a decimal point.
QString WithoutTrailingZeros(QString s)
{
    // Without this test the zeros of a whole number would go too, and "100" would become "1".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
    }
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

} // namespace

QString PadRight(const QString& text, int width)
{
    if (width <= 0)
        return {};
    // The last argument cuts a text that is too long, so the result has exactly width characters:
    // "abcdef" at 4 gives "abcd".
    return text.leftJustified(width, QLatin1Char(' '), true);
}

QString PadLeft(const QString& text, int width)
{
    if (width <= 0)
        return {};
    // Padding goes in front, but a text that is too long loses its end.
    return text.rightJustified(width, QLatin1Char(' '), false).left(width);
}

QString TrimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Inner spaces go as well, so a grouped "1 250.50" becomes "1250.5".
QString NumberTrim(const QString& text)
{
    QString s = TrimSpaces(text);
    s.remove(QLatin1Char(' '));
    return WithoutTrailingZeros(s);
}

// Two widths are special. Width 0 with 0 decimals means at most two decimals and no trailing
// zeros: 12.5 gives "12.5" and 3 gives "3". Width 100 means no padding. Otherwise the text is
// padded on the left, and one longer than width is kept whole.
QString FormatNumber(int width, int decimals, double x)
{
    const bool compact = width == 0 && decimals == 0;
    const int places = compact ? 2 : std::max(decimals, 0);
    QString s = WithoutNegativeZero(QString::number(x, 'f', places));
    if (compact)
        return WithoutTrailingZeros(s);
    if (width == 100)
        return s;
    return s.rightJustified(width, QLatin1Char(' '));
}

QString FormatThousands(int width, int decimals, double x)
{
    QString s = FormatNumber(width, decimals, x);
    qsizetype point = s.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = s.size();
    // Insert at 3 first: the place 6 digits before the point does not move.
    for (int digits : {3, 6}) {
        const qsizetype at = point - digits;
        // A space needs a digit on both sides, which keeps it away from a sign or padding:
        // "-123.00" stays as it is, while "1234567.00" becomes "1234 567.00" and then "1 234
        // 567.00".
        if (at >= 1 && IsAsciiDigit(s[at - 1]) && IsAsciiDigit(s[at]))
            s.insert(at, QLatin1Char(' '));
    }
    return s;
}

// Characters outside a number are dropped and a comma counts as a point, so "kr 1 250,50" gives
// 1250.5. Text that still doesn't parse, such as "1.250,50" with its two points, gives 0, which
// the caller can't tell from a real zero.
double ParseNumber(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        if (IsAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char('E'))
            cleaned += c;
    }
    bool ok = false;
    const double value = cleaned.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

// Completes short times by their length: "7" gives "07:00", "12" gives "12:00", "730" gives
// "07:30" and "1530" gives "15:30". Other texts, "7:30" among them, come back with just their
// digits and colons. Hours and minutes are not checked for range.
QString TimeText(const QString& text)
{
    QString s;
    for (QChar c : text)
        if (IsAsciiDigit(c) || c == QLatin1Char(':'))
            s += c;

    const bool allDigits = std::all_of(s.cbegin(), s.cend(), IsAsciiDigit);
    const bool firstNonZero = !s.isEmpty() && s[0] != QLatin1Char('0') && IsAsciiDigit(s[0]);
    if (s.size() == 1 && firstNonZero)
        return QLatin1Char('0') + s + QStringLiteral(":00");
    if (s.size() == 2 && allDigits)
        return s + QStringLiteral(":00");
    if (s.size() == 3 && allDigits && firstNonZero)
        return QLatin1Char('0') + s.left(1) + QLatin1Char(':') + s.right(2);
    if (s.size() == 4 && allDigits)
        return s.left(2) + QLatin1Char(':') + s.right(2);
    return s;
}

qint64 FileSizeOf(const QString& name)
{
    QFile file(name);
    // A file that can't be opened reports 0, the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

bool ShellOpen(const QString& file, const QString& parameters, const QString& folder)
{
    BusyCursor busy;
    return LaunchShell(file, parameters, folder);
}

bool OpenFolderInExplorer(const QString& folder)
{
    if (folder.isEmpty()) {
        MsgDialog(QStringLiteral("Ingen mappe angitt!"), QString(), QString(), MsgInformation);
        return false;
    }
    // The desktop's file manager is the default opener of a folder.
    ShellOpen(folder, QString(), QString());
    // True says that a folder was named; the outcome of ShellOpen is not passed on.
    return true;
}

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

QDate DateAfterDays(int n, QDate today)
{
    if (!today.isValid())
        return {};
    return today.addDays(n);
}

CurrentYearTexts MakeCurrentYearTexts(QDate today)
{
    CurrentYearTexts t;
    t.year = today.toString(QStringLiteral("dd.MM.yyyy")).mid(6, 4);
    t.firstDay = QStringLiteral("01.01.") + t.year;
    t.lastDay = QStringLiteral("31.12.") + t.year;
    // With a four-digit year the text is 41 characters long, so the cut at 47 takes nothing.
    t.filter = (QStringLiteral("DATO<='") + t.lastDay + QStringLiteral("'") + QStringLiteral(" AND DATO>=")
                + QStringLiteral("'") + t.firstDay + QStringLiteral("'"))
                   .left(47);
    return t;
}

FellesState& FellesGlobals()
{
    static FellesState state;
    return state;
}

void ResetFelles()
{
    FellesGlobals() = FellesState{};
}

const CurrentYearTexts& CurrentYear()
{
    FellesState& state = FellesGlobals();
    // Past midnight on New Year's Eve the old year stays until ResetFelles clears it.
    if (!state.currentYear)
        state.currentYear = MakeCurrentYearTexts(QDate::currentDate());
    return *state.currentYear;
}
