#pragma once

// Whether windows can be shown: false in tools and benchmarks that run without
// a screen, where dialogs answer by default and no cursor is changed.
bool HaveWindowSystem();

// The hourglass for the lifetime of the object. With keepShown, an hourglass
// that is already up stays and this one changes nothing.
class BusyCursor {
public:
    explicit BusyCursor(bool keepShown = false);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool active_;
};

// For programs that run with nobody at the screen (clients of the tests, the
// benchmark): every interval a window that waits for an answer is reported on
// the error output with its texts and closed, so it never hangs the program.
void CloseWaitingWindows(int intervalMs);
