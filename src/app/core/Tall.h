#pragma once
#include <QString>

// Numbers as the program writes them, on screen, on paper and in files: in the
// user's locale (the Norwegian decimal comma and thousands space), but a
// negative number always with the hyphen-minus "-". Some locales sign with
// U+2212, which Windows-1252 (the suite's text files) does not have, and Qt
// puts a negative amount of money in parentheses.
namespace tall {

enum class Grupper { Nei, Ja }; // thousands separators

// As QLocale::toString(v, format, precision); no "-" before a number that reads as 0.
QString tekst(double v, char format, int precision, Grupper grupper = Grupper::Nei);
QString heltall(qint64 v, Grupper grupper = Grupper::Ja);
// The locale's currency, the sign in front of the figure: "kr -7,00".
QString kroner(double v);

} // namespace tall
