#pragma once
#include <QString>

struct SisteVerdier;
class Table;
class TDataFiler;

// Work on the lines of the withdrawal list's current view. Each one keeps the
// grid quiet while it runs and lets it update again however it ends. None of
// them hands a line's numbers on to the next booking (siste, the module's
// last-used values): that one goes where the last line booked or typed went.

// The current line marked as read, through the save rules. A line the user
// is still typing is saved with its mark as the typed line it is.
bool MerkSomAvlest(Table& lines, SisteVerdier& siste);
// Every line of the view marked as read in one transaction, a line being
// typed saved first as typed: all of them or, after one message, none.
void MerkAlleSomAvlest(Table& lines);
// The register's cost price on every line from the current one to the end of
// the view, with the total it gives; a line whose item is not in the
// register keeps its price. One action, all or nothing, when the register
// lies in the lines' database; line by line from another database file.
void OppdaterKostPriser(TDataFiler& module);

// Quantity and total of the view; the list then stands on its last line.
struct VareSum {
    double antall = 0;
    double total = 0;
};
VareSum SummerLinjer(Table& lines);
// The same totals, the list left where it stands.
VareSum Linjesum(Table& lines);
// For its lifetime, the totals of the sum panel (when it is shown) come with
// the first rows of the next view the lines show, in the same round trip.
class SummerMedVisning {
public:
    SummerMedVisning(Table& lines, bool shown);
    ~SummerMedVisning();
    SummerMedVisning(const SummerMedVisning&) = delete;
    SummerMedVisning& operator=(const SummerMedVisning&) = delete;

private:
    Table& lines_;
};
// The sum panel's text.
QString SumTekst(const VareSum& sum);
