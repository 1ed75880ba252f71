#include "ScanBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainBooking.h"
#include "items/Velgvare.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace bench;

void RunScanBookCase(const Run& run)
{
    if (!run.wants("scan_book"))
        return;
    TVareUttakForm form;
    form.HentPanel->setVisible(true);
    form.Antall->setText(QStringLiteral("1"));
    form.Skannemodus->setChecked(true);
    form.show();
    // Keys as the scanner types them, straight after one another, to the control with the focus.
    auto press = [&form](int key, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(form.focusWidget(), &e);
    };
    // The line is saved once the status line says it is booked (after the
    // commit); the Enter ends once the grid has followed, which it does when
    // the event loop is free.
    QElapsedTimer clock;
    qint64 saved = 0;
    QObject::connect(form.StatusBar1, &QStatusBar::messageChanged, &form, [&](const QString& text) {
        if (text.startsWith(QStringLiteral("Bokført")))
            saved = clock.nsecsElapsed();
    });
    // Each scan takes turns with a plain booking of another item.
    int k = 0, missed = 0;
    std::vector<double> toSaved, toEnd, plainMs;
    for (int i = 0; i <= 51; ++i) {
        for (const QChar ch : benchdata::itemNumber((k += 7919) % benchdata::kItems))
            press(ch.toUpper().unicode(), QString(ch));
        saved = 0;
        clock.start();
        press(Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::sendPostedEvents(); // the grid finds the item's row once the event loop is free
        const qint64 end = clock.nsecsElapsed();
        if (saved == 0)
            ++missed;
        const double plainOne = elapsedMs([&] {
            PlainBooking(run, benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8(), true);
        });
        if (i > 0) { // the first one warms up
            toSaved.push_back(double(saved) / 1e6);
            toEnd.push_back(double(end) / 1e6);
            plainMs.push_back(plainOne);
        }
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double ours = median(toSaved), whole = median(toEnd);
    if (missed > 0)
        std::fprintf(stderr, "%s.scan_book: %d scans not booked: %s\n", run.name, missed,
                     qPrintable(form.StatusBar1->currentMessage()));
    const double plain = median(plainMs);
    form.hide();
    report(run.name, "scan_book", ours, plain,
           (" (from the Enter of a scan to its line saved, 100,000 items; the Enter done, with the grid on the item, "
            + QByteArray::number(whole, 'f', 3) + " ms)").constData());
}
