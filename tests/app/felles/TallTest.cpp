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

// A typed number is read whole in the locale's form, or not at all: none of
// what the lenient ParseNumber makes of a text ("1/2" as 12, "12abc34" as
// 1234, "1e3" as 13, "abc" as 0) comes through.
TEST(Tall, ATypedNumberIsReadInTheLocalesFormOrNotAtAll)
{
    const QChar nbsp(0x00A0), narrow(0x202F);
    const struct {
        QString text;
        std::optional<double> want;
    } cases[] = {
        {QStringLiteral("2"), 2},
        {QStringLiteral("2,5"), 2.5},
        {QStringLiteral("2.5"), 2.5},
        {QStringLiteral("1 000"), 1000},
        {QStringLiteral("1") + nbsp + QStringLiteral("000"), 1000},
        {QStringLiteral("1") + narrow + QStringLiteral("234") + narrow + QStringLiteral("567,25"), 1234567.25},
        {QStringLiteral("-1"), -1},
        {QString(QChar(0x2212)) + QStringLiteral("1,5"), -1.5}, // the locale's own minus
        {QStringLiteral(" 3 "), 3},
        {QStringLiteral(",5"), 0.5},
        {QStringLiteral("0"), 0}, // a number: whether 0 may be booked is the caller's to say
        {QStringLiteral("007"), 7},
        {QStringLiteral("1/2"), std::nullopt},
        {QStringLiteral("2x3"), std::nullopt},
        {QStringLiteral("12abc34"), std::nullopt},
        {QStringLiteral("1e3"), std::nullopt},
        {QStringLiteral("1E3"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("NaN"), std::nullopt},
        {QStringLiteral("inf"), std::nullopt},
        {QStringLiteral("2-3"), std::nullopt},
        {QStringLiteral("--2"), std::nullopt},
        {QStringLiteral("+2"), std::nullopt},
        {QStringLiteral("2-"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral(","), std::nullopt},
        {QStringLiteral("2,"), std::nullopt},
        {QStringLiteral("2,5,1"), std::nullopt},
        {QStringLiteral("2,5.1"), std::nullopt},
        {QStringLiteral("1 00"), std::nullopt},   // a group of two
        {QStringLiteral("1234 567"), std::nullopt}, // a first group of four
        {QStringLiteral("1  000"), std::nullopt},
        {QStringLiteral("1 000,5 0"), std::nullopt}, // no groups after the decimal sign
        {QStringLiteral("12 kr"), std::nullopt},
        {QStringLiteral("١٢"), std::nullopt}, // digits of another script
        {QStringLiteral("1") + QString(400, QLatin1Char('0')), std::nullopt}, // too large to hold
    };
    for (const auto& c : cases)
        EXPECT_EQ(tall::les(c.text), c.want) << c.text.toStdString();
}

// Where the locale groups with a comma or a point, that sign groups and never
// stands for the decimals: "1,000" is a thousand, not one. Run under en_US.
TEST(TallLocale, TheLocalesOwnGroupSignGroups)
{
    const QString group = QLocale::system().groupSeparator();
    if (group != QStringLiteral(",") && group != QStringLiteral("."))
        GTEST_SKIP() << "the locale groups with a space";
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(tall::les(QStringLiteral("1") + group + QStringLiteral("000")), 1000);
    EXPECT_EQ(tall::les(QStringLiteral("1") + group + QStringLiteral("000") + point + QStringLiteral("5")), 1000.5);
    EXPECT_EQ(tall::les(QStringLiteral("2") + point + QStringLiteral("5")), 2.5);
    EXPECT_EQ(tall::les(QStringLiteral("2") + group + QStringLiteral("5")), std::nullopt);
    EXPECT_EQ(tall::les(QStringLiteral("1 000")), 1000);
}
