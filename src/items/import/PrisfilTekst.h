#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// A price file's bytes, and the text they hold.
namespace prisfil {

enum class Tegnsett { Utf8, Windows1252, Utf16Le, Utf16Be };
QString tegnsettNavn(Tegnsett t); // "UTF-8", "Windows-1252", ...

// The whole file, refused (with why, in the user's words) when it is empty,
// larger than maksBytes, cannot be read, or is no text at all.
std::optional<QByteArray> lesPrisfil(const QString& sti, qint64 maksBytes, QString* feil);

// A byte-order mark decides; else text that is valid UTF-8 is UTF-8, and
// anything else is the Windows Western code page, the suite's own.
Tegnsett finnTegnsett(const QByteArray& bytes);
// The text without its byte-order mark.
QString dekod(const QByteArray& bytes, Tegnsett t);

} // namespace prisfil
