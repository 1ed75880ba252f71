#pragma once
#include "app/Setting.h"

namespace ini {
// The folder recorded for a kind ("data", "export\html"), with its separator.
inline Setting Folder(const QString& kind)
{
    return {SettingsFile::Main, QStringLiteral("FOLDERS"), kind + QStringLiteral("_folder")};
}
} // namespace ini
