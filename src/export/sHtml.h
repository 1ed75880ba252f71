#pragma once
#include <QString>

class Table;

// The HTML item catalogue: linked pages in one folder, read from the item
// register as the window shows it (selection and order). Each page is named
// by HtmlFileBase of its item number, so any number stays in the folder; an
// item whose additional record holds a picture gets it beside its page as
// "{name}.jpg". A page that cannot be written stops the work with the export
// files' message (LastExportError()); a table that cannot be read with the
// table error (LastTableError()). Pages already written stay.

// The catalogue folder of the window's menu entries.
QString HtmlVareMappe();

// "Oppdater HTML": the page and picture of the register's current item only.
bool HtmlVareside(Table& varer, const QString& mappe);
// "Lag HTML vareliste for denne database": the register's list page
// "{alias}.htm", then the page of every item; the register then stands at
// its end.
bool HtmlVareliste(Table& varer, const QString& mappe);
// "Lag HTML index for alle databaser": "blank.htm", "index.html",
// "alias.htm" (the registers of the settings), "logo.htm" (the company
// name), then the register list.
bool HtmlIndex(Table& varer, const QString& mappe);
