#pragma once
#include "items/innkjop/Bestillinger.h"
#include "items/innkjop/InnkjopUtskrift.h"

#include <QDate>
#include <optional>

class QTableWidget;
class QWidget;
class Table;

// The lists of the buying loop, each printed and written as CSV as the other lists are.
namespace innkjop {

// The open orders, a group per supplier: number, date, state, lines, what is still to come and the total.
Liste AapneBestillingerListe(const std::vector<Bestilling>& bestillinger);
// What is on order of one item.
Liste BestilltListe(const QString& varenr, const std::vector<PaaBestilling>& paa);
// The receipts of a day, from the stock history ("mottak"): time, item, its
// text, quantity in its own unit, the order and who received it.
std::optional<Liste> MottakListe(Table& items, QDate dag, QString* error);

// A list shown in a table of a window, its numbers to the right as on the print.
void VisListe(QTableWidget* tabell, const Liste& liste);

// "Bestillinger": the open orders by supplier, where orders are opened, made
// by hand, received and listed.
void VisBestillinger(QWidget* parent, Table& items);
// "Varemottak for en dag": the receipts of the day chosen.
void VisDagensMottak(QWidget* parent, Table& items);

} // namespace innkjop
