/*
 * Shows the rows of a query in a table view whose model is a member; setQuery returns nothing, so
 * load learns of a failure from the model's last error.
 */
#include "PlainTable.h"

#include <QSqlDatabase>
#include <QSqlError>

PlainTable::PlainTable(QWidget* parent) : QTableView(parent)
{
    setModel(&model_);
}

bool PlainTable::load(const QSqlDatabase& db, const QString& sql, QString* error)
{
    model_.setQuery(sql, db);
    if (model_.lastError().isValid()) {
        *error = model_.lastError().text();
        return false;
    }
    return true;
}
