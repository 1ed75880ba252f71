#include "info/MemoryStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryStatus, FiguresOfMeminfo)
{
    struct Case {
        const char* text;
        qint64 total, available;
        int load;
    };
    const Case cases[] = {
        {"MemTotal:       24680648 kB\nMemFree:         1000000 kB\nMemAvailable:   19948148 kB\n", 24680648,
         19948148, 19},
        // A kernel without its own estimate: the free memory stands in.
        {"MemTotal:        1000 kB\nMemFree:          250 kB\nBuffers:  10 kB\n", 1000, 250, 75},
        // More available than the total (a racing read) is none in use, never below 0.
        {"MemTotal: 1000 kB\nMemAvailable: 1200 kB\n", 1000, 1200, 0},
        // Names that only begin like the ones read are other lines.
        {"MemTotalX: 5 kB\nMemTotal: 400 kB\nMemAvailableY: 1 kB\nMemAvailable: 100 kB\n", 400, 100, 75},
        {"", 0, 0, 0},
        {"MemTotal: lots\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const MemoryStatus m = MemoryFromMeminfo(QString::fromLatin1(c.text));
        EXPECT_EQ(m.totalKb, c.total) << c.text;
        EXPECT_EQ(m.availableKb, c.available) << c.text;
        EXPECT_EQ(m.loadPercent(), c.load) << c.text;
    }
}

TEST(MemoryStatus, TextsInTheLocale)
{
    const MemoryStatus m = MemoryFromMeminfo(QStringLiteral("MemTotal: 24680648 kB\nMemAvailable: 19948148 kB\n"));
    EXPECT_EQ(MemoryTotalText(m), QStringLiteral("24\u00a0680\u00a0648 KB"));
    EXPECT_EQ(MemoryLoadText(m), QStringLiteral("19 %"));
    EXPECT_EQ(MemoryTotalText(MemoryStatus{}), QString());
    EXPECT_EQ(MemoryLoadText(MemoryStatus{}), QString());
}

TEST(MemoryStatus, ThisMachineHasSome)
{
    const MemoryStatus m = ReadMemoryStatus();
    EXPECT_GT(m.totalKb, 0);
    EXPECT_LE(m.availableKb, m.totalKb);
}

} // namespace
