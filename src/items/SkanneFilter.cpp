#include "items/SkanneFilter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace {

// Time stamps of the window system wander from the arrival of a key on a busy
// machine; held keys are given this much more before they count as typing.
constexpr qint64 kSlakk = 50;

Skanner::Tast slagAv(const QKeyEvent& e)
{
    // Some scanners end a code with a line feed instead of Return.
    if (e.text() == QLatin1String("\n"))
        return e.modifiers() != Qt::NoModifier ? Skanner::Tast::Annet : Skanner::Tast::Enter;
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (e.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ? Skanner::Tast::Annet : Skanner::Tast::Enter;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return Skanner::Tast::Modifikator;
    default:
        break;
    }
    // A key held down repeats as fast as a scanner types.
    const bool command = (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::NoModifier;
    if (e.isAutoRepeat() || command || e.text().size() != 1 || !e.text().at(0).isPrint())
        return Skanner::Tast::Annet;
    return Skanner::Tast::Tegn;
}

} // namespace

SkanneFilter::SkanneFilter(qint64 maksPauseMs, std::function<void(const QString&)> skannet, QObject* parent)
    : QObject(parent), skanner_(maksPauseMs), skannet_(std::move(skannet)),
      klokke_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &SkanneFilter::sjekkPause);
}

SkanneFilter::~SkanneFilter() = default;

bool SkanneFilter::tast(QObject* receiver, QKeyEvent* event)
{
    if (sender_)
        return false;
    if (event->type() == QEvent::KeyRelease) {
        // A release keeps its place behind its press while the burst is held.
        if (!holder())
            return false;
        hold(receiver, event);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const qint64 time = event->timestamp() != 0 ? qint64(event->timestamp()) : klokke_();
    const Skanner::Utfall u = skanner_.tast(slagAv(*event), event->text(), time);
    switch (u.svar) {
    case Skanner::Svar::Hold:
        hold(receiver, event);
        return true;
    case Skanner::Svar::SlippOgHold:
        slipp();
        hold(receiver, event);
        return true;
    case Skanner::Svar::Slipp:
        slipp();
        return false;
    case Skanner::Svar::Skann:
        holdt_.clear();
        pause_.stop();
        skannet_(u.kode);
        return true;
    }
    return false;
}

void SkanneFilter::hold(QObject* receiver, QKeyEvent* event)
{
    holdt_.push_back({receiver, std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event->clone()))});
    if (event->type() == QEvent::KeyPress) {
        ankomst_ = klokke_();
        pause_.start(int(skanner_.maksPause() + kSlakk));
    }
}

void SkanneFilter::sjekkPause()
{
    if (!holder())
        return;
    const qint64 left = skanner_.maksPause() + kSlakk - (klokke_() - ankomst_);
    if (left > 0) {
        pause_.start(int(std::max<qint64>(left, 1)));
        return;
    }
    slipp();
}

void SkanneFilter::slipp()
{
    pause_.stop();
    skanner_.slipp();
    std::vector<Holdt> keys = std::move(holdt_);
    holdt_.clear();
    sender_ = true;
    for (Holdt& h : keys) {
        // Each key goes where the focus is now, as it would have: the first one
        // may have opened a cell editor that takes the rest.
        QObject* to = h.receiver;
        if (auto* w = qobject_cast<QWidget*>(to); w && w->window()->focusWidget())
            to = w->window()->focusWidget();
        if (to)
            QCoreApplication::sendEvent(to, h.event.get());
    }
    sender_ = false;
}
