#pragma once
#include <QStringList>
#include <optional>

// "--help" and "--version" are answered before anything else runs: no
// settings are read and no log is written. The exit code when one of them
// was given; nullopt otherwise.
std::optional<int> AnswerInfoOption(const QStringList& arguments);

// The windows need a graphical session; without one the program says so in
// one line instead of the platform layer's message. A platform named by
// hand (-platform, QT_QPA_PLATFORM) counts as one.
bool HasGraphicalSession(const QStringList& arguments);
