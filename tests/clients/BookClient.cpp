// A client of the data module for the reliability and load tests: books one
// piece of an item again and again and says after each booking that it was
// saved, with the time the booking took.
//   uttak-bookclient [--hver] ITEMS COUNT [start options...]
// ITEMS: an item number, or several separated by commas, booked in turn from
// a place of the client's own; COUNT: how many bookings, or a time to book
// for ("60s"). Each booking prints "booked N MICROSECONDS".
// --hver: each item once, from the first, going on after a booking that
// failed; each booking prints "lagret ITEM", "feilet ITEM" or "uvisst ITEM"
// (the server's answer lost and not found out).
// APPDATA and the working folder are the caller's; the settings there say
// which database to use.
#include "app/Program.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/datafile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool each = args.size() > 1 && args[1] == QLatin1String("--hver");
    if (each)
        args.removeAt(1);
    if (args.size() < 3)
        return 64;
    const QStringList items = args[1].split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool timed = args[2].endsWith(QLatin1Char('s'));
    bool ok = false;
    const int amount = (timed ? args[2].chopped(1) : args[2]).toInt(&ok);
    if (items.isEmpty() || !ok || amount < 0)
        return 64;
    EnvironmentStartup(args.mid(3));
    // Nobody answers windows here: a window that waits is a failure to report, not a hang.
    CloseWaitingWindows(200);
    int booked = 0;
    bool failed = false;
    {
        Engine engine;
        TDataFiler module(engine);
        module.DataFilerCreate();
        if (!Program().halted && engine.active()) {
            const qsizetype from = each ? 0 : QRandomGenerator::global()->bounded(items.size());
            QElapsedTimer run, one;
            run.start();
            for (int tried = 0; (timed ? run.elapsed() < amount * 1000LL : tried < amount) && (!each || tried < items.size());
                 ++tried) {
                one.start();
                const QString item = items[(from + tried) % items.size()];
                const bool found = module.FinnVareNr(item);
                const bool saved = found && module.BokfoerUttak(1.0);
                if (each) {
                    std::printf("%s %s\n", saved ? "lagret" : found && module.UttakUvisst() ? "uvisst" : "feilet", qPrintable(item));
                } else if (!saved) {
                    failed = true;
                    break;
                }
                if (saved)
                    std::printf("booked %d %lld\n", ++booked, one.nsecsElapsed() / 1000);
                std::fflush(stdout);
            }
        } else {
            failed = true;
        }
    }
    EnvironmentShutdown();
    return failed ? 1 : 0;
}
