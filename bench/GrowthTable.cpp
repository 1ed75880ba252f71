/*
 * Prints one table for each backend, with a row per case, a column per number of lines and the
 * growth of both sides. Backends and cases keep the order in which they first appear, and each
 * cell is then looked up by backend, case and lines, so a missing result becomes a dash. The sizes
 * must not be empty, since the growth is taken between the first and the last.
 */
#include "GrowthTable.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

const bench::Result* find(const std::vector<bench::Result>& results, const QByteArray& backend, const QByteArray& name,
                          qint64 lines)
{
    // With duplicates, the earliest result wins.
    for (const bench::Result& r : results)
        if (r.backend == backend && r.name == name && r.lines == lines)
            return &r;
    return nullptr;
}

// Numbers as the figures above print them, in the C library's locale.
QByteArray cell(const bench::Result* r)
{
    if (!r)
        return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f / %.3f", r->ours, r->base);
    return buf;
}

QByteArray growth(const bench::Result* from, const bench::Result* to, double bench::Result::*side)
{
    // The member pointer picks the side to compare: 2 ms growing to 50 ms gives 25.0x. A start of
    // zero gives a dash, not a division by zero.
    if (!from || !to || from->*side <= 0)
        return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1fx", to->*side / (from->*side));
    return buf;
}

} // namespace

void PrintGrowthTable(const std::vector<bench::Result>& results, const std::vector<qint64>& sizes)
{
    std::vector<QByteArray> backends;
    for (const bench::Result& r : results)
        if (std::find(backends.begin(), backends.end(), r.backend) == backends.end())
            backends.push_back(r.backend);
    // Groups the digits in the headings, 1000000 as 1,000,000, whatever the system's locale.
    const QLocale en(QLocale::English);
    for (const QByteArray& backend : backends) {
        std::vector<QByteArray> names;
        for (const bench::Result& r : results)
            if (r.backend == backend && std::find(names.begin(), names.end(), r.name) == names.end())
                names.push_back(r.name);
        std::printf("\ngrowth, %s: ms, ours / plain, at each number of lines; then how much each side grew\n",
                    backend.constData());
        std::printf("%-14s", "case");
        for (qint64 n : sizes)
            std::printf(" %24s", qPrintable(en.toString(n)));
        std::printf(" %8s %8s\n", "ours", "plain");
        for (const QByteArray& name : names) {
            std::printf("%-14s", name.constData());
            for (qint64 n : sizes)
                std::printf(" %24s", cell(find(results, backend, name, n)).constData());
            const bench::Result* first = find(results, backend, name, sizes.front());
            const bench::Result* last = find(results, backend, name, sizes.back());
            std::printf(" %8s %8s\n", growth(first, last, &bench::Result::ours).constData(),
                        growth(first, last, &bench::Result::base).constData());
        }
    }
    std::fflush(stdout);
}
