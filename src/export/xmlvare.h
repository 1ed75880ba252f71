#pragma once
#include <QString>

class Fremdrift;
class QWidget;
class Table;

// The XML price list: every item of the register table as its window shows
// it (selection and order) with number, text, internal text, sales price and
// the weight of its additional record (0 without one), under the root
// "varer". Leaves the cursor where it was; false when the file was not
// written (said in the "FEIL" box or the error window, or stopped by the
// user through fremdrift), and the file that was there stays.
bool XmlVarePrisliste(Table& varer, const QString& fileName, Fremdrift* fremdrift = nullptr);

// The menu entry "XML utpris": a save dialog for XML files proposing
// "varer.xml" in the "XML" folder, then the price list; a cancel does
// nothing. True when a file was written.
bool XmlUtpris(QWidget* parent, Table& varer);
