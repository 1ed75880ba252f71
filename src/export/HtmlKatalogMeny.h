#pragma once

class QWidget;
class Table;

// The catalogue's menu entries of the register window, into HtmlVareMappe():
// the work, with a progress window and "&Avbryt" when it runs long, then an
// information box saying where the pages were written, or how far a stopped
// run came. A failure has said itself.

// "Lag HTML vareliste for denne database".
void LagHtmlVareliste(QWidget* parent, Table& varer);
// "Lag HTML index for alle databaser".
void LagHtmlIndex(QWidget* parent, Table& varer);
// "Oppdater HTML": the current item's page.
void OppdaterHtml(Table& varer);
