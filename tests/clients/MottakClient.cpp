// A second machine's goods receipt, for the tests of the buying loop: receives
// one line of an order as the receipt window does and prints how it went.
//   uttak-mottakclient NR VERSJON VARENR ANTALL HOLD [start options...]
// NR and VERSJON: the order as this machine read it. HOLD: "-" to commit at
// once, "drep" to be killed (SIGKILL) once every change is made and before
// the commit, or a number of milliseconds to wait there, holding the
// transaction open. Prints "lagret", "avvist MESSAGE" or "over MESSAGE".
// APPDATA and the working folder are the caller's.
#include "app/Program.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/datafile.h"
#include "items/innkjop/Mottak.h"

#include <QApplication>
#include <QThread>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6)
        return 64;
    bool ok[3] = {};
    const innkjop::Mottak m{args[1].toInt(&ok[0]), args[2].toLongLong(&ok[1]), args[3], args[4].toDouble(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2])
        return 64;
    const QString hold = args[5];
    EnvironmentStartup(args.mid(6));
    CloseWaitingWindows(200);
    int rc = 1;
    {
        Engine engine;
        TDataFiler module(engine);
        module.DataFilerCreate();
        Table* items = module.table(QStringLiteral("VareRegister"));
        if (!Program().halted && engine.active() && items && items->isOpen()) {
            // "venter": every change is made and the commit is next.
            std::function<void()> foerLagring;
            if (hold != QLatin1String("-"))
                foerLagring = [&hold] {
                    std::printf("venter\n");
                    std::fflush(stdout);
                    if (hold == QLatin1String("drep"))
                        std::raise(SIGKILL);
                    QThread::msleep(ulong(hold.toInt()));
                };
            const innkjop::MottakSvar s = innkjop::MottaVare(*items, m, innkjop::KostprisFraOppsett(), foerLagring);
            using U = innkjop::MottakSvar::Utfall;
            std::printf("%s %s\n", s.utfall == U::Lagret ? "lagret" : s.utfall == U::Over ? "over" : "avvist",
                        qPrintable(s.melding));
            rc = 0;
        }
    }
    std::fflush(stdout);
    EnvironmentShutdown();
    return rc;
}
