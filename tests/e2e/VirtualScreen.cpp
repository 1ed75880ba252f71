/*
 * Brings up Xvfb and then openbox on it, and returns an empty string only when both have shown
 * that they are ready. The display numbers are tried in turn until one Xvfb reports its own, and
 * that number becomes the DISPLAY of openbox. Each wait also ends when the process dies, so a
 * failed start does not use up the whole time limit. The destructor stops the window manager
 * before the screen it draws on.
 */
#include "VirtualScreen.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <functional>

namespace {

bool waitFor(const std::function<bool()>& ready, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

void stop(std::unique_ptr<QProcess>& p)
{
    // Lets the destructor run whatever start got done, as a process never made or already stopped
    // is null here.
    if (!p)
        return;
    p->terminate();
    if (!p->waitForFinished(3000))
        p->kill();
    // After a kill this waits for the process to be really gone before its QProcess is deleted.
    p->waitForFinished(3000);
    p.reset();
}

} // namespace

VirtualScreen::VirtualScreen() = default;

VirtualScreen::~VirtualScreen()
{
    stop(wm_);
    stop(xvfb_);
}

QString VirtualScreen::start()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty())
        return QStringLiteral("Xvfb and openbox are needed (scripts/deps installs them)");
    for (int n = 80; n <= 89 && display_.isEmpty(); ++n) {
        // A lock file or a socket marks the number as taken. If another server takes it after this
        // look, Xvfb ends and the loop goes on to the next number.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        // Xvfb writes its display number to -displayfd once it takes connections.
        xvfb_ = std::make_unique<QProcess>();
        xvfb_->setStandardErrorFile(QProcess::nullDevice());
        xvfb_->start(xvfb, {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                            QStringLiteral("-displayfd"), QStringLiteral("1")});
        QByteArray said;
        const bool up = xvfb_->waitForStarted(5000) && waitFor([&] {
            // Without an event loop, output arrives only through such a wait. The newline shows
            // that the number is complete: "80\n" is trimmed and becomes ":80".
            xvfb_->waitForReadyRead(50);
            said += xvfb_->readAllStandardOutput();
            return said.contains('\n') || xvfb_->state() != QProcess::Running;
        }, 10000);
        // The wait also succeeds when Xvfb has ended, so its state is asked once more.
        if (up && xvfb_->state() == QProcess::Running)
            display_ = QLatin1Char(':') + QString::fromLatin1(said.trimmed());
        else
            stop(xvfb_);
    }
    if (display_.isEmpty())
        return QStringLiteral("no free display from :80 to :89 for Xvfb");
    // openbox runs its start-up command once it manages the screen.
    const QString ready = dir_.filePath(QStringLiteral("wm-ready"));
    wm_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    wm_->setProcessEnvironment(env);
    wm_->setProcessChannelMode(QProcess::MergedChannels);
    wm_->start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    if (!wm_->waitForStarted(5000)
        || !waitFor([&] { return QFile::exists(ready) || wm_->state() != QProcess::Running; }, 10000)
        || !QFile::exists(ready))
        return QStringLiteral("openbox did not take the screen: ") + QString::fromLocal8Bit(wm_->readAll());
    return {};
}
