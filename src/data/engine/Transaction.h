#pragma once
#include "data/engine/SqlConnection.h"

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <memory>
#include <vector>

class Table;
struct TableSnapshot;

// One unit of work on the tables of one connection: everything it changed is
// kept together or not at all. Scoped: unless committed it rolls back when it
// ends, and every table it touched is put back as it stood before its first
// change, so no window shows what the database no longer holds. Inside another
// transaction it is a savepoint of that one. Errors are the caller's to show,
// once the transaction has ended.
class Transaction : public TableChanges {
public:
    // Begins on the connection the open tables share; tables on different
    // connections (different database files) are refused.
    explicit Transaction(std::initializer_list<Table*> tables);
    ~Transaction() override;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool active() const { return active_; }
    const QString& error() const { return error_; }
    SqlErrorKind errorKind() const { return errorKind_; }

    bool commit();
    void rollback();

    // The table's state before its first change in this transaction is kept;
    // tables call this themselves before they write.
    void enlist(Table& table) override;

private:
    struct Kept {
        QPointer<Table> table;
        std::unique_ptr<TableSnapshot> before;
    };
    bool fail(const QString& error, SqlErrorKind kind);
    void restoreTables();
    void leave();

    SqlConnection* conn_ = nullptr;
    Transaction* outer_ = nullptr;
    std::vector<Kept> kept_;
    bool active_ = false;
    QString error_;
    SqlErrorKind errorKind_ = SqlErrorKind::None;
};
