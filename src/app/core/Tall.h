#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// Numbers as the program writes them, on screen, on paper and in files: in the
// user's locale (the Norwegian decimal comma and thousands space), but a
// negative number always with the hyphen-minus "-". Some locales sign with
// U+2212, which Windows-1252 (the suite's text files) does not have, and Qt
// puts a negative amount of money in parentheses. And a number that a person
// types where nothing may be guessed (a booking's quantity), read back in the
// same form.
namespace tall {

enum class Grupper { Nei, Ja }; // thousands separators

// As QLocale::toString(v, format, precision); no "-" before a number that reads as 0.
QString tekst(double v, char format, int precision, Grupper grupper = Grupper::Nei);
QString heltall(qint64 v, Grupper grupper = Grupper::Ja);
// The locale's currency, the sign in front of the figure: "kr -7,00".
QString kroner(double v);

// A typed number in the locale's form, or nothing: a leading minus (also
// U+2212), digits in groups of three parted by a space (also the no-break and
// the narrow no-break space the Norwegian locale writes, and the locale's own
// group sign where that is a comma or a point), and one decimal sign followed
// by digits: the locale's own, or the other of comma and point where the
// locale does not group with it. Spaces around the number do not count. Any
// other character, an exponent, a sign elsewhere, a group of another size or
// a number too large to hold gives nothing. (ParseNumber of Felles is the
// lenient reading that drops what it does not understand.)
std::optional<double> les(QStringView text);
// The same with the signs given: point the decimal sign, group a grouping
// sign beside the spaces (a comma or point that is not the group sign also
// counts as decimal). A supplier's price file names its own.
std::optional<double> les(QStringView text, QChar point, QChar group);

} // namespace tall
