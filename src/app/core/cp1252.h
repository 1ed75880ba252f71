#pragma once
#include <QByteArray>
#include <QString>

// The suite's text files are in the Windows Western code page on every platform,
// so they stay interchangeable with the other programs of the suite.
namespace cp1252 {

QString decode(const QByteArray& bytes);
// Characters outside the code page become "?", the minus sign "-".
QByteArray encode(const QString& text);
// The text as it survives a round trip through the code page.
QString restrict(const QString& text);
// The first character of the text that the code page cannot hold (a pair of
// surrogates as one), or an empty text when it holds them all. The minus
// sign counts as held: it is written as the hyphen-minus.
QString firstMissing(const QString& text);

} // namespace cp1252
