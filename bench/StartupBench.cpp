/*
 * Measures how long the program and a plain Qt program take from the making of the process to
 * their first painted rows. A temporary folder gets the settings, and a copy of the data is made
 * on SQLite or, when a server is given, on PostgreSQL. The two programs are then started in turn
 * with a probe loaded into them, which leaves its times in a text file that is read once the
 * process has ended. The medians are reported if all the rounds went well.
 */
#include "StartupBench.h"

#include "BenchRun.h"
#include "BenchSupport.h"
#include "DataCache.h"
#include "EngineSetup.h"
#include "WindowQueries.h"
#include "plain/PlainSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace bench;

namespace {

constexpr int kRuns = 7; // each side, after one warm-up each
// Applies to the start and to the end separately, so a process can take up to twice this before it
// is given up.
constexpr int kWaitMs = 150000;

// The probe's times are subtracted from this one, so they must come from the same steady clock; a
// wall clock could jump between the two readings.
qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One start, in ms from just before the process was made.
struct Start {
    bool ok = false;
    // app and shown stay 0 when the probe gave no such time; a start without a painted time is not
    // ok.
    double app = 0, shown = 0, painted = 0;
    QString view; // "WxH" of the painted rows
    QString why;
};

Start startOnce(const QString& program, const QStringList& args, const QString& window, const QString& appData)
{
    const QString out = QDir(appData).filePath(QStringLiteral("probe.txt"));
    // Both sides use the same file name, so a start that writes nothing would otherwise be read
    // with the times of the one before.
    QFile::remove(out);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Loads the probe into the started process; the two variables after it pass on the file to
    // write and the name of the window. Both sides get the same environment, so the probe's own
    // cost falls on both.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(UTTAK_PAINT_PROBE));
    env.insert(QStringLiteral("UTTAK_PROBE_OUT"), out);
    env.insert(QStringLiteral("UTTAK_PROBE_WINDOW"), window);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QDir(appData).filePath(QStringLiteral("work")));
    p.setProcessChannelMode(QProcess::MergedChannels);
    Start s;
    // Taken before the start, so that making the process is part of the time.
    const qint64 started = now();
    p.start(program, args);
    if (!p.waitForStarted(kWaitMs) || !p.waitForFinished(kWaitMs)) {
        s.why = QStringLiteral("did not end: ") + p.errorString();
        // Killed and waited for, so that the process is not left running when the QProcess goes
        // out of scope.
        p.kill();
        p.waitForFinished(5000);
        return s;
    }
    QFile f(out);
    if (!f.open(QIODevice::ReadOnly)) {
        s.why = QStringLiteral("no probe file; exit ") + QString::number(p.exitCode()) + QStringLiteral(": ")
                + QString::fromLocal8Bit(p.readAll().right(400));
        return s;
    }
    qint64 app = 0, shown = 0, painted = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        const QByteArray key = line.left(eq), value = line.mid(eq + 1);
        if (key == "app_ns")
            app = value.toLongLong();
        else if (key == "shown_ns")
            shown = value.toLongLong();
        else if (key == "painted_ns")
            painted = value.toLongLong();
        else if (key == "view")
            s.view = QString::fromLatin1(value);
    }
    // 0 means that no painted line was read, or none with a number; the tail of the process's
    // output then goes into the reason.
    if (painted == 0) {
        s.why = QStringLiteral("nothing painted: ") + QString::fromLocal8Bit(p.readAll().right(400));
        return s;
    }
    // From nanoseconds on the clock to ms since the start: started at 1,000,000,000 and painted at
    // 1,250,000,000 gives 250.0.
    auto ms = [&](qint64 t) { return t > 0 ? double(t - started) / 1e6 : 0.0; };
    s.ok = true;
    s.app = ms(app);
    s.shown = ms(shown);
    s.painted = ms(painted);
    return s;
}

// Takes a copy, so the caller's times keep their order. With 7 values it is the fourth smallest,
// v[3]; with an even count it is the upper of the two in the middle.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The steps are chained: the folder is made before the file is opened, and a short write or a
// failed flush counts as a failure too.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    const bool ok = QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly | QIODevice::Truncate)
                    && f.write(bytes) == bytes.size() && f.flush();
    f.close();
    return ok;
}

} // namespace

void RunStartupCase(const Run& run, const PgServer* server)
{
    if (!run.wants("startup"))
        return;
    QTemporaryDir appData;
    const QDir root(appData.path() + QStringLiteral("/Skarvona"));
    // The process id keeps two benchmarks on the same server from using one database.
    const QString database = QStringLiteral("uttak_bench_start_") + QString::number(::getpid());
    QString err;
    benchdata::Copy copy;
    QByteArray ini = "[STANDARD]\r\nautologon=1\r\n";
    QStringList args{QStringLiteral("-autologon")};
    PlainSource plain;
    // The work folder must be there before the first start, as both programs get it as their
    // working directory.
    bool ready = appData.isValid() && QDir().mkpath(appData.path() + QStringLiteral("/work"));
    if (ready && !server) {
        // The default alias of a fresh machine.
        const QString folder = root.filePath(QStringLiteral("data/ff2"));
        ready = benchdata::SqliteCopy(run.lineCount, folder, &copy, &err);
        ini += "Net_Alias=Tindravik\r\nVarer_databaseTekst_0=Tindravik\r\n";
        plain = {QStringLiteral("QSQLITE"), QDir(folder).filePath(QStringLiteral("tabeller.sqlite")), {}, {}, 0};
    } else if (ready) {
        ready = benchdata::PostgresCopy(*server, run.lineCount, database, &copy, &err);
        ini += "Net_Alias=bench\r\nVarer_databaseTekst_0=bench\r\nNet_Protokoll=TCP/IP\r\nNet_Servernavn="
               + server->serverName(database).toUtf8() + "\r\n";
        args << QStringLiteral("--user") << server->user;
        plain = {QStringLiteral("QPSQL"), database, server->host, server->user, server->port};
    }
    if (ready && !writeFile(root.filePath(QStringLiteral("etc/SKARVONA.INI")), ini))
        err = QStringLiteral("cannot write the settings");
    // Both are tested because failing to write the settings sets the error text and leaves ready
    // true.
    if (!ready || !err.isEmpty()) {
        std::fprintf(stderr, "%s.startup: cannot be made ready: %s\n", run.name, qPrintable(err));
    } else {
        // The first of each side warms up; the plain window takes the size of the program's grid.
        std::vector<double> ours, theirs, oursApp, oursShown, theirsApp;
        // Used for the plain window until the program has reported the size of its own painted
        // rows.
        QString view = QStringLiteral("900x560");
        for (int i = 0; i <= kRuns; ++i) {
            // The program goes first in each round, so that the plain start after it can take over
            // its size.
            const Start a = startOnce(QStringLiteral(UTTAK_PROGRAM), args, QStringLiteral("VareVindu"), appData.path());
            if (a.ok && !a.view.isEmpty())
                view = a.view;
            const Start b = startOnce(QStringLiteral(UTTAK_PLAIN_START),
                                      plain.arguments() + QStringList{QStringLiteral("--count"), LinesShown(run).count,
                                                                      QStringLiteral("--sql"), LinesShown(run).rows,
                                                                      QStringLiteral("--size"), view},
                                      QStringLiteral("PlainStart"), appData.path());
            for (const Start* s : {&a, &b})
                if (!s->ok)
                    std::fprintf(stderr, "%s.startup: %s %s\n", run.name, s == &a ? "the program" : "the plain program",
                                 qPrintable(s->why));
            // One failed start ends the rounds. There are then fewer than kRuns times and nothing
            // is reported, rather than a median over fewer starts.
            if (!a.ok || !b.ok)
                break;
            if (i == 0)
                continue;
            ours.push_back(a.painted);
            oursApp.push_back(a.app);
            oursShown.push_back(a.shown);
            theirs.push_back(b.painted);
            theirsApp.push_back(b.app);
        }
        if (int(ours.size()) == kRuns)
            report(run.name, "startup", median(ours), median(theirs),
                   qPrintable(QStringLiteral(" (%1 lines; ours: QApplication at %2 ms, window shown at %3 ms; plain: "
                                             "QApplication at %4 ms; median of %5 starts each)")
                                  .arg(QString::fromUtf8(run.overLines().mid(2).chopped(7)))
                                  .arg(median(oursApp), 0, 'f', 1)
                                  .arg(median(oursShown), 0, 'f', 1)
                                  .arg(median(theirsApp), 0, 'f', 1)
                                  .arg(kRuns)));
    }
    // Outside the branches above, so the database is also dropped when the copy or a start has
    // failed.
    if (server && !benchdata::DropPostgres(*server, database, &err))
        std::fprintf(stderr, "%s.startup: %s\n", run.name, qPrintable(err));
}
