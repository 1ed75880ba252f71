#pragma once
#include <QString>
#include <string>

// Throw-away certificates made with openssl for the tests of encrypted links:
// in folder the CAs "ca" and "annen" (name.crt, name.key) and server.crt with
// server.key, a certificate for 127.0.0.1 issued by "ca". Empty when they were
// made, else why not, for the test to skip by.
std::string MakeTestCertificates(const QString& folder);
