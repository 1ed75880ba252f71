#pragma once
#include <QString>

class Table;

// The table page of every table window (Ctrl+F8): the visible fields of the
// table's view, in their display texts, as one HTML table. The page is named
// after the table, its part after the first "." becoming "htm" ("Varer" and
// "Varer.db" give "Varer.htm"), made safe by HtmlFileBase.

// Writes the page into folder without moving the table's cursor; the path
// written, or empty after the message (LastExportError(), LastTableError()).
QString HtmlTabellside(Table& table, const QString& caption, const QString& folder);
// Ctrl+F8: the page in the program's folder "export\html", captioned with the
// table's name, then shown by the desktop's opener for the file.
void TabellSomHtml(Table& table);
// Puts TabellSomHtml behind the table key (start-up).
void InstallTabellSomHtml();
