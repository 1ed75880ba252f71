#pragma once
#include <QStringList>

class Table;

// The item card of the item editor: every field of the current item on one
// page (the note may run on over more), drawn by the page engine.

// Draws the card of the current records onto the page engine's surface; it
// neither begins nor ends a document. varer2 may be null or stand on no
// record: its values are then empty.
void VareKortDraw(Table& varer, Table* varer2, const QStringList& notatLines);

// Prints the card through the print dialog, drawn once and without preview.
// False when the dialog is cancelled or the printer failed (which has then
// been reported).
bool SkrivUtVareKort(Table& varer, Table* varer2, const QStringList& notatLines);
