#pragma once
#include "data/engine/TableDef.h"

#include <QString>
#include <QStringList>
#include <optional>

class Backend;
class SqlConnection;
class Table;

// The stock history of an item register: every change of an item's "PaaLager"
// is a row of "Lagerbevegelser" in the register's own database, written by a
// trigger there in the same transaction as the change, whoever makes it. The
// program tells the trigger who and why through a context that only its own
// transaction can see (see StockCause); without one the row says "ukjent".
// Rows are numbered downwards, so the physical order is the newest first.
// On the server the history is written only by its trigger, as the
// history's owner: the staff hold no right to write it, a guard refuses a row
// written by hand whatever the grants, and each row also names the login
// that made the change ("Rolle"), which the program's context cannot.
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
// it, user and the withdrawal line of a booking; with the login where the
// history records it (the server's, once its owner has brought it up to date).
const TableDef& Definisjon(bool medRolle);
// Whether the register's history records the login; nullopt when it cannot be asked.
std::optional<bool> HarRolle(Table& items, QString* error);

// Makes the history, its index and its trigger where the register lacks them
// (an existing register included); a history made empty starts with one
// "inngående" row per item holding stock, so its sums agree with the stock
// from the first day. user: who made it (the server records its own login).
// On the server a history of an older form is brought up to date by a login
// that owns it and left as it is for others. Nothing is changed when all is
// there; endret (may be null) tells whether something was.
bool Opprett(SqlConnection& c, Backend& backend, bool server, const QString& alias, const QString& user, QString* error,
             bool* endret);

// Takes the right to write the server's history from everyone but its owner
// (what a grant on every table of the schema gives): add, change, delete,
// empty and hang triggers on it. Who lost a right is added to fratatt.
bool FratarSkriverett(SqlConnection& c, Backend& backend, const QString& alias, QStringList* fratatt, QString* error);

} // namespace lagerbevegelse
