/*
 * Runs several booking clients at once as separate processes, then collects the booking times they
 * print and counts the clients that failed. The times of all clients end up in one list, from
 * which the percentiles are taken.
 */
#include "LoadRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <memory>

double LoadResult::percentileMs(double p) const
{
    // With no bookings, sorted.size() - 1 below would wrap around.
    if (microseconds.empty())
        return 0;
    std::vector<qint64> sorted = microseconds;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: for 200 times and p = 95, the 190th smallest, at index 189.
    const size_t at = std::min(sorted.size() - 1, size_t(std::ceil(p / 100.0 * double(sorted.size()))) - 1);
    return double(sorted[at]) / 1000.0;
}

LoadResult RunLoad(const LoadPlan& plan)
{
    LoadResult result;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), plan.appData);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList args = QStringList{plan.items.join(QLatin1Char(',')), QString::number(plan.seconds) + QLatin1Char('s')}
                             + plan.startOptions;
    std::vector<std::unique_ptr<QProcess>> clients;
    QElapsedTimer all; // for the limit of the wait
    all.start();
    for (int i = 0; i < plan.clients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(plan.workFolder);
        p->start(plan.client, args);
        clients.push_back(std::move(p));
    }
    // Each client ends by itself once its time is up, after its start-up.
    const int limitMs = (plan.seconds + 60) * 1000;
    for (const auto& p : clients) {
        // The limit is shared and runs from before the first start, so 60 seconds of booking allow
        // 120 in all; a late client still gets one second.
        const bool ended = p->waitForFinished(std::max<qint64>(1000, limitMs - all.elapsed()));
        if (!ended) {
            p->kill();
            p->waitForFinished(5000);
        }
        // Bookings a client printed before it failed or was killed count too.
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "booked")
                result.microseconds.push_back(words[2].toLongLong());
        }
        if (!ended || p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            ++result.failedClients;
            result.failures += QString::fromLocal8Bit(p->readAllStandardError()).trimmed() + QLatin1Char('\n');
        }
    }
    // Each client books for the plan's time once it has started up.
    result.seconds = plan.seconds;
    return result;
}
