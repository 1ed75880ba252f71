#pragma once
#include <QString>

class Engine;
class SqlConnection;
class Table;

// Why an item's stock changed, as its history records it.
enum class Aarsak { Uttak, Retur, Redigert, Enhet, Import, Ukjent, Inngaaende, Mottak };
// "uttak", "retur", "redigert", "enhet", "import", "ukjent", "inngående", "mottak".
// A receipt's row names its order where the others name their withdrawal line.
QString AarsakTekst(Aarsak a);

// The cause of the stock changes the program writes through an item table
// while the scope lives: every write of that table tells the database who
// (the logged-in user) and why, inside the write's own transaction, so the
// history's trigger records it with the change. Without a scope a write of
// the register's table is an edit ("redigert"). Scopes nest; the innermost
// one of a table counts.
class StockCause {
public:
    StockCause(Table& items, Aarsak aarsak, qint64 linje = 0);
    ~StockCause();
    StockCause(const StockCause&) = delete;
    StockCause& operator=(const StockCause&) = delete;
    Aarsak aarsak() const { return aarsak_; }
    qint64 linje() const { return linje_; }

private:
    friend struct StockCauses;
    Table& items_;
    Aarsak aarsak_;
    qint64 linje_;
    StockCause* outer_;
};

// The stock of the record being edited was worked out by a supplier-unit
// conversion: its save records "enhet", unless the stock is changed again
// before it.
void MarkerOmregning(Table& items);

// Makes every item register the engine opens keep its history, and its
// tables tell the causes of their writes.
void InstallStockHistory(Engine& engine);

// For a change written by plain SQL in an open transaction of the register's
// connection: the cause is told before the statement and cleared after it.
bool FortellAarsak(SqlConnection& c, const Table& items, Aarsak aarsak, qint64 linje, QString* error);
bool GlemAarsak(SqlConnection& c, const Table& items, QString* error);
