#pragma once
#include <QString>

// Throw-away certificates made with openssl for the tests of encrypted links.

// A CA of its own, name.crt and name.key in folder.
bool MakeCa(const QString& folder, const QString& name);
// server.crt and server.key in folder: a certificate for 127.0.0.1 issued by
// the CA "ca" made there before.
bool MakeServerCertificate(const QString& folder);
