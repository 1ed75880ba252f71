#pragma once
#include <QString>

// Stored passwords are sealed with a random key of the logon user, kept in a
// file only that user may read. A stored value that is not sealed by us, or
// that fails to open, gives empty text.
QString ProtectSecret(const QString& plain);
QString UnprotectSecret(const QString& stored);
QString SecretKeyFile();
// True when the text has the sealed form (whether or not our key opens it),
// so a reader can tell an old readable value from a sealed one.
bool IsProtectedSecret(const QString& stored);
