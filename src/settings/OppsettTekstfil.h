#pragma once
#include <QString>

// The settings dialog's text files: whole files in the Windows code page, one
// text line per file line.

enum class TekstfilLest { Lest, Mangler, Feil };

// The file's lines joined by "\n"; empty unless it was read.
TekstfilLest LesTekstfil(const QString& path, QString& text);
// Replaces the file with the lines of text, or leaves it whole when that
// fails (after the "FEIL" box).
bool SkrivTekstfil(const QString& path, const QString& text);
