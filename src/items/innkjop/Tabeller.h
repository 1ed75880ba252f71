#pragma once
#include "data/engine/Value.h"

#include <QString>
#include <vector>

class SqlConnection;
class StoreDialect;
class Table;

// The buying loop's tables in the item register's database, reached through
// the register's own connection so that a change of stock and of an order is
// one transaction. Names as the schema declares them.
namespace innkjop {

inline const QString kData = QStringLiteral("Bestillingsdata");
inline const QString kBestilling = QStringLiteral("Bestilling");
inline const QString kLinje = QStringLiteral("BestillingLinje");

// What a statement of the loop needs of the register's database: its
// connection, the tables' SQL names and how it quotes a column.
class Sql {
public:
    explicit Sql(Table& items);
    bool ok() const { return c_ != nullptr; }
    SqlConnection& c() const { return *c_; }
    bool server() const { return server_; }
    QString varer() const { return varer_; }
    QString data() const { return data_; }
    QString bestilling() const { return bestilling_; }
    QString linje() const { return linje_; }
    QString rowKey() const { return rowKey_; }
    // "col" quoted for this database; "t.col" with a prefix.
    QString q(const char* column, const char* prefix = nullptr) const;

private:
    SqlConnection* c_ = nullptr;
    bool server_ = false;
    QString varer_, data_, bestilling_, linje_, rowKey_;
    const StoreDialect* d_ = nullptr;
};

// Makes the loop's tables where the register's database lacks them (on a
// server the administrator's --create-alias makes them for the staff).
// False with the reason when they cannot be made or the register is closed.
bool SikreTabeller(Table& items, QString* error);

// The day of a date stamp as the register stores "SistInn".
Value IDag();

} // namespace innkjop
