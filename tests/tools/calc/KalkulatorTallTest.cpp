/*
 * Checks the calculator's text formatting, entry evaluation and the packed settings string,
 * without opening a window. The first two tests loop over tables of input and expected result, and
 * name the failing row in the message. The last two pass KalkulatorOppsett through
 * KalkBuildExtraText and KalkParseExtraText, which must agree on the meaning of each character
 * position.
 */
#include "QtPrinters.h"
#include "tools/KalkulatorTall.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct FormatCase {
    double x;
    const char* entry;
    const char* figure;
};

TEST(KalkulatorTall, EntryAndFigureTexts)
{
    // Results have two decimals and are padded on the left to 16 characters, so 1234567.891
    // becomes 12 characters after 4 spaces. A longer number is not cut: the last row gives 17
    // characters.
    const FormatCase cases[] = {
        {1234.5, "        1 234.50", "        1 234.50"},
        {-123.45, "        - 123.45", "        - 123.45"},
        {-1234.5, "       -1 234.50", "       -1 234.50"},
        {0.5, "            0.50", "            0.50"},
        {1234567.891, "    1 234 567.89", "    1 234 567.89"},
        // Past 14 characters the entry keeps its fixed places; the figure
        // follows the point.
        {123456789012.34, "12345 678 9012.34", "123456 789 012.34"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(KalkEntryText(c.x), QString::fromLatin1(c.entry)) << c.x;
        EXPECT_EQ(KalkFigureText(c.x), QString::fromLatin1(c.figure)) << c.x;
    }
    // Infinity has no digits to group, so the figure text is empty.
    EXPECT_EQ(KalkFigureText(std::numeric_limits<double>::infinity()), QString());
}

struct EntryCase {
    const char* entry;
    double listSum;
    KalkEntryStatus status;
    double value;
};

TEST(KalkulatorTall, EntriesEvaluate)
{
    using S = KalkEntryStatus;
    // A leading operator takes the list sum as its left side: "*1.25" with sum 100 gives 125.
    // Letters and spaces in "kr 1 234,50" are skipped and the comma is the decimal point, yet the
    // E in "1E3" still counts as an exponent. "2*3/4" is pinned at 0.375, where ordinary
    // arithmetic would give 1.5. A missing divisor, as in "5/", counts as zero.
    const EntryCase cases[] = {
        {"12/4", 0, S::Ok, 3},
        {"*1.25", 100, S::Ok, 125},
        {"/4", 100, S::Ok, 25},
        {"2*3/4", 0, S::Ok, 0.375},
        {"kr 1 234,50", 0, S::Ok, 1234.5},
        {"1E3", 0, S::Ok, 1000},
        {"*5", 0, S::Ok, 5}, // no sum to work on: the number itself
        {"", 0, S::Zero, 0},
        {"abc", 0, S::Zero, 0},
        {"5*0", 0, S::Zero, 0},
        {"5/0", 0, S::DivideByZero, 0},
        {"/0", 10, S::DivideByZero, 0},
        {"5/", 0, S::DivideByZero, 0},
        {"1E200*1E200", 0, S::Overflow, 0},
        {"1E300/1E-300", 0, S::Overflow, 0},
    };
    for (const EntryCase& c : cases) {
        const KalkEntryValue v = KalkEvaluateEntry(QString::fromLatin1(c.entry), c.listSum);
        EXPECT_EQ(v.status, c.status) << c.entry;
        // The value is compared for failing rows too, so a result other than Ok must carry 0.
        EXPECT_DOUBLE_EQ(v.value, c.value) << c.entry;
    }
}

TEST(KalkulatorTall, ExtraTextRoundTrip)
{
    KalkulatorOppsett o;
    o.snitt = true;
    o.regne = true;
    o.mvaIncluded = true;
    o.regneIndex = 2;
    o.msMode = true;
    o.regneTall = QStringLiteral("12,5");
    const QString text = KalkBuildExtraText(o);
    // Ten single characters come first and the free text follows. Here snitt is the 1st, regne and
    // mvaIncluded the 3rd and 4th, regneIndex the 5th, msMode the 9th and onTop the 10th. Moving
    // one would misread strings already stored.
    EXPECT_EQ(text, QStringLiteral("1011200010") + QStringLiteral("12,5"));

    const KalkulatorOppsett back = KalkParseExtraText(text, 3);
    EXPECT_TRUE(back.snitt);
    EXPECT_FALSE(back.mva);
    EXPECT_TRUE(back.regne);
    EXPECT_TRUE(back.mvaIncluded);
    EXPECT_EQ(back.regneIndex, 2);
    EXPECT_TRUE(back.msMode);
    EXPECT_FALSE(back.onTop);
    EXPECT_EQ(back.regneTall, QStringLiteral("12,5"));

    o.onTop = true;
    // Ten characters plus 300 digits would make 310, and the result must be exactly kKalkExtraMax
    // long.
    o.regneTall = QString(300, QLatin1Char('9'));
    EXPECT_EQ(KalkBuildExtraText(o).size(), kKalkExtraMax);
}

TEST(KalkulatorTall, ShortOrOddExtraTextsGiveDefaults)
{
    EXPECT_EQ(KalkParseExtraText(QString(), 3).regneIndex, 0);
    EXPECT_FALSE(KalkParseExtraText(QString(), 3).snitt);

    // Four characters are enough for mva in the 2nd place; the settings beyond the end keep their
    // defaults.
    const KalkulatorOppsett shortText = KalkParseExtraText(QStringLiteral("0100"), 3);
    EXPECT_TRUE(shortText.mva);
    EXPECT_EQ(shortText.regneIndex, 0) << "no 5th character";
    EXPECT_FALSE(shortText.msMode);
    EXPECT_EQ(shortText.regneTall, QString());

    EXPECT_EQ(KalkParseExtraText(QStringLiteral("0000x00000"), 3).regneIndex, 0);
    // The index is one character, so "-1" is not read as a number: the "-" alone is looked at and
    // gives 0.
    EXPECT_EQ(KalkParseExtraText(QStringLiteral("0000-10011"), 3).regneIndex, 0);
    // The argument 3 limits the index, so 7 falls back to 0 while 1 below is kept.
    EXPECT_EQ(KalkParseExtraText(QStringLiteral("0000700011"), 3).regneIndex, 0) << "no such operator";
    EXPECT_EQ(KalkParseExtraText(QStringLiteral("0000100011"), 3).regneIndex, 1);
    EXPECT_TRUE(KalkParseExtraText(QStringLiteral("0000100011"), 3).onTop);
}

} // namespace
