#pragma once
#include <QString>

// Which settings file a key lives in.
enum class SettingsFile {
    Main,         // the suite's file (SKARVONA.INI), shared by every user of the machine
    User,         // the user's own file (<USER>.INI)
    UserOverMain, // the user's own, and the main file's value while the user's does not hold the key
};

// One key of a settings file, declared once (in app/keys) and read and
// written only through its declaration.
struct Setting {
    SettingsFile file;
    QString section;
    QString name;
    QString byDefault = {}; // the text the key reads as while its file does not hold it
};

// A key of the main file's section "STANDARD", where most of the suite's are.
inline Setting StandardKey(const QString& name, const QString& byDefault = {})
{
    return {SettingsFile::Main, QStringLiteral("STANDARD"), name, byDefault};
}

// The same key in another file: the login keeps its keys in both.
inline Setting InFile(Setting s, SettingsFile file)
{
    s.file = file;
    return s;
}
