#pragma once
#include <QString>

// What a settings file fetched over a link whose server was not verified may
// not change: where the program connects and how that link is protected, for
// the database server ("Net_Servernavn", "Net_Alias", "Net_Protokoll",
// "Net_SSLModus", "Net_SSLRotCA") and for the configuration server itself
// (its host and TLS keys). Anyone on the way could otherwise send the machine
// to a server of theirs, or turn its encryption off.

// Gives those keys of the fetched copy the values they have in the local file
// (a key the local file lacks is taken out), and logs an "ADVARSEL:" naming
// the keys that were kept. False when the copy could not be rewritten; the log says why.
bool KeepLocalConnectionKeys(const QString& localPath, const QString& fetchedPath);
