/*
 * Reads one line from the terminal with echo off, then puts the terminal and the signal handlers
 * back. The terminal's settings are held in a file-level variable because a signal handler gets
 * only the signal number, so one prompt can run at a time.
 */
#include "main/TerminalPassword.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

termios shown{};

// Ctrl+C at the prompt must not leave the terminal without echo.
extern "C" void restoreAndEnd(int signal)
{
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
    // Default handling is restored and the signal raised again, so the process ends by the signal
    // itself.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

std::optional<QString> AskPasswordOnTerminal(const QString& prompt)
{
    if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &shown) != 0)
        return std::nullopt;
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios hidden = shown;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    // Installed before echo goes off, so that no interruption finds it off without a handler.
    const auto oldInt = std::signal(SIGINT, restoreAndEnd);
    const auto oldTerm = std::signal(SIGTERM, restoreAndEnd);
    std::optional<QString> typed;
    if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden) == 0) {
        std::string line;
        // End of input ends the line as well; an empty line gives an empty password, not nullopt.
        for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
            line.push_back(char(c));
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &shown);
        std::fputc('\n', stderr);
        typed = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return typed;
}
