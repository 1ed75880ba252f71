#pragma once
#include <QByteArray>
#include <QString>

// What the HTML pages make of the texts they take from tables and settings.

// A text as the content of an element: "&", "<" and ">" as entities, so a
// text shows as it is stored instead of being read as markup; line breaks
// end in CR LF like every line of the file.
QString HtmlText(const QString& text);

// A line of a page as its bytes: the Windows Western code page the pages
// declare, a character the code page lacks as a numeric reference
// ("&#128512;", which a browser shows whatever the charset), then CR LF.
QByteArray HtmlLine(const QString& text);

// A name (item number, alias, table name) as the base of a file name that is
// valid on Windows and Linux alike and stays in the folder it is written to.
// A name that is one already stays as it is ("RØR12", "Rør 1"); written %XX
// (the bytes of its UTF-8 form) are the characters Windows refuses in a name
// (control characters and < > : " / \ | ? *), "%" itself and a leading "."
// (hidden, or the way out of the folder); a base that names a page of the
// catalogue or a device of the Windows file system has its first character
// written so. Distinct names give distinct bases; the empty name gives "%".
QString HtmlFileBase(const QString& name);

// A file name from HtmlFileBase as the relative URL of a link or picture:
// the characters a URL or an attribute reads otherwise ("%", "#", "&" and
// the space) as %XX; the browser finds the file of that name.
QString HtmlHref(const QString& fileName);
