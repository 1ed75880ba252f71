/*
 * Runs the program from start to exit code: the environment is set up before the first window is
 * built, the message loop then holds control, and afterwards windows and environment are taken
 * down.
 */
#include "app/Program.h"
#include "app/dialogs/SuiteForms.h"
#include "app/kt_reg.h"

#include <QApplication>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    InstallTerminationSignals();

    EnvironmentStartup(app.arguments().mid(1));
    SetApplicationTitle(QStringLiteral("Registrering av vareuttak"));

    // The windows of the run, in their order of creation; each lives to the end.
    std::vector<std::unique_ptr<QWidget>> windows;
    QWidget* mainWindow = nullptr;
    windows.push_back(std::make_unique<TJaNeiAvbrytForm>());
    windows.push_back(std::make_unique<TBildeForm>());
    windows.push_back(std::make_unique<TInputForm>());
    windows.push_back(std::make_unique<TProgForm>());

    RunMessageLoop(mainWindow);

    // Last created goes first, and no window is left when the environment shuts down.
    while (!windows.empty())
        windows.pop_back();
    EnvironmentShutdown();
    return Program().exitCode;
}
