#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A virtual X screen (Xvfb) with a window manager (openbox) on it, for the
// tests of what a window manager does with the program's windows. Takes the
// first free display from :80 to :89.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();

    // Empty when the screen is up; else why not (missing programs, no display free).
    QString start();
    QString display() const { return display_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> xvfb_, wm_;
    QString display_;
};
