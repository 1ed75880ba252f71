// A client of the data module for the reliability tests: books one piece of
// an item again and again and says after each booking that it was saved.
//   uttak-bookclient ITEMNUMBER COUNT [start options...]
// APPDATA and the working folder are the caller's; the settings there say
// which database to use.
#include "app/Program.h"
#include "app/WindowSystem.h"
#include "app/kt_reg.h"
#include "data/datafile.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 64;
    const QString item = args[1];
    const int count = args[2].toInt();
    EnvironmentStartup(args.mid(3));
    // Nobody answers windows here: a window that waits is a failure to report, not a hang.
    CloseWaitingWindows(200);
    int booked = 0;
    {
        Engine engine;
        TDataFiler module(engine);
        module.DataFilerCreate();
        if (!Program().halted && engine.active()) {
            for (int i = 0; i < count; ++i) {
                if (!module.FinnVareNr(item) || !module.BokfoerUttak(1.0))
                    break;
                std::printf("booked %d\n", ++booked);
                std::fflush(stdout);
            }
        }
    }
    EnvironmentShutdown();
    return booked == count ? 0 : 1;
}
