#include "app/platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// A bare program name is looked up on PATH, as the desktop's run command does.
QString ExecutableFor(const QString& file)
{
    const QFileInfo info(file);
    if (info.exists())
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    if (file.contains(QLatin1Char('/')))
        return {};
    return QStandardPaths::findExecutable(file);
}

QUrl UrlFor(const QString& file)
{
    const QFileInfo info(file);
    if (info.exists())
        return QUrl::fromLocalFile(info.absoluteFilePath());
    // A scheme of one letter would be a drive, not a URL.
    const QUrl url(file, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(file));
}

bool DesktopLaunch(const QString& file, const QString& parameters, const QString& folder)
{
    if (file.isEmpty())
        return false;
    const QString program = ExecutableFor(file);
    if (!program.isEmpty())
        return QProcess::startDetached(program, QProcess::splitCommand(parameters), folder);
    return QDesktopServices::openUrl(UrlFor(file));
}

} // namespace

ShellState& ShellGlobals()
{
    static ShellState state;
    return state;
}

void ResetShell()
{
    ShellGlobals() = ShellState{};
}

void SetShellLauncher(ShellLauncher launcher)
{
    ShellGlobals().launcher = std::move(launcher);
}

bool LaunchShell(const QString& file, const QString& parameters, const QString& folder)
{
    // A copy: a recorder may replace itself while it runs.
    const ShellLauncher launcher = ShellGlobals().launcher;
    if (launcher)
        return launcher(file, parameters, folder);
    return DesktopLaunch(file, parameters, folder);
}
