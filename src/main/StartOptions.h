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

// The first argument a windowed start does not know, nullopt when it knows
// them all. Qt's own options must have been taken out already: QApplication
// does that when it is made.
std::optional<QString> UnknownStartOption(const QStringList& arguments);
