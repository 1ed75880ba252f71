#pragma once
#include <QSqlDatabase>
#include <QtGlobal>
#include <functional>

class Table;

// The choices of the conversion window's panel.
struct SqlVareValg {
    bool tomTabellen = false;    // "Tøm tabellen": product is emptied first
    bool publiserTilWeb = false; // "Publiser til web": web 1, rwx_all 5
    int uid = 1;                 // "UID:" -> user
    int gid = 100;               // "GID:" -> usergroup
    int vendorId = 0;            // "VendorID:" -> vendor; 0: the item's own supplier
};

// Told after each saved row (rows saved, records in the view); false stops
// the run before the next row.
using SqlVareFremdrift = std::function<bool(qint64 saved, qint64 total)>;

// Copies every item of the register's view (filter and order as they stand),
// with the item's additional record, into "product" of db, one bound insert
// per item. Each row is committed on its own as it is saved: a row the
// database refuses stops the run with the database's message (shown), and
// the rows before it stay. The register's cursor does not move. False when the run stopped on an
// error; a run stopped through the progress is no failure.
bool KonverterVarer(Table& varer, const QSqlDatabase& db, const SqlVareValg& valg,
                    const SqlVareFremdrift& fremdrift = {});
