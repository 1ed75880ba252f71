#pragma once
#include "data/engine/Value.h"

#include <QString>

class Table;

// Stock changes owed by saved withdrawal lines whose items live in another
// database file. The embedded engine commits each file by itself, so a
// booking across two files saves its line together with a record of the
// change the line owes, then makes the change together with a receipt in the
// item file. A record found without its receipt (a booking cut off between
// the two commits) is made good when the tables open next; one with its
// receipt is only cleared. The receipt is looked for inside the item file's
// transaction, so a booking and a recovery that meet take the stock once.
// Receipts stay a week, longer than any booking takes. Hidden tables:
// "_lagerjournal" beside the lines, and "_lagerkvittering" beside the items.
namespace lagerjournal {

// Inside the lines' open transaction: what the line just saved owes the item
// the items table stands on.
bool owe(Table& lines, const QString& token, const Table& items, double delta, const Value& stamp, QString* error);
// Inside the items' open transaction: whether the stock for the token has
// been taken already (by a recovery), and if not, the receipt that it is now.
enum class Receipt { New, Known, Failed };
Receipt receipt(Table& items, const QString& token, QString* error);
// The line could not get its stock: the line and its record go again, in one transaction.
bool withdraw(Table& lines, const QString& token, qint64 lineKey, QString* error);
// Both saved: the record is cleared (what a failure here leaves is cleared
// when the tables open next).
void settle(Table& lines, const QString& token);
// Makes good what bookings cut off between the two files left owed; the
// number of stock changes made, or -1 with error set.
int recover(Table& lines, QString* error);

} // namespace lagerjournal
