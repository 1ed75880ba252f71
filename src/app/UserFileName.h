#pragma once
#include <QString>

// A user name as one file-name part of the user's own files (keys/<USER>.key,
// etc/<USER>.INI). The name comes from the environment or the command line,
// so separators and names of only dots become "_": the file stays in its folder.
QString UserFileName(const QString& user);
