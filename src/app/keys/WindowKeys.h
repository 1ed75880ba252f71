#pragma once
#include "app/Setting.h"

namespace ini {
// A window's place in the user's own file: the outer frame, and "Diverse",
// what else the window keeps (its columns, its mode).
inline Setting WindowPlace(const QString& window, const QString& what)
{
    return {SettingsFile::User, QStringLiteral("VINDU-") + window, what};
}
inline Setting WindowLeft(const QString& window)
{
    return WindowPlace(window, QStringLiteral("Left"));
}
inline Setting WindowTop(const QString& window)
{
    return WindowPlace(window, QStringLiteral("Top"));
}
inline Setting WindowHeight(const QString& window)
{
    return WindowPlace(window, QStringLiteral("Height"));
}
inline Setting WindowWidth(const QString& window)
{
    return WindowPlace(window, QStringLiteral("Width"));
}
inline Setting WindowDiverse(const QString& window)
{
    return WindowPlace(window, QStringLiteral("Diverse"));
}
} // namespace ini
