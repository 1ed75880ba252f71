#pragma once
#include <QString>
#include <optional>

// Asks for a password on the terminal, the typed characters not shown;
// nullopt when standard input is no terminal (a job that runs on its own).
std::optional<QString> AskPasswordOnTerminal(const QString& prompt);
