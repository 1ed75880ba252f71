// Loaded into a program with LD_PRELOAD, it notes when the program's
// window shows its rows painted for the first time, writes when that was
// and ends the program there. It only watches events; it changes nothing.
//   UTTAK_PROBE_OUT     the file for "key=value" lines: app_ns (QApplication
//                       made), shown_ns (the window shown), painted_ns (its rows
//                       painted), on the steady clock, which all processes share;
//                       view=WxH, the size of the view whose rows were painted
//   UTTAK_PROBE_WINDOW  the object name of the window to wait for
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <chrono>

namespace {

constexpr int kGiveUpMs = 120000;

qint64 now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class PaintProbe : public QObject {
public:
    PaintProbe(QString out, QString window) : out_(std::move(out)), window_(std::move(window)), app_(now()) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || done_)
            return false;
        if (event->type() == QEvent::Show && shown_ == 0 && w->isWindow() && w->objectName() == window_)
            shown_ = now();
        if (event->type() == QEvent::Paint) {
            auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
            if (view && view->viewport() == w && view->window()->objectName() == window_ && view->model()
                && view->model()->rowCount() > 0) {
                done_ = true;
                size_ = view->size();
                // Once the paint that this event starts, and the rest of the window's, is over.
                QMetaObject::invokeMethod(this, [this] { finish(now(), 0); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

    void finish(qint64 painted, int code)
    {
        QFile f(out_);
        const QByteArray text = "app_ns=" + QByteArray::number(app_) + "\nshown_ns=" + QByteArray::number(shown_)
                                + "\npainted_ns=" + QByteArray::number(painted) + "\nview="
                                + QByteArray::number(size_.width()) + 'x' + QByteArray::number(size_.height()) + '\n';
        const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush();
        f.close();
        QCoreApplication::exit(written ? code : 4);
    }

private:
    QString out_, window_;
    qint64 app_, shown_ = 0;
    QSize size_;
    bool done_ = false;
};

// Runs in the QApplication constructor.
void startProbe()
{
    const QString out = qEnvironmentVariable("UTTAK_PROBE_OUT");
    if (out.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* probe = new PaintProbe(out, qEnvironmentVariable("UTTAK_PROBE_WINDOW"));
    probe->setParent(QCoreApplication::instance());
    qApp->installEventFilter(probe);
    // A window that never paints its rows ends the run with nothing painted.
    QTimer::singleShot(kGiveUpMs, probe, [probe] { probe->finish(0, 3); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
