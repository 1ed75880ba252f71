#pragma once
#include <QString>

// A failure told in the program's own words first and the system's after
// them: a file operation's errorString, libpq's text, errno's. The common
// causes get a sentence of their own; the system's text is never translated,
// only put in parentheses after ours.
namespace systemfeil {

// What the system's text means, for the causes a user can do something
// about (a missing folder, no access, a full or read-only disk, a server
// that refuses or does not answer, a refused login or certificate); empty
// for any other.
QString forklaring(const QString& system);

// egen, then the meaning (when known), then the system's text in parentheses;
// egen alone when the system said nothing.
QString melding(const QString& egen, const QString& system);

} // namespace systemfeil
