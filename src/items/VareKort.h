#pragma once
#include <QStringList>

class Table;

// The item card of the item editor: every field of the current item and its
// note, drawn by the page engine; a row that would reach the bottom margin
// runs on to a new page under a fresh head.

// Draws the card of the current records onto the page engine's surface; it
// neither begins nor ends a document. varer2 may be null or stand on no
// record: its values are then empty.
void VareKortDraw(Table& varer, Table* varer2, const QStringList& notatLines);

// Prints the card through the print dialog, drawn once and without preview.
// False when the dialog is cancelled or the printer failed (which has then
// been reported).
bool SkrivUtVareKort(Table& varer, Table* varer2, const QStringList& notatLines);
