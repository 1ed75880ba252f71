#pragma once
#include <QString>
#include <functional>

// Opens a file, folder or program the way the desktop would. Programs are
// started directly with their parameter text split into arguments; no command
// interpreter ever sees the text.
using ShellLauncher =
    std::function<bool(const QString& file, const QString& parameters, const QString& folder)>;

bool LaunchShell(const QString& file, const QString& parameters, const QString& folder);
// Tests put a recorder here; an empty launcher restores the real one.
void SetShellLauncher(ShellLauncher launcher);

// The launcher in use; empty means the desktop's own.
struct ShellState {
    ShellLauncher launcher;
};
ShellState& ShellGlobals();
void ResetShell();
