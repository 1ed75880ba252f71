#pragma once
#include "app/Setting.h"

namespace ini {
// A window's place in the user's own file: "Left", "Top", "Height", "Width"
// of its outer frame, and "Diverse", what else the window keeps.
inline Setting WindowPlace(const QString& window, const QString& what)
{
    return {SettingsFile::User, QStringLiteral("VINDU-") + window, what};
}
} // namespace ini
