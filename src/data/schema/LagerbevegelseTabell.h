#pragma once
#include "data/engine/TableDef.h"

#include <QString>

class Backend;
class SqlConnection;

// The stock history of an item register: every change of an item's "PaaLager"
// is a row of "Lagerbevegelser" in the register's own database, written by a
// trigger there in the same transaction as the change, whoever makes it. The
// program tells the trigger who and why through a context that only its own
// transaction can see (see StockCause); without one the row says "ukjent".
// Rows are numbered downwards, so the physical order is the newest first.
namespace lagerbevegelse {

inline const QString kTabell = QStringLiteral("Lagerbevegelser");
inline const QString kVarer = QStringLiteral("Varer");
// The embedded engine's one-row context, empty outside the program's own writes.
inline const QString kKontekst = QStringLiteral("_lagerkontekst");
// The server's transaction-local settings that the trigger reads.
inline const QString kAarsakSetting = QStringLiteral("uttak.lager_aarsak");
inline const QString kBrukerSetting = QStringLiteral("uttak.lager_bruker");
inline const QString kLinjeSetting = QStringLiteral("uttak.lager_linje");
inline const QString kRegisterSetting = QStringLiteral("uttak.lager_register");

// The history's fields: time, item, register, cause, change, stock after
// it, user and the withdrawal line of a booking.
const TableDef& Definisjon();

// Makes the history, its index and its trigger where the register lacks them
// (an existing register included); a history made empty starts with one
// "inngående" row per item holding stock, so its sums agree with the stock
// from the first day. user: who made it (the server records its own login).
// Nothing is changed when all is there.
bool Opprett(SqlConnection& c, Backend& backend, bool server, const QString& alias, const QString& user, QString* error);

} // namespace lagerbevegelse
