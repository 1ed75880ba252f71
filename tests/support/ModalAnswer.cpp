/*
 * Answers a test's modal windows from a timer, since the test itself is blocked inside the
 * window's own event loop. Calls such as AnswerModal queue an entry and hand back a shared
 * ModalSeen, and tick() matches the front entry with the active modal window, fills in that
 * ModalSeen and clicks or closes. Queue, unexpected titles and grace timer live in one Watch, so
 * answers are used in the order they were queued.
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>

namespace {

struct Pending {
    QString button; // empty: close through the title bar
    bool close = false;
    ModalInspector inspect;
    std::shared_ptr<ModalSeen> seen;
    std::function<bool(QWidget*)> ready; // none: at once
    // The modal window up when the answer was queued: the answer is for the
    // next one, not for it (a window that runs the test's steps).
    QPointer<QWidget> before = QApplication::activeModalWidget();
};

struct Watch {
    std::deque<Pending> queue;
    QStringList unexpected;
    // Compared as an address and never followed, so it may outlive its window.
    QWidget* waitingSince = nullptr;
    QDeadlineTimer grace;
};

Watch& watch()
{
    static Watch w;
    return w;
}

QString plain(QString text)
{
    // Both sides of the comparison go through here, so "&Avbryt" on a button matches "Avbryt" from
    // a test.
    return text.remove(QLatin1Char('&')).trimmed();
}

void record(QWidget* w, ModalSeen& seen)
{
    seen.title = w->windowTitle();
    for (QLabel* l : w->findChildren<QLabel*>())
        seen.texts << l->text();
}

void tick()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        watch().waitingSince = nullptr;
        return;
    }
    Watch& w = watch();
    if (w.queue.empty()) {
        // The first tick that sees the window starts 3000 ms of grace; later ticks only check it,
        // so a test may still queue its answer in that time.
        if (w.waitingSince != modal) {
            w.waitingSince = modal;
            w.grace = QDeadlineTimer(3000);
        } else if (w.grace.hasExpired()) {
            w.unexpected << modal->windowTitle();
            modal->close();
            w.waitingSince = nullptr;
        }
        return;
    }
    if (w.queue.front().before == modal)
        return;
    if (w.queue.front().ready && !w.queue.front().ready(modal)) {
        // The answer is not for this window, or the ask it waits for never comes.
        if (w.waitingSince != modal) {
            w.waitingSince = modal;
            w.grace = QDeadlineTimer(3000);
        } else if (w.grace.hasExpired()) {
            w.unexpected << modal->windowTitle() + QStringLiteral(": not the one for ") + w.queue.front().button;
            modal->close();
            w.waitingSince = nullptr;
        }
        return;
    }
    // Moved out and popped before the inspector or the click runs other code, so that code finds a
    // queue without this entry, and clearing the queue cannot destroy the answer in use.
    Pending p = std::move(w.queue.front());
    w.queue.pop_front();
    record(modal, *p.seen);
    if (p.inspect)
        p.inspect(modal);
    if (p.close) {
        p.seen->answered = true;
        modal->close();
        return;
    }
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
        if (b->isVisible() && plain(b->text()) == plain(p.button)) {
            // Set before the click, as the click may run code that already reads it.
            p.seen->answered = true;
            b->click();
            return;
        }
    }
    w.unexpected << modal->windowTitle() + QStringLiteral(": no button ") + p.button;
    modal->close();
}

std::shared_ptr<ModalSeen> enqueue(Pending p)
{
    p.seen = std::make_shared<ModalSeen>();
    // Copied before p is moved away; the caller's copy outlives the queue entry, and answered
    // stays false if no window took it.
    auto seen = p.seen;
    watch().queue.push_back(std::move(p));
    return seen;
}

} // namespace

std::shared_ptr<ModalSeen> AnswerModal(const QString& buttonText, ModalInspector inspect)
{
    return enqueue(Pending{buttonText, false, std::move(inspect), nullptr, {}});
}

std::shared_ptr<ModalSeen> AnswerModalWhen(const QString& buttonText, std::function<bool(QWidget*)> ready,
                                           ModalInspector inspect)
{
    return enqueue(Pending{buttonText, false, std::move(inspect), nullptr, std::move(ready)});
}

std::shared_ptr<ModalSeen> CloseModal(ModalInspector inspect)
{
    return enqueue(Pending{QString(), true, std::move(inspect), nullptr, {}});
}

QStringList TakeUnexpectedModals()
{
    QStringList out = watch().unexpected;
    watch().unexpected.clear();
    return out;
}

void ClearModalAnswers()
{
    watch().queue.clear();
}

void StartModalWatch()
{
    // Needs the QApplication to exist, as the timer is its child.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, &tick);
    timer->start(5);
}
