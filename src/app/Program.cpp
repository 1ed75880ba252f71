#include "app/Program.h"
#include "app/WindowSystem.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

ProgramState*& instance()
{
    static ProgramState* s = new ProgramState;
    return s;
}

int signalPipe[2] = {-1, -1};

// Calls nothing but write, which is allowed in a signal handler; closing windows from here is not.
extern "C" void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Ends the loop once the main window has really closed (a window may refuse).
class MainWindowWatch : public QObject {
public:
    explicit MainWindowWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Close) {
            // The filter sees the event before the window has answered it, so the check waits
            // until control is back in the loop.
            QTimer::singleShot(0, this, [this] {
                if (!window_ || !window_->isVisible())
                    QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    // Becomes null when the window is deleted, which counts as closed.
    QPointer<QWidget> window_;
};

} // namespace

ProgramState& Program()
{
    return *instance();
}

void ResetProgram()
{
    delete instance();
    instance() = new ProgramState;
}

void SetApplicationTitle(const QString& title)
{
    Program().title = title;
    QCoreApplication::setApplicationName(title);
}

void RequestTerminate()
{
    Program().terminateRequested = true;
    // A window that waits for an answer must not keep the program from ending;
    // a run without windows (--export) has none to ask about.
    while (QWidget* modal = HaveWindowSystem() ? QApplication::activeModalWidget() : nullptr) {
        modal->close();
        if (modal->isVisible())
            break; // it refused to close
    }
    if (Program().loopRunning)
        QCoreApplication::quit();
}

void RunMessageLoop(QWidget* mainWindow)
{
    if (!mainWindow || Program().terminateRequested)
        return;
    MainWindowWatch watch(mainWindow);
    mainWindow->show();
    Program().loopRunning = true;
    // A termination asked for while the window was being shown still counts.
    if (!Program().terminateRequested)
        QCoreApplication::exec();
    Program().loopRunning = false;
}

void InstallTerminationSignals()
{
    if (signalPipe[0] >= 0)
        return;
    // Without a socket pair the signals keep the handling they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        RequestTerminate();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
