/*
 * Feeds timed key presses to Skanner and compares its answer to each one, then checks that
 * SkanneKoe handles codes one at a time. Times are plain numbers passed in with each key, so no
 * test waits for a real clock. The verdicts are compared key by key, while the code text is
 * compared as the last key left it.
 */
#include "items/SkanneKoe.h"
#include "items/Skanner.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Tast = Skanner::Tast;
using Svar = Skanner::Svar;

struct Slag {
    Tast tast;
    const char* tekst;
    qint64 ms; // after the key before it
};

struct Case {
    const char* name;
    std::vector<Slag> slag;
    std::vector<Svar> svar;
    QString kode; // of the last key, when it is a scan
};

// The default gap of 5 is well inside the limit of 30 given to Skanner, so a case spells out the
// gaps that matter to it.
Slag c(const char* t, qint64 ms = 5) { return {Tast::Tegn, t, ms}; }
Slag enter(qint64 ms = 5) { return {Tast::Enter, "", ms}; }

TEST(Skanner, TellsAScanFromTypingByTheGapsBetweenKeys)
{
    // The limit is inclusive: gaps of exactly 30 still scan, while 31 releases the held keys and
    // starts holding anew. Two characters with fast gaps end in Slipp and three in Skann, so speed
    // alone does not make a code.
    const Case cases[] = {
        {"fast code and Enter", {c("A", 0), c("-"), c("1"), enter()}, {Svar::Hold, Svar::Hold, Svar::Hold, Svar::Skann}, "A-1"},
        {"gaps at the limit still scan", {c("1", 0), c("2", 30), c("3", 30), enter(30)},
         {Svar::Hold, Svar::Hold, Svar::Hold, Svar::Skann}, "123"},
        {"typed by hand", {c("1", 0), c("2", 120), c("3", 90), enter(150)},
         {Svar::Hold, Svar::SlippOgHold, Svar::SlippOgHold, Svar::Slipp}, ""},
        {"one gap over the limit", {c("1", 0), c("2"), c("3", 31), enter()},
         {Svar::Hold, Svar::Hold, Svar::SlippOgHold, Svar::Slipp}, ""},
        {"a slow Enter after a fast burst", {c("1", 0), c("2"), c("3"), enter(200)},
         {Svar::Hold, Svar::Hold, Svar::Hold, Svar::Slipp}, ""},
        {"a key roll is not a code", {c("o", 0), c("k", 8), enter(8)}, {Svar::Hold, Svar::Hold, Svar::Slipp}, ""},
        {"Enter alone", {enter(0)}, {Svar::Slipp}, ""},
        {"Shift for capitals is part of the scan",
         {{Tast::Modifikator, "", 0}, c("A", 400), {Tast::Modifikator, "", 3}, c("B"), c("C"), enter()},
         {Svar::Slipp, Svar::Hold, Svar::Hold, Svar::Hold, Svar::Hold, Svar::Skann}, "ABC"},
        {"another key ends the burst as typing", {c("1", 0), c("2"), {Tast::Annet, "", 5}, c("3"), enter()},
         {Svar::Hold, Svar::Hold, Svar::Slipp, Svar::Hold, Svar::Slipp}, ""},
    };
    for (const Case& k : cases) {
        Skanner s(30);
        qint64 now = 1000;
        std::vector<Svar> got;
        QString kode;
        for (const Slag& slag : k.slag) {
            // Gaps add up from 1000: the keys typed by hand arrive at 1000, 1120, 1210 and 1360.
            now += slag.ms;
            const Skanner::Utfall u = s.tast(slag.tast, QString::fromUtf8(slag.tekst), now);
            got.push_back(u.svar);
            kode = u.kode;
        }
        EXPECT_EQ(got, k.svar) << k.name;
        EXPECT_EQ(kode, k.kode) << k.name;
        EXPECT_FALSE(s.holder()) << k.name; // every burst ended in Enter
    }
}

TEST(Skanner, ScansOneAfterAnother)
{
    Skanner s(30);
    qint64 now = 0;
    QStringList codes;
    for (const char* code : {"10-200", "10-201"}) {
        for (const char ch : QByteArray(code))
            s.tast(Tast::Tegn, QString(QChar(ch)), now += 4);
        codes << s.tast(Tast::Enter, {}, now += 4).kode;
        now += 500;
    }
    EXPECT_EQ(codes, (QStringList{QStringLiteral("10-200"), QStringLiteral("10-201")}));
}

TEST(SkanneKoe, CodesThatArriveDuringWorkWaitTheirTurn)
{
    QStringList done;
    int depth = 0, deepest = 0;
    // The handler needs the queue that is built from it, so it goes through a pointer set before
    // the first add.
    SkanneKoe* self = nullptr;
    SkanneKoe koe([&](const QString& kode) {
        deepest = std::max(deepest, ++depth);
        // The first booking is slow: two more scans come in meanwhile.
        if (kode == QLatin1String("1")) {
            self->add(QStringLiteral("2"));
            self->add(QStringLiteral("3"));
            EXPECT_EQ(self->waiting(), 2u);
        }
        done << kode;
        --depth;
    });
    self = &koe;
    koe.add(QStringLiteral("1"));
    koe.add(QStringLiteral("4"));
    EXPECT_EQ(done.join(QLatin1Char(',')), QStringLiteral("1,2,3,4"));
    // A depth of 1 shows that add, called from inside the handler, queued the code instead of
    // starting a nested run.
    EXPECT_EQ(deepest, 1);
    EXPECT_FALSE(koe.working());
    EXPECT_EQ(koe.waiting(), 0u);
}

} // namespace
