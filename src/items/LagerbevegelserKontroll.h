#pragma once

class QWidget;
class Table;

// "Kontroller lagerbeholdning": every item of the open register whose stock
// differs from the sum of its history, in a list with both figures, or a
// message that all agree. False when the check could not be made (said).
bool VisLagerkontroll(QWidget* parent, Table& items);
