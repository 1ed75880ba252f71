#include "app/WindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// One edge of the frame: inside [low, high) when the size fits, else at low.
int fitEdge(int pos, int size, int low, int high)
{
    if (pos + size > high)
        pos = high - size;
    return std::max(pos, low);
}

QMargins frameOf(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Shown and drawn: the window manager has put its frame round it by now.
bool framed(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && handle && handle->isExposed();
}

// The frame that the window manager gives windows of this kind, taken from one
// it has framed already; none when there is none.
QMargins likelyFrame(const QWidget* window)
{
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || other->windowType() != window->windowType() || !framed(other))
            continue;
        const QMargins m = frameOf(other);
        if (!m.isNull())
            return m;
    }
    return {};
}

// Sets the place again once the window's own frame is known, when it differs
// from the one assumed.
class FrameWatch : public QObject {
public:
    static constexpr const char* kName = "FrameWatch";

    FrameWatch(QWidget* window, const QRect& frame, const QMargins& assumed)
        : QObject(window), window_(window), frame_(frame), assumed_(assumed), placed_(window->geometry())
    {
        setObjectName(kName);
        watch();
    }

    // The watch of a window whose own frame is not known yet, while it stands
    // where it was placed: its outer frame is then the one it was placed in.
    // Framing may have shifted it by its frame's top and left, as a window
    // manager keeps the frame where the window was asked to be.
    static const FrameWatch* waitingOn(const QWidget* window)
    {
        const auto* w = dynamic_cast<const FrameWatch*>(
            window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
        if (!w)
            return nullptr;
        const QMargins m = frameOf(window);
        const QRect now = window->geometry();
        return now == w->placed_ || now == w->placed_.translated(m.left(), m.top()) ? w : nullptr;
    }
    const QRect& frame() const { return frame_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange))
            watch();
        else if (event->type() == QEvent::Expose && framed(window_)) {
            window_->removeEventFilter(this);
            watched->removeEventFilter(this);
            setObjectName(QString()); // done: the window's own frame counts from here
            const QMargins actual = frameOf(window_);
            if (actual != assumed_)
                window_->setGeometry(frame_.marginsRemoved(actual));
            deleteLater();
        }
        return false;
    }

private:
    void watch()
    {
        window_->removeEventFilter(this);
        window_->installEventFilter(this);
        if (QWindow* handle = window_->windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
    }

    QPointer<QWidget> window_;
    QRect frame_;
    QMargins assumed_;
    QRect placed_; // the geometry the window was given for frame_
};

} // namespace

QRect FrameOnScreen(const QRect& frame, const QRect& available)
{
    QRect r = frame;
    r.moveLeft(fitEdge(r.left(), r.width(), available.left(), available.left() + available.width()));
    r.moveTop(fitEdge(r.top(), r.height(), available.top(), available.top() + available.height()));
    return r;
}

QRect OuterGeometry(const QWidget* window)
{
    // A window closed before it was framed has not moved: adding a frame the
    // window manager has only now reported would store it larger each time.
    if (const FrameWatch* waiting = FrameWatch::waitingOn(window))
        return waiting->frame();
    return window->geometry().marginsAdded(frameOf(window));
}

void SetOuterGeometry(QWidget* window, const QRect& frame)
{
    // A later place replaces one still waiting for the frame.
    delete window->findChild<QObject*>(QLatin1String(FrameWatch::kName), Qt::FindDirectChildrenOnly);
    const bool known = framed(window);
    const QMargins margins = known ? frameOf(window) : likelyFrame(window);
    window->setGeometry(frame.marginsRemoved(margins));
    if (!known)
        new FrameWatch(window, frame, margins);
}
