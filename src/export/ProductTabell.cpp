/*
 * Asks whether the MySQL database has the product table, and makes the table on request. The two
 * functions are independent: LagProductTabell does not look first, and as its statement has no IF
 * NOT EXISTS, a table that is already there gives an error and is left unchanged. The columns that
 * the item conversion fills must be in kCreate under the same names, or its inserts fail.
 */
#include "export/ProductTabell.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Texts by their size, memos as TEXT in the table's character set, floating
// point as DOUBLE. Dates may stay empty: an item never received or ordered
// has none, and such an item must still convert.
const char* const kCreate =
    "CREATE TABLE product ("
    " id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " created VARCHAR(10) NULL,"
    " user_created INT NULL,"
    " updated DATETIME NOT NULL,"
    " rec_lock INT NULL, rwx_spesial INT NULL, rwx_user INT NULL, rwx_group INT NULL, rwx_all INT NULL,"
    " `user` INT NULL, usergroup INT NULL, `checked` INT NULL, user_favorite INT NULL,"
    " picture VARCHAR(128) NULL,"
    " object_url VARCHAR(128) NULL,"
    " object_name VARCHAR(64) NULL,"
    " object_tag INT NULL,"
    " object_text TEXT NULL,"
    " usertag INT NULL,"
    " productcode VARCHAR(40) NULL,"
    " recalc_id INT NULL,"
    " recalc_number DOUBLE NULL,"
    " EAN VARCHAR(40) NULL,"
    " producttext VARCHAR(128) NULL,"
    " internaltext TEXT NULL,"
    " piece VARCHAR(20) NULL,"
    " productgroup VARCHAR(20) NULL,"
    " lastpriceupdate DATETIME NULL,"
    " cost DOUBLE NULL,"
    " currency VARCHAR(30) NULL,"
    " currencycost DOUBLE NULL, price DOUBLE NULL,"
    " vatcode INT NULL,"
    " freight DOUBLE NULL, addpercent DOUBLE NULL, addsum DOUBLE NULL, `value` DOUBLE NULL,"
    " ownproduction INT NULL,"
    " internalwork DOUBLE NULL,"
    " firstsale DATETIME NULL, lastsale DATETIME NULL, lastorder DATETIME NULL,"
    " instock DOUBLE NULL, insale DOUBLE NULL, inorder DOUBLE NULL,"
    " vendor INT NULL,"
    " vendorid VARCHAR(40) NULL,"
    " vendor2 INT NULL,"
    " vendorid2 VARCHAR(40) NULL,"
    " maxstock DOUBLE NULL, minstock DOUBLE NULL,"
    " drawing VARCHAR(128) NULL,"
    " folder VARCHAR(128) NULL,"
    " weight DOUBLE NULL,"
    " height INT NULL, width INT NULL, deepth INT NULL,"
    " volume DOUBLE NULL,"
    " standard VARCHAR(80) NULL,"
    " sale INT NULL, web INT NULL, warranty INT NULL,"
    " requirement VARCHAR(128) NULL,"
    " persons TEXT NULL"
    ") DEFAULT CHARSET=utf8mb4";

} // namespace

// Three answers: true, false, and nullopt for a failed query, so a lost connection is not mistaken
// for a missing table. Test has_value() first, since an optional holding false is itself true in a
// condition.
std::optional<bool> ProductFinnes(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    // DATABASE() limits the search to the connection's own database; a product table elsewhere on
    // the server does not count. COUNT(*) gives a row even when nothing matches, so a missing
    // table reads as 0 and a missing row is an error.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                               " WHERE table_schema = DATABASE() AND table_name = 'product'"))
        || !q.next()) {
        *error = q.lastError().text().simplified();
        return std::nullopt;
    }
    return q.value(0).toInt() > 0;
}

// MySQL commits an open transaction when it runs CREATE TABLE, so this should not be called in the
// middle of one.
bool LagProductTabell(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreate))) {
        *error = q.lastError().text().simplified();
        return false;
    }
    return true;
}
