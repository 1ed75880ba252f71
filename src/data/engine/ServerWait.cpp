/*
 * Keeps one shared count of nested waits and polls a socket in short slices, so that a long wait
 * can be shown. The outermost ServerWait starts the clock, poll calls the sign, and the outermost
 * destructor ends the sign and releases the work that whenFree held back. The shared state has no
 * lock, so all of this belongs on one thread.
 */
#include "data/engine/ServerWait.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <poll.h>
#include <utility>
#include <vector>

namespace {

struct State {
    ServerWait::Sign sign;
    int depth = 0;
    QElapsedTimer clock;
    bool told = false; // the sign knows of this wait
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> deferred;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void ServerWait::setSign(Sign sign)
{
    state().sign = std::move(sign);
}

ServerWait::ServerWait()
{
    State& s = state();
    if (s.depth++ == 0)
        s.clock.start();
}

ServerWait::~ServerWait()
{
    State& s = state();
    if (--s.depth > 0)
        return;
    if (std::exchange(s.told, false) && s.sign.over)
        s.sign.over();
    // Each piece goes through whenFree again, so it is tested anew in case another wait has begun
    // by then.
    for (auto& [context, fn] : std::exchange(s.deferred, {}))
        if (context)
            whenFree(context, std::move(fn));
}

int ServerWait::poll(int socket, short events, const QDeadlineTimer& until)
{
    State& s = state();
    for (;;) {
        const qint64 left = until.remainingTime();
        if (left == 0)
            return 0;
        pollfd p{socket, events, 0};
        // A deadline without end reports -1 and gets full slices; with 120 ms left the slices are
        // at most 50, 50 and 20.
        const int n = ::poll(&p, 1, left < 0 ? kSliceMs : int(std::min<qint64>(left, kSliceMs)));
        if (n > 0 || (n < 0 && errno != EINTR))
            return n;
        const qint64 waited = s.clock.elapsed();
        if (waited < kPaintAfterMs || !s.sign.waiting)
            continue;
        s.told = true;
        s.sign.waiting(waited);
    }
}

bool ServerWait::busy()
{
    return state().depth > 0;
}

void ServerWait::whenFree(QObject* context, std::function<void()> fn)
{
    QTimer::singleShot(0, context, [context = QPointer<QObject>(context), fn = std::move(fn)]() mutable {
        if (busy())
            state().deferred.emplace_back(context, std::move(fn));
        else
            fn();
    });
}
