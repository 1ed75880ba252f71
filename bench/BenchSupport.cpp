/*
 * Times the two sides of a benchmark case and keeps their medians. Both comparing functions end in
 * report, which prints a figure and adds it to one shared list. That list takes its line count
 * from the last SetLines, so the count must be set before the cases run.
 */
#include "BenchSupport.h"

#include "data/engine/Table.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace bench {

// Volatile, so the compiler must carry out each write and cannot drop the reads that feed it.
volatile double sink = 0;

namespace {
constexpr double kLongRunMs = 2000;
std::vector<Result> results;
qint64 currentLines = 0;
} // namespace

const std::vector<Result>& Results()
{
    return results;
}

void SetLines(qint64 lines)
{
    currentLines = lines;
}

double elapsedMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// After a warm-up of over two seconds, seven runs become three, while a smaller count stays as it
// is.
double medianMs(const std::function<void()>& work, int runs)
{
    // A run of seconds varies little against its length; ten million lines
    // would otherwise keep a case busy for minutes.
    if (elapsedMs(work) > kLongRunMs) // the warm-up
        runs = std::min(runs, 3);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With seven runs this is the fourth shortest; an even count gives the upper of the two middle
    // ones. There must be at least one run.
    return times[times.size() / 2];
}

double medianPreparedMs(const std::function<void()>& prepare, const std::function<void()>& work, int runs)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        prepare();
        const double ms = elapsedMs(work);
        if (i > 0) // the first one warms up
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A ratio above 1 means that ours is the slower. The extra text follows the ratio directly, so it
// brings its own leading space.
void report(const char* backend, const char* name, double ours, double base, const char* extra)
{
    results.push_back({backend, name, currentLines, ours, base});
    std::printf("%s.%s ours_ms=%.3f base_ms=%.3f ratio=%.2f%s\n", backend, name, ours, base, ours / base, extra);
    // Shows the figure at once, even when the output goes to a pipe or a file.
    std::fflush(stdout);
}

void compare(const char* backend, const char* name, const std::function<void()>& ours, const std::function<void()>& base,
             const char* extra, int runs, int operations)
{
    const double o = medianMs(ours, runs) / operations;
    const double b = medianMs(base, runs) / operations;
    report(backend, name, o, b, extra);
}

void compareInTurn(const char* backend, const char* name, const Side& ours, const Side& base, const char* extra, int runs,
                   int operations)
{
    std::vector<double> o, b;
    for (int i = 0; i <= runs; ++i) {
        ours.prepare();
        const double ms = elapsedMs(ours.work);
        base.prepare();
        const double baseMs = elapsedMs(base.work);
        if (i > 0) { // the first turn warms up
            o.push_back(ms);
            b.push_back(baseMs);
        }
    }
    std::sort(o.begin(), o.end());
    std::sort(b.begin(), b.end());
    report(backend, name, o[o.size() / 2] / operations, b[b.size() / 2] / operations, extra);
}

// The second field of statm is the resident size in pages, counted here as 4096 bytes each: 2560
// pages give 10 MB. Where the file cannot be opened the answer is 0.
double rssMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 / (1024 * 1024) : 0;
}

void readAll(Table& t)
{
    for (int i = 0; i < t.fieldCount(); ++i) {
        // A text counts by its length, any other kind by its number.
        const Value& v = t.field(i).value();
        sink = sink + (v.kind() == Value::Kind::Text ? double(v.toText().size()) : v.toFloat());
    }
}

} // namespace bench
