#include "data/engine/TableSchema.h"

#include "data/engine/Backend.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/TableDef.h"

#include <algorithm>

namespace {

const QString kIndexTable = QStringLiteral("_indekser");
// The index of a table's default order by fields; no order to choose by name.
const QString kOrderIndex = QStringLiteral("_orden");
// How long dropping a doubled index may wait for the table: the drop locks
// it, and on a server every other user's reads would wait behind it.
constexpr int kDropWaitMs = 2000;

QString indexSqlName(const QString& table, const QString& index)
{
    return table + QLatin1Char('$') + index;
}

bool sameFields(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

TableSchema::TableSchema(SqlConnection& c, Backend& backend, const QString& alias, const TableDef& def)
    : c_(c), backend_(backend), dialect_(backend.dialect()), alias_(alias), def_(def),
      sqlName_(backend.tableSqlName(alias, def.tableName))
{
}

QString TableSchema::metaTable() const
{
    return backend_.tableSqlName(alias_, kIndexTable);
}

QString TableSchema::columnList(const QStringList& fields) const
{
    QStringList cols;
    for (const QString& f : fields)
        if (const FieldDef* fd = def_.field(f))
            cols << dialect_.quoteIdentifier(fd->name) + dialect_.nullsFirst(); // as the views sort
    return cols.join(QStringLiteral(", "));
}

bool TableSchema::createIndex(const QString& name, const QStringList& fields, bool remember, QString* error)
{
    // An index over the same fields in the same order serves this name as
    // well; a second one would only make every write slower.
    const std::optional<std::vector<RealIndex>> real = realIndexes(error);
    if (!real)
        return false;
    const bool covered =
        std::any_of(real->begin(), real->end(), [&](const RealIndex& r) { return sameFields(r.fields, fields); });
    if (!covered && !createSqlIndex(name, fields, remember, error))
        return false;
    if (!remember)
        return true;
    const Value table = Value::text(def_.tableName.toUpper()), index = Value::text(name.toUpper());
    return c_.exec(QStringLiteral("DELETE FROM ") + metaTable() + QStringLiteral(" WHERE tabell = ? AND indeks = ?"),
                   {table, index}, error)
           && c_.exec(QStringLiteral("INSERT INTO ") + metaTable() + QStringLiteral(" VALUES (?, ?, ?)"),
                      {table, index, Value::text(fields.join(QLatin1Char(';')))}, error);
}

bool TableSchema::createSqlIndex(const QString& name, const QStringList& fields, bool refusalIsFine, QString* error)
{
    // Only a table's owner may index it on a server: staff who use the tables
    // their administrator made still get the order they ask for, without the
    // speed of an index. The attempt is a savepoint of its own, so that the
    // refusal leaves the transaction it runs in usable.
    QString refused;
    if (!c_.begin(error))
        return false;
    if (c_.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + dialect_.quoteIdentifier(indexSqlName(def_.tableName, name))
                    + QStringLiteral(" ON ") + sqlName_ + QStringLiteral(" (") + columnList(fields) + QLatin1Char(')'),
                {}, &refused)) {
        if (!c_.commit(error)) {
            c_.rollback();
            return false;
        }
        return true;
    }
    const bool mayGoOn = refusalIsFine && c_.lastErrorKind() == SqlErrorKind::NotAllowed;
    c_.rollback();
    if (!mayGoOn)
        *error = refused;
    return mayGoOn;
}

std::optional<std::vector<TableSchema::RealIndex>> TableSchema::realIndexes(QString* error) const
{
    const std::optional<QStringList> there = backend_.indexesOf(alias_, def_.tableName, error);
    if (!there)
        return std::nullopt;
    std::vector<RealIndex> real;
    const auto add = [&](const QString& name, const QStringList& fields) {
        const QString sqlName = indexSqlName(def_.tableName, name);
        for (const QString& t : *there)
            if (t.compare(sqlName, Qt::CaseInsensitive) == 0) {
                real.push_back({t, fields});
                return;
            }
    };
    if (!def_.orderFields.isEmpty())
        add(kOrderIndex, def_.orderFields);
    if (!c_.query(QStringLiteral("SELECT indeks, felt FROM ") + metaTable() + QStringLiteral(" WHERE tabell = ? ORDER BY indeks"),
                  {Value::text(def_.tableName.toUpper())},
                  [&](const RowReader& r) {
                      add(r.text(0), r.text(1).split(QLatin1Char(';'), Qt::SkipEmptyParts));
                      return true;
                  },
                  error))
        return std::nullopt;
    return real;
}

void TableSchema::dropDoubledIndexes()
{
    QString ignored;
    const std::optional<std::vector<RealIndex>> real = realIndexes(&ignored);
    if (!real)
        return;
    std::vector<RealIndex> kept;
    for (const RealIndex& idx : *real) {
        if (std::none_of(kept.begin(), kept.end(), [&](const RealIndex& k) { return sameFields(k.fields, idx.fields); })) {
            kept.push_back(idx);
            continue;
        }
        // Only the owner may drop it; anyone else goes on with both.
        c_.setRequestTimeout(kDropWaitMs);
        if (c_.begin(&ignored)) {
            if (!c_.exec(QStringLiteral("DROP INDEX ") + backend_.tableSqlName(alias_, idx.sqlName), {}, &ignored)
                || !c_.commit(&ignored))
                c_.rollback();
        }
        c_.setRequestTimeout(def_.requestTimeoutMs);
    }
}

void TableSchema::sortIndexesAsTheViews()
{
    QString ignored;
    const std::optional<QStringList> unsorted = backend_.indexesNotSortingEmptyFirst(alias_, def_.tableName, &ignored);
    if (!unsorted || unsorted->isEmpty())
        return;
    const std::optional<std::vector<RealIndex>> real = realIndexes(&ignored);
    if (!real)
        return;
    for (const RealIndex& idx : *real) {
        if (!unsorted->contains(idx.sqlName, Qt::CaseInsensitive))
            continue;
        // One transaction: the old index stays unless the new one is made.
        // Only the owner may; the drop waits briefly for others' reads.
        if (!c_.begin(&ignored))
            return;
        c_.setRequestTimeout(kDropWaitMs);
        bool ok = c_.exec(QStringLiteral("DROP INDEX ") + backend_.tableSqlName(alias_, idx.sqlName), {}, &ignored);
        c_.setRequestTimeout(def_.requestTimeoutMs);
        ok = ok && c_.exec(QStringLiteral("CREATE INDEX ") + dialect_.quoteIdentifier(idx.sqlName) + QStringLiteral(" ON ")
                               + sqlName_ + QStringLiteral(" (") + columnList(idx.fields) + QLatin1Char(')'),
                           {}, &ignored);
        if (!ok || !c_.commit(&ignored))
            c_.rollback();
    }
}

bool TableSchema::ensureFilterIndexes(const QStringList& existing, QString* error)
{
    for (const QString& field : def_.filterFields) {
        const FieldDef* fd = def_.field(field);
        if (!fd)
            continue;
        const QString name = indexSqlName(def_.tableName, QStringLiteral("_filter_") + fd->name);
        if (existing.contains(name, Qt::CaseInsensitive))
            continue;
        if (!c_.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + dialect_.quoteIdentifier(name) + QStringLiteral(" ON ")
                         + sqlName_ + QStringLiteral(" (") + dialect_.quoteIdentifier(fd->name) + QStringLiteral(", ")
                         + dialect_.rowKeyColumn() + QLatin1Char(')'),
                     {}, error))
            return false;
    }
    return true;
}

bool TableSchema::ensureCreated(QString* error, bool* trusted)
{
    // What the connection found stands until it may have changed: the
    // connection forgets it when the database tells of a schema change, and
    // when a read of the table fails (another user dropped it).
    const bool known = c_.schemaKnown(sqlName_);
    if (trusted)
        *trusted = known;
    if (known)
        return true;
    if (!lookedAt(error))
        return false;
    c_.noteSchemaKnown(sqlName_);
    return true;
}

bool TableSchema::lookedAt(QString* error)
{
    // The table of remembered indexes is made once per database and connection.
    if (!c_.tableEnsured(metaTable())) {
        // Looked up first: a server's staff may use the tables their
        // administrator made without the right to make any, and the server
        // refuses even a CREATE ... IF NOT EXISTS of a table that is there.
        const std::optional<bool> made = backend_.tableExists(alias_, kIndexTable, error);
        if (!made)
            return false;
        if (!*made && !c_.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + metaTable()
                         + QStringLiteral(" (tabell TEXT NOT NULL, indeks TEXT NOT NULL, felt TEXT NOT NULL,"
                                          " PRIMARY KEY (tabell, indeks))"),
                     {}, error))
            return false;
        c_.noteTableEnsured(metaTable());
    }
    const std::optional<bool> exists = backend_.tableExists(alias_, def_.tableName, error);
    if (!exists)
        return false;
    if (*exists) {
        // Older versions made a remembered index beside the order index over
        // the same field; that double is dropped once per connection.
        // An index sorting otherwise than the views is made anew, once.
        if (!c_.tableEnsured(sqlName_)) {
            if (!def_.orderFields.isEmpty())
                dropDoubledIndexes();
            sortIndexesAsTheViews();
            c_.noteTableEnsured(sqlName_);
        }
        if (def_.filterFields.isEmpty())
            return true;
        // A table made before its filter indexes were declared gets them now.
        // They only make reading faster: a database this user may not change
        // (read-only, another owner) opens without them.
        QString ignored;
        if (const std::optional<QStringList> indexes = backend_.indexesOf(alias_, def_.tableName, &ignored))
            ensureFilterIndexes(*indexes, &ignored);
        return true;
    }
    QStringList columns{dialect_.rowKeyDefinition()};
    for (const FieldDef* f : def_.storedFields())
        columns << dialect_.quoteIdentifier(f->name) + QLatin1Char(' ')
                       + (f->type == FieldType::AutoInc ? dialect_.autoIncDefinition() : dialect_.columnType(*f));
    if (!c_.begin(error))
        return false;
    bool ok = c_.exec(QStringLiteral("CREATE TABLE ") + sqlName_ + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                          + QLatin1Char(')'),
                      {}, error);
    for (const IndexDef& idx : def_.indexes)
        ok = ok && createIndex(idx.name, idx.fields, true, error);
    // An order by fields needs its index as much as a named one does.
    if (!def_.orderFields.isEmpty())
        ok = ok && createIndex(kOrderIndex, def_.orderFields, false, error);
    ok = ok && ensureFilterIndexes({}, error);
    if (!ok || !c_.commit(error)) {
        c_.rollback();
        return false;
    }
    return true;
}

bool TableSchema::addIndex(const QString& name, const QStringList& fields, QString* error)
{
    if (name.trimmed().isEmpty() || fields.isEmpty()) {
        *error = QStringLiteral("Indeksen mangler navn eller felt");
        return false;
    }
    QStringList names;
    for (const QString& f : fields) {
        const FieldDef* fd = def_.field(f.trimmed());
        if (!fd || fd->calculated || fd->type == FieldType::Graphic || fd->type == FieldType::Memo) {
            *error = QStringLiteral("Kan ikke indeksere feltet: ") + f;
            return false;
        }
        names << fd->name;
    }
    if (!c_.begin(error))
        return false;
    if (!createIndex(name.toUpper(), names, true, error) || !c_.commit(error)) {
        c_.rollback();
        return false;
    }
    return true;
}

QStringList TableSchema::indexNames(QString* error) const
{
    QStringList names;
    c_.query(QStringLiteral("SELECT indeks FROM ") + metaTable() + QStringLiteral(" WHERE tabell = ? ORDER BY indeks"),
             {Value::text(def_.tableName.toUpper())}, [&](const RowReader& r) { names << r.text(0); return true; }, error);
    return names;
}

std::optional<QStringList> TableSchema::indexFields(const QString& name, QString* error) const
{
    error->clear();
    std::optional<QStringList> fields;
    if (!c_.query(QStringLiteral("SELECT felt FROM ") + metaTable() + QStringLiteral(" WHERE tabell = ? AND indeks = ?"),
                  {Value::text(def_.tableName.toUpper()), Value::text(name.toUpper())},
                  [&](const RowReader& r) {
                      fields = r.text(0).split(QLatin1Char(';'), Qt::SkipEmptyParts);
                      return false;
                  },
                  error))
        return std::nullopt;
    return fields;
}
