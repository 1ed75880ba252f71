#pragma once
#include <QString>

class QWidget;

// The life of the message loop: it runs while the main window is open and ends
// when that window closes or when the program is asked to terminate (also by
// SIGTERM or SIGINT), so shutdown always runs.
struct ProgramState {
    bool terminateRequested = false;
    bool loopRunning = false;
    int exitCode = 0;
    bool halted = false; // ended at once: no further windows are made
    QString title;
};

ProgramState& Program();
void ResetProgram();

void SetApplicationTitle(const QString& title);
void RequestTerminate();
// Shows the main window and runs the loop until it closes; with no main window,
// or when termination was asked for already, it returns at once.
void RunMessageLoop(QWidget* mainWindow);
void InstallTerminationSignals();
