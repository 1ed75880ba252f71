#pragma once
#include <QString>

// What a settings file fetched from the configuration server may not change.
// Never, over any link: where the program keeps its files (the section
// "FOLDERS" and "INI_ALIAS", which names the main settings file), so a
// fetched file cannot make this machine write outside its own folders.
// Over a link whose server was not verified also where the program connects
// and how that link is protected, for the database server ("Net_Servernavn",
// "Net_Alias", "Net_Protokoll", "Net_SSLModus", "Net_SSLRotCA") and for the
// configuration server itself (its host and TLS keys): anyone on the way
// could otherwise send the machine to a server of theirs, or turn its
// encryption off.

// Gives those keys of the fetched copy the values they have in the local file
// (a key the local file lacks is taken out), and logs an "ADVARSEL:" naming
// the keys that were kept. False when the copy could not be rewritten; the log says why.
bool KeepLocalKeys(const QString& localPath, const QString& fetchedPath, bool verified);
