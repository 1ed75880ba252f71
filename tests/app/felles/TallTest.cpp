/*
 * Checks that numbers written as text carry a plain hyphen as minus, whether they are decimals,
 * whole numbers or amounts in kroner.
 */
#include "app/core/Tall.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

// The tests run in the Norwegian locale, whose own minus is U+2212 and which
// puts a negative amount in parentheses.
TEST(Tall, NegativeNumbersHaveTheHyphenMinus)
{
    using tall::Grupper;
    // The expected texts are typed with ordinary blanks and then given the locale's group
    // separator. After kr the no-break space is fixed.
    const QString nbsp = QLocale::system().groupSeparator();
    // The sign is decided after rounding: -0.001 with two decimals is 0,00. The smallest qint64
    // has no positive counterpart, so it cannot be written by negating it first. Whole numbers are
    // grouped unless Grupper::Nei is given, decimals only with Grupper::Ja.
    const struct {
        QString written, want;
    } cases[] = {
        {tall::tekst(-30, 'f', 2), QStringLiteral("-30,00")},
        {tall::tekst(30, 'f', 2), QStringLiteral("30,00")},
        {tall::tekst(-1234567.5, 'f', 2, Grupper::Ja), QStringLiteral("-1 234 567,50").replace(QLatin1Char(' '), nbsp)},
        {tall::tekst(-1234567.5, 'f', 2), QStringLiteral("-1234567,50")},
        {tall::tekst(-1.5, 'g', 15), QStringLiteral("-1,5")},
        {tall::tekst(-1e-20, 'g', 15), QStringLiteral("-1E-20")}, // the exponent is signed too
        {tall::tekst(-0.001, 'f', 2), QStringLiteral("0,00")}, // reads as 0: no sign
        {tall::tekst(-0.0, 'f', 2), QStringLiteral("0,00")},
        {tall::tekst(-std::numeric_limits<double>::infinity(), 'f', 2), QStringLiteral("-inf")},
        {tall::heltall(-5), QStringLiteral("-5")},
        {tall::heltall(-12345), QStringLiteral("-12 345").replace(QLatin1Char(' '), nbsp)},
        {tall::heltall(std::numeric_limits<qint64>::min(), Grupper::Nei), QStringLiteral("-9223372036854775808")},
        {tall::kroner(-7), QStringLiteral("kr -7,00").replace(QLatin1Char(' '), QChar(0xa0))},
        {tall::kroner(7), QStringLiteral("kr 7,00").replace(QLatin1Char(' '), QChar(0xa0))},
        {tall::kroner(-0.001), QStringLiteral("kr 0,00").replace(QLatin1Char(' '), QChar(0xa0))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.want);
}
