#pragma once
#include <QDeadlineTimer>
#include <QObject>
#include <functional>

// The program waiting for the database server. The program runs on one
// thread, so a wait that lasts is shown and the windows paint meanwhile: the
// layer above gives the sign. Nothing that runs meanwhile may send a
// statement on the link that waits; work the event loop starts on its own
// (timers, notices) goes through whenFree.
class ServerWait {
public:
    // After this long the sign is told once every slice: the windows paint.
    static constexpr int kPaintAfterMs = 100;
    static constexpr int kSliceMs = 50;

    struct Sign {
        std::function<void(qint64 waitedMs)> waiting;
        std::function<void()> over; // a wait that the sign was told of has ended
    };
    static void setSign(Sign sign);

    // The program waits from here until the object goes; waits inside it are part of it.
    ServerWait();
    ~ServerWait();
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    // Until the socket is ready for the events or until has passed (0); a
    // negative socket waits out the time. poll's answer otherwise.
    int poll(int socket, short events, const QDeadlineTimer& until);

    static bool busy();
    // fn from the event loop, once no wait is in flight; never once context is gone.
    static void whenFree(QObject* context, std::function<void()> fn);
};
