#include "widgets/LiveRefresh.h"

#include "app/IniStore.h"
#include "app/keys/WidgetKeys.h"
#include "app/textfil.h"
#include "data/engine/ServerWait.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "widgets/DbGridModel.h"

#include <QEvent>
#include <QWidget>

namespace {
// How often a change that had to wait for an edit looks again.
constexpr int kWaitMs = 200;
} // namespace

bool LiveRefresh::enabled()
{
    const std::optional<qint32> v = IniTextToInteger(ReadIniString(ini::OppdaterAutomatisk));
    return !v || *v != 0;
}

LiveRefresh::LiveRefresh(QWidget* window, std::vector<DbGridModel*> grids) : QObject(window), window_(window)
{
    soon_.setSingleShot(true);
    connect(&soon_, &QTimer::timeout, this, &LiveRefresh::reloadDue);
    connect(&watch_, &ChangeWatch::changed, this, [this](Table* t) {
        due_.insert(t);
        // Changes that arrive before the event loop turns share one round, and a wait already
        // running is not cut short.
        if (!soon_.isActive())
            soon_.start(0);
    });
    for (DbGridModel* g : grids) {
        grids_.emplace_back(g);
        if (Table* t = g->table())
            watch_.watch(*t);
    }
    window->installEventFilter(this);
    watch_.setPolling(window->isActiveWindow());
}

bool LiveRefresh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::ActivationChange)
        watch_.setPolling(window_->isActiveWindow());
    // What others committed while the window was away was heard by nobody
    // (the table stayed open in the data module): it shows what is there now.
    // A table closed meanwhile is read whole when the window opens it again.
    if (watched == window_ && event->type() == QEvent::Show) {
        for (const QPointer<DbGridModel>& g : grids_)
            if (g && g->table() && g->table()->isOpen())
                due_.insert(g->table());
        soon_.start(0);
    }
    return QObject::eventFilter(watched, event);
}

void LiveRefresh::reloadDue()
{
    // While the program waits for the server, the rows are read after the wait.
    if (ServerWait::busy()) {
        soon_.start(kWaitMs);
        return;
    }
    std::set<Table*> waiting;
    for (Table* t : due_) {
        for (const QPointer<DbGridModel>& g : grids_) {
            if (!g || g->table() != t)
                continue;
            const bool free = t->isOpen() && t->state() == Table::State::Browse && !t->controlsDisabled()
                              && t->connection() && t->connection()->transactionDepth() == 0;
            if (!free) {
                if (t->isOpen())
                    waiting.insert(t);
            } else if (!g->reloadShown()) {
                WriteLog(QStringLiteral("FEIL: ") + t->tableName + QStringLiteral(" kan ikke leses på nytt: ") + t->lastError());
            }
        }
    }
    due_ = std::move(waiting);
    if (!due_.empty())
        soon_.start(kWaitMs);
}
