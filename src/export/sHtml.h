#pragma once
#include <QString>

class Fremdrift;
class Table;

// The HTML item catalogue: linked pages in one folder, read from the item
// register as the window shows it (selection and order), without moving its
// cursor. Each page is named by HtmlFileBase of its item number, so any
// number stays in the folder; an item whose additional record holds a
// picture gets it beside its page as "{name}.jpg". The program writes and
// deletes only files it wrote itself (EgneFiler): a file of one of its names
// that the firm put there, such as the picture of an item without a stored
// one, stays, and the run ends by naming the pages and pictures it left
// alone (HtmlUrorteFiler()). A page that cannot be written stops the work with
// the export files' message (LastExportError()); a table that cannot be read
// with the table error (LastTableError()). Pages already written stay.

// The catalogue folder of the window's menu entries.
QString HtmlVareMappe();

// "Oppdater HTML": the page and picture of the register's current item only.
bool HtmlVareside(Table& varer, const QString& mappe);
// "Lag HTML vareliste for denne database": the register's list page
// "{alias}.htm", then the page of every item.
// With fremdrift, the user may stop the run between pages: the pages written
// so far stay (and are listed as the program's own), and the answer is false.
bool HtmlVareliste(Table& varer, const QString& mappe, Fremdrift* fremdrift = nullptr);
// "Lag HTML index for alle databaser": "blank.htm", "index.html",
// "alias.htm" (the registers of the settings), "logo.htm" (the company name,
// where the firm has no logo page of its own), then the register list.
bool HtmlIndex(Table& varer, const QString& mappe, Fremdrift* fremdrift = nullptr);

// How far the last run came: the item pages it wrote of the items in the
// view, and whether the user stopped it.
struct HtmlKjoring {
    qint64 varesider = 0;
    qint64 varer = 0;
    bool avbrutt = false;
};
HtmlKjoring HtmlSisteKjoring();

// The pages and pictures the last run left alone because the program had
// not written them, in one line; empty when it wrote all it meant to.
QString HtmlUrorteFiler();
