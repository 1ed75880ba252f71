/*
 * Gives the buying loop its way into the item register's database: Sql collects the connection,
 * the tables' SQL names and the row key, and SikreTabeller makes the tables that are lacking. An
 * Sql only borrows the register's connection and dialect, so it must not outlive them, and ok()
 * has to be true before c() or q() is used.
 */
#include "items/innkjop/Tabeller.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"

#include <QDate>
#include <QSet>

namespace innkjop {

Sql::Sql(Table& items)
{
    if (!items.isOpen() || !items.connection() || !items.engine().backend())
        return;
    c_ = items.connection();
    server_ = items.engine().protocol == Engine::tcpIp();
    d_ = &items.engine().backend()->dialect();
    varer_ = items.sqlNameOf(items.tableName);
    data_ = items.sqlNameOf(kData);
    bestilling_ = items.sqlNameOf(kBestilling);
    linje_ = items.sqlNameOf(kLinje);
    rowKey_ = d_->rowKeyColumn();
}

QString Sql::q(const char* column, const char* prefix) const
{
    const QString name = d_->quoteIdentifier(QString::fromUtf8(column));
    return prefix ? QLatin1String(prefix) + QLatin1Char('.') + name : name;
}

bool SikreTabeller(Table& items, QString* error)
{
    if (!items.isOpen() || !items.engine().backend()) {
        *error = QStringLiteral("Vareregisteret er ikke åpent");
        return false;
    }
    // Looked for once per register and run: a table opened once is made as
    // every start makes it.
    static QSet<QString> kjente;
    // The key joins engine and database, so two registers are looked up separately; it is stored
    // only after all three tables are in place, so a failure is tried again at the next call.
    const QString hvor = QString::number(quintptr(&items.engine())) + QLatin1Char('/') + items.databaseName;
    if (kjente.contains(hvor))
        return true;
    for (const QString& navn : {kData, kBestilling, kLinje}) {
        const std::optional<bool> finnes = items.engine().backend()->tableExists(items.databaseName, navn, error);
        if (!finnes)
            return false;
        if (*finnes)
            continue;
        Table t(items.engine());
        t.tableName = navn;
        t.databaseName = items.databaseName;
        if (!t.open()) {
            *error = QStringLiteral("Kan ikke lage tabellen ") + navn + QStringLiteral(": ") + t.lastError();
            return false;
        }
        t.close();
    }
    kjente.insert(hvor);
    return true;
}

Value IDag()
{
    // Midnight of this machine's date, so receipts of one day get the same stamp.
    return Value::dateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

} // namespace innkjop
