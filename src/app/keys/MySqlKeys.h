#pragma once
#include "app/Setting.h"

// The MySQL database an alias names, in the main file's section "MYSQL-<alias>".
namespace ini {
inline Setting MySqlKey(const QString& alias, const QString& name)
{
    return {SettingsFile::Main, QStringLiteral("MYSQL-") + alias, name};
}
inline Setting MySqlServer(const QString& alias)
{
    return MySqlKey(alias, QStringLiteral("server"));
}
inline Setting MySqlPort(const QString& alias)
{
    return MySqlKey(alias, QStringLiteral("port"));
}
inline Setting MySqlDatabase(const QString& alias)
{
    return MySqlKey(alias, QStringLiteral("database"));
}
inline Setting MySqlUsername(const QString& alias)
{
    return MySqlKey(alias, QStringLiteral("username"));
}
// Sealed with the user's key (ProtectSecret).
inline Setting MySqlPassword(const QString& alias)
{
    return MySqlKey(alias, QStringLiteral("password"));
}
} // namespace ini
