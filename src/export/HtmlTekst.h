#pragma once
#include <QString>

// What the HTML pages make of the texts they take from tables and settings.

// A text as the content of an element: "&", "<" and ">" as entities, so a
// text shows as it is stored instead of being read as markup; line breaks
// end in CR LF like every line of the file.
QString HtmlText(const QString& text);

// A name (item number, alias, table name) as the base of a file name that
// stays in the folder it is written to: ASCII letters, digits, "-", "_" and
// a "." that does not lead are kept, every other byte of its UTF-8 form is
// written %XX, and a base that names a page of the catalogue or a device of
// the Windows file system has its first character written so. Distinct names
// give distinct bases; the empty name gives "%".
QString HtmlFileBase(const QString& name);

// A file name from HtmlFileBase as the relative URL of a link or picture.
QString HtmlHref(const QString& fileName);
