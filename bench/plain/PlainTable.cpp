/*
 * Runs the optional count and then the row query on one connection, with the model already
 * attached to the view, so new rows show without further wiring.
 */
#include "PlainTable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

PlainTable::PlainTable(QWidget* parent) : QTableView(parent)
{
    setModel(&model_);
}

bool PlainTable::load(const QSqlDatabase& db, const GridQuery& query, QString* error)
{
    if (!query.count.isEmpty()) {
        QSqlQuery count(db);
        count.setForwardOnly(true);
        if (!count.exec(query.count) || !count.next()) {
            *error = count.lastError().text();
            return false;
        }
        count.value(0).toLongLong(); // read as the scroll bar would
    }
    model_.setQuery(query.rows, db);
    // setQuery returns nothing; a failed query shows only here.
    if (model_.lastError().isValid()) {
        *error = model_.lastError().text();
        return false;
    }
    return true;
}
