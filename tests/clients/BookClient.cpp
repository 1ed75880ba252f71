// A client of the data module for the reliability and load tests: books one
// piece of an item again and again and says after each booking that it was
// saved, with the time the booking took.
//   uttak-bookclient ITEMS COUNT [start options...]
// ITEMS: an item number, or several separated by commas, booked in turn from
// a place of the client's own; COUNT: how many bookings, or a time to book
// for ("60s"). Each booking prints "booked N MICROSECONDS".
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
    const QStringList args = app.arguments();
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
            const qsizetype from = QRandomGenerator::global()->bounded(items.size());
            QElapsedTimer run, one;
            run.start();
            while (timed ? run.elapsed() < amount * 1000LL : booked < amount) {
                one.start();
                if (!module.FinnVareNr(items[(from + booked) % items.size()]) || !module.BokfoerUttak(1.0)) {
                    failed = true;
                    break;
                }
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
