/*
 * Asks a MySQL connection whether its current database holds the table product, and creates that
 * table on request. The two functions do not call each other, so a caller that wants the table
 * made only when it is absent asks first. Both run one statement on the connection they are given,
 * and write to error only on failure and without a null check, so the caller must pass a string.
 */
#include "export/ProductTabell.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The columns in their order: texts by their size, memos as TEXT in the
// table's character set, floating point as DOUBLE (FLOAT keeps about seven
// digits, too few for money). The dates are required, as the shop's table has
// them; every other column may stay empty.
const char* const kCreate =
    "CREATE TABLE product ("
    " id INT NOT NULL AUTO_INCREMENT PRIMARY KEY,"
    " created VARCHAR(10) DEFAULT NULL,"
    " user_created INT DEFAULT NULL,"
    " updated DATETIME NOT NULL,"
    " rec_lock INT DEFAULT NULL, rwx_spesial INT DEFAULT NULL, rwx_user INT DEFAULT NULL,"
    " rwx_group INT DEFAULT NULL, rwx_all INT DEFAULT NULL,"
    " `user` INT DEFAULT NULL, usergroup INT DEFAULT NULL, `checked` INT DEFAULT NULL, user_favorite INT DEFAULT NULL,"
    " picture VARCHAR(128) DEFAULT NULL,"
    " object_url VARCHAR(128) DEFAULT NULL,"
    " object_name VARCHAR(64) DEFAULT NULL,"
    " object_tag INT DEFAULT NULL,"
    " object_text TEXT DEFAULT NULL,"
    " usertag INT DEFAULT NULL,"
    " productcode VARCHAR(40) DEFAULT NULL,"
    " recalc_id INT DEFAULT NULL,"
    " recalc_number DOUBLE DEFAULT NULL,"
    " EAN VARCHAR(40) DEFAULT NULL,"
    " producttext VARCHAR(128) DEFAULT NULL,"
    " internaltext TEXT DEFAULT NULL,"
    " piece VARCHAR(20) DEFAULT NULL,"
    " productgroup VARCHAR(20) DEFAULT NULL,"
    " lastpriceupdate DATETIME NOT NULL,"
    " cost DOUBLE DEFAULT NULL,"
    " currency VARCHAR(30) DEFAULT NULL,"
    " currencycost DOUBLE DEFAULT NULL, price DOUBLE DEFAULT NULL,"
    " vatcode INT DEFAULT NULL,"
    " freight DOUBLE DEFAULT NULL, addpercent DOUBLE DEFAULT NULL, addsum DOUBLE DEFAULT NULL,"
    " `value` DOUBLE DEFAULT NULL,"
    " ownproduction INT DEFAULT NULL,"
    " internalwork DOUBLE DEFAULT NULL,"
    " firstsale DATETIME NOT NULL, lastsale DATETIME NOT NULL, lastorder DATETIME NOT NULL,"
    " instock DOUBLE DEFAULT NULL, insale DOUBLE DEFAULT NULL, inorder DOUBLE DEFAULT NULL,"
    " vendor INT DEFAULT NULL,"
    " vendorid VARCHAR(40) DEFAULT NULL,"
    " vendor2 INT DEFAULT NULL,"
    " vendorid2 VARCHAR(40) DEFAULT NULL,"
    " maxstock DOUBLE DEFAULT NULL, minstock DOUBLE DEFAULT NULL,"
    " drawing VARCHAR(128) DEFAULT NULL,"
    " folder VARCHAR(128) DEFAULT NULL,"
    " weight DOUBLE DEFAULT NULL,"
    " height INT DEFAULT NULL, width INT DEFAULT NULL, deepth INT DEFAULT NULL,"
    " volume DOUBLE DEFAULT NULL,"
    " standard VARCHAR(80) DEFAULT NULL,"
    " sale INT DEFAULT NULL, web INT DEFAULT NULL, warranty INT DEFAULT NULL,"
    " requirement VARCHAR(128) DEFAULT NULL,"
    " persons TEXT DEFAULT NULL"
    ") DEFAULT CHARSET=utf8mb4";

} // namespace

// The result has three states: true, false, and nullopt for a question that got no answer. Testing
// the optional itself only tells whether the server answered, so the value inside must be read
// too.
std::optional<bool> ProductFinnes(const QSqlDatabase& db, QString* error)
{
    // DATABASE() is the schema the connection has selected. With none selected it is NULL, the
    // comparison matches no row and the answer is false, not an error.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables"
                               " WHERE table_schema = DATABASE() AND table_name = 'product'"))
        || !q.next()) {
        *error = q.lastError().text().simplified();
        return std::nullopt;
    }
    // COUNT(*) gives one row even when nothing matches, so absence arrives here as 0.
    return q.value(0).toInt() > 0;
}

// The statement has no IF NOT EXISTS: a product table that is already there makes the server
// refuse, and its rows stay as they are. The five DATETIME columns are NOT NULL without a default,
// so an insert has to supply them all on a strict server.
bool LagProductTabell(const QSqlDatabase& db, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(kCreate))) {
        *error = q.lastError().text().simplified();
        return false;
    }
    // MySQL commits a CREATE TABLE at once, so the caller cannot roll it back.
    return true;
}
