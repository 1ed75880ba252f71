/*
 * Tests the shared helpers for text, numbers, clock times, file names and dates, then those that
 * touch files and the shell. The first group is mostly tables of input and expected result, run in
 * a loop that names the failing case. The second uses a fixture with a temporary folder and
 * replaces the shell launcher with a lambda that records its calls, so nothing is really started.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "app/Felles.h"
#include "app/core/Paths.h"
#include "app/core/cp1252.h"
#include "app/platform/Shell.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Literals are taken as UTF-8, so a case may hold letters outside ASCII.
QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Numbers in the locale's form reach the suite's files readable: a negative
// price is "-1,50", not "?1,50".
TEST(FellesCodePageTest, LocaleNumbersKeepTheirSignAndSeparators)
{
    const QLocale norsk(QLocale::NorwegianBokmal, QLocale::Norway);
    // The locale writes U+2212 as minus and a no-break space between thousands. The expected text
    // is split in two because \xa0 would otherwise take the digits 234 into the escape.
    EXPECT_EQ(cp1252::encode(norsk.toString(-1234.5, 'f', 2)), QByteArray("-1\xa0" "234,50"));
    // The minus becomes a plain hyphen, the euro sign has its own byte 0x80, and the snowman,
    // which the code page lacks, becomes "?".
    EXPECT_EQ(cp1252::encode(S("\u2212\u20ac\u2603")), QByteArray("-\x80?"));
    EXPECT_EQ(cp1252::restrict(S("\u22121")), QStringLiteral("-1"));
}

TEST(FellesPadTest, PadsWithSpacesAndCutsAtTheEnd)
{
    // Both functions cut from the end, so PadLeft also turns "12345" into "123". A width of zero
    // or less gives an empty text.
    const struct {
        const char* text;
        int width;
        const char* right;
        const char* left;
    } cases[] = {
        {"Vare", 6, "Vare  ", "  Vare"},
        {"12345", 3, "123", "123"},
        {"abc", 3, "abc", "abc"},
        {"", 2, "  ", "  "},
        {"abc", 0, "", ""},
        {"abc", -1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadRight(S(c.text), c.width), S(c.right)) << c.text << " " << c.width;
        EXPECT_EQ(PadLeft(S(c.text), c.width), S(c.left)) << c.text << " " << c.width;
    }
}

TEST(FellesTrimTest, TrimSpacesAndNumberTrim)
{
    EXPECT_EQ(TrimSpaces(S("  a b  ")), S("a b"));
    EXPECT_EQ(TrimSpaces(S("\ta\t")), S("\ta\t")); // spaces only
    EXPECT_EQ(TrimSpaces(S("   ")), QString());

    // Spaces go first, then zeros at the end, but only after a "."; a point left bare goes too:
    // "12.000" becomes "12." and then "12", while "100" keeps its zeros.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {" 1 250,500 ", "1250,500"}, // no "." so the zeros stay
        {"12.500", "12.5"},
        {"12.000", "12"},
        {"100", "100"},
        {"0.0", "0"},
        {"12.", "12"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberTrim(S(c.text)), S(c.expected)) << c.text;
}

TEST(FellesFormatTest, FormatNumberAndThousands)
{
    // With width and decimals both 0 the number is written as short as it can be; otherwise the
    // decimals are fixed. Thousands spaces come on top of the padding: 1234567.89 fills 14
    // characters as a number and 16 with its two spaces. A width of 100 pads nothing, and a value
    // that rounds to zero loses its minus.
    const struct {
        int width;
        int decimals;
        double x;
        const char* number;
        const char* thousands;
    } cases[] = {
        {0, 0, 3.10, "3.1", "3.1"},
        {0, 0, 3.0, "3", "3"},
        {0, 0, 100.0, "100", "100"},
        {0, 0, -2.5, "-2.5", "-2.5"},
        {0, 0, 1234567.0, "1234567", "1 234 567"},
        {14, 2, 1234567.891, "    1234567.89", "    1 234 567.89"},
        {0, 2, 1234.5, "1234.50", "1 234.50"},
        {0, 2, 12345678.0, "12345678.00", "12 345 678.00"},
        {0, 2, 999.99, "999.99", "999.99"},
        {0, 2, -123456.0, "-123456.00", "-123 456.00"}, // no space after the minus
        {10, 2, -123.0, "   -123.00", "   -123.00"},
        {9, 2, 123.0, "   123.00", "   123.00"}, // no space before the first digit
        {100, 2, -1234567.0, "-1234567.00", "-1 234 567.00"},
        {100, 1, 7.0, "7.0", "7.0"},
        {6, 0, 12.0, "    12", "    12"},
        {3, 2, 1234.5, "1234.50", "1 234.50"}, // too wide: never cut
        {8, 2, -0.001, "    0.00", "    0.00"},
        {0, 0, -0.001, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.width, c.decimals, c.x), S(c.number)) << c.width << "/" << c.decimals << " " << c.x;
        EXPECT_EQ(FormatThousands(c.width, c.decimals, c.x), S(c.thousands))
            << c.width << "/" << c.decimals << " " << c.x;
    }
}

TEST(FellesParseTest, ParseNumberCleansThenConvertsStrictly)
{
    // Cleaning drops other letters and spaces and makes the comma a point, so "kr 1 234,50"
    // becomes "1234.50". What is left must be one whole number: a second point, a sign in the
    // middle or an overflow gives 0, the same as no number at all.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"kr 1 234,50", 1234.5},
        {"abc", 0.0},
        {"", 0.0},
        {"-12,5", -12.5},
        {"+3", 3.0},
        {"1E3", 1000.0},
        {"12 %", 12.0},
        {"1,234,50", 0.0}, // two points after cleaning
        {"1-2", 0.0},
        {"1E999", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseNumber(S(c.text)), c.expected) << c.text;
}

TEST(FellesTimeTextTest, NormalisesTypedClockTimes)
{
    // One or two digits are an hour and three or four an hour with minutes: "830" is read as 8 and
    // 30. A text that already has a colon, starts with 0 or has five digits comes back unchanged.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"8.30", "08:30"}, {"7", "07:00"},   {"12", "12:00"}, {"830", "08:30"},
        {"1230", "12:30"}, {"8:30", "8:30"}, {"0", "0"},      {"030", "030"},
        {"kl. 14.15", "14:15"}, {"", ""},    {"12345", "12345"}, {"1:", "1:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(S(c.text)), S(c.expected)) << c.text;
}

TEST(FellesChangeExtTest, ChangesOnlyTheFileNamePart)
{
    // The cut starts at the first point of the file name, and points in folder names do not count.
    // In "liste.abcdefghijkl" the ten letters a to j go, while the point and "kl" stay before the
    // new ending.
    const struct {
        const char* name;
        const char* ext;
        const char* expected;
    } cases[] = {
        {"C:\\data\\kunde.dat", "old", "C:\\data\\kunde.old"},
        {"C:\\ver.2\\kunde.dat", "old", "C:\\ver.2\\kunde.old"},
        {"/data/ver.2/kunde", "old", "/data/ver.2/kunde.old"},
        {"hosts", "tmp", "hosts.tmp"},
        {"liste.abcdefghijkl", "tmp", "liste.kltmp"}, // only 10 characters go
        {"arkiv.tar.gz", "bak", "arkiv.bak"},
        {"/usr/bin/uttak", "TXT", "/usr/bin/uttak.TXT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeExt(S(c.name), S(c.ext)), S(c.expected)) << c.name;
}

TEST(FellesDateTest, LeapYearsAndDaysAhead)
{
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2012));
    EXPECT_FALSE(IsLeapYear(2011));
    EXPECT_FALSE(IsLeapYear(2100));

    // The spans cross month, year and leap day: from 15 February 2012, 14 days reach the 29th and
    // the other 16 give 16 March.
    const struct {
        int n;
        QDate today;
        QDate expected;
    } cases[] = {
        {30, QDate(2012, 2, 15), QDate(2012, 3, 16)},
        {90, QDate(2011, 12, 15), QDate(2012, 3, 14)},
        {0, QDate(2011, 5, 1), QDate(2011, 5, 1)},
        {1, QDate(2011, 12, 31), QDate(2012, 1, 1)},
        {14, QDate(2011, 2, 20), QDate(2011, 3, 6)},
        {60, QDate(2013, 1, 31), QDate(2013, 4, 1)},
        {10, QDate(1900, 2, 25), QDate(1900, 3, 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateAfterDays(c.n, c.today), c.expected) << c.n << " " << c.today.toString().toStdString();
}

TEST(FellesCurrentYearTest, TextsAndFilterOfTheYear)
{
    const CurrentYearTexts t = MakeCurrentYearTexts(QDate(2011, 3, 5));
    EXPECT_EQ(t.year, S("2011"));
    EXPECT_EQ(t.firstDay, S("01.01.2011"));
    EXPECT_EQ(t.lastDay, S("31.12.2011"));
    EXPECT_EQ(t.filter, S("DATO<='31.12.2011' AND DATO>='01.01.2011'"));

    // Drops a value kept from earlier, so that the first call below computes it.
    ResetFelles();
    const CurrentYearTexts& first = CurrentYear();
    EXPECT_EQ(first.year, QString::number(QDate::currentDate().year()));
    // Comparing addresses shows that the same object is returned, not an equal new one.
    EXPECT_EQ(&CurrentYear(), &first); // computed once, kept for the run
    ResetFelles();
}

class FellesFileTest : public FrameFixture {
protected:
    void TearDown() override
    {
        // The launchers set below hold references to locals of their test, so they must not stay
        // in place after it.
        ResetShell();
        FrameFixture::TearDown();
    }
};

TEST_F(FellesFileTest, FileSizeOfIsZeroWhenTheFileCannotBeOpened)
{
    writeFile(tempPath(QStringLiteral("fem.txt")), "12345");
    writeFile(tempPath(QStringLiteral("tom.txt")), "");
    EXPECT_EQ(FileSizeOf(tempPath(QStringLiteral("fem.txt"))), 5);
    EXPECT_EQ(FileSizeOf(tempPath(QStringLiteral("tom.txt"))), 0);
    // A missing file and a folder give the same 0 as an empty file, so the size alone cannot tell
    // them apart.
    EXPECT_EQ(FileSizeOf(tempPath(QStringLiteral("mangler.txt"))), 0);
    EXPECT_EQ(FileSizeOf(workFolder()), 0);
}

struct ShellCall {
    QString file, parameters, folder;
    bool hourglass = false;
};

TEST_F(FellesFileTest, ShellOpenShowsTheHourglassWhileLaunching)
{
    QList<ShellCall> calls;
    SetShellLauncher([&](const QString& f, const QString& p, const QString& d) {
        // Without an override cursor this is null, so the pointer is tested before its shape is
        // read.
        const QCursor* cursor = QGuiApplication::overrideCursor();
        calls.append({f, p, d, cursor && cursor->shape() == Qt::WaitCursor});
        return false; // the result is ignored
    });
    ShellOpen(S("/opt/prog"), S("--vis \"a b\""), S("/opt"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].file, S("/opt/prog"));
    EXPECT_EQ(calls[0].parameters, S("--vis \"a b\""));
    EXPECT_EQ(calls[0].folder, S("/opt"));
    EXPECT_TRUE(calls[0].hourglass);
    // The cursor must be restored even though the launcher reported failure.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FellesFileTest, OpenFolderInExplorer)
{
    QList<ShellCall> calls;
    SetShellLauncher([&](const QString& f, const QString& p, const QString& d) {
        calls.append({f, p, d});
        return true;
    });
    EXPECT_TRUE(OpenFolderInExplorer(workFolder()));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].file, workFolder());
    EXPECT_EQ(calls[0].parameters, QString());

    // The answer must be queued before the call, which blocks on its message; seen is filled in
    // meanwhile and read afterwards.
    auto seen = AnswerModal(S("Ok"));
    EXPECT_FALSE(OpenFolderInExplorer(QString()));
    EXPECT_TRUE(seen->answered);
    EXPECT_TRUE(seen->texts.contains(S("Ingen mappe angitt!"))) << seen->texts.join('|').toStdString();
    // Still the one call from before: an empty folder name stops at the message and never reaches
    // the launcher.
    EXPECT_EQ(calls.size(), 1);
}

} // namespace
