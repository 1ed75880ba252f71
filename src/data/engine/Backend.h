#pragma once
#include "data/engine/Dialect.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/TableDef.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The SQL a backend needs beyond quoting names.
class StoreDialect : public Dialect {
public:
    QString quoteIdentifier(const QString& name) const override { return doubleQuoted(name); }
    QString rowKeyColumn() const override { return QStringLiteral("\"_rowkey\""); }
    virtual QString columnType(const FieldDef& f) const = 0;
    virtual QString rowKeyDefinition() const = 0;        // the hidden row key column
    virtual QString autoIncDefinition() const = 0;       // column type of an AutoInc field
    virtual bool assignsAutoInc() const = 0;              // the database numbers AutoInc itself
    virtual QString nullSafeEqual(const QString& lhs, const QString& rhs) const = 0;
    virtual QString nullsFirst() const = 0;               // after an ascending ORDER BY term
    // A condition: the texts of the columns (quoted names) joined by a space,
    // an empty field an empty text, in upper case as the program makes it
    // (QString::toUpper: æøå, and ß as SS), hold the text sought. Each of its
    // placeholders takes that text; placeholders says how many there are.
    virtual QString upperHolds(const QStringList& columns, int* placeholders) const = 0;
    virtual ColumnKind columnKind(FieldType t) const;
    // Lists, each bound as one parameter, read back as the rows of a table
    // ("FROM " + listRows(types) + " AS v(...)"): one statement carries any
    // number of rows with one placeholder a column. Empty where the database
    // takes no lists.
    virtual QString listRows(const QStringList& columnTypes) const
    {
        Q_UNUSED(columnTypes);
        return {};
    }
    // The parameter of one such column: count values, the i-th one at(i).
    virtual Value listParameter(size_t count, const std::function<Value(size_t i)>& at) const
    {
        Q_UNUSED(count);
        Q_UNUSED(at);
        return {};
    }
};

struct ConnectSettings {
    QString serverName; // "name@host[:port]" for the server engine
    QString userName;
    QString password;
    QString aliasFile;  // the embedded engine's list of aliases
    bool fullSync = true;          // a commit returns once it is on disk
    int requestTimeoutMs = 30000;  // the longest wait for one statement
    QString sslMode;     // the server engine's TLS mode; empty: prefer
    QString sslRootCert; // the CA file that vouches for the server's certificate
};

// One kind of database behind the engine: where aliases live, how a table is
// named in SQL, and how table locks are taken.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool connect(const ConnectSettings& settings, QString* error) = 0;
    virtual void disconnect() = 0;
    virtual const StoreDialect& dialect() const = 0;

    // False with error set when the database cannot be asked.
    virtual bool aliasNames(QStringList* names, QString* error) = 0;
    virtual bool addAlias(const QString& name, const QString& path, QString* error) = 0;
    // nullopt with error set when the database cannot be asked.
    virtual std::optional<bool> isAlias(const QString& name, QString* error) = 0;
    // Whether the alias's database is there, asked without making it.
    virtual std::optional<bool> databaseExists(const QString& alias, QString* error) { return isAlias(alias, error); }

    virtual SqlConnection* connection(const QString& alias, QString* error) = 0;
    virtual QString tableSqlName(const QString& alias, const QString& table) const = 0;
    virtual std::optional<bool> tableExists(const QString& alias, const QString& table, QString* error) = 0;
    // The SQL names of a table's indexes, as the database knows them.
    virtual std::optional<QStringList> indexesOf(const QString& alias, const QString& table, QString* error) = 0;
    // Those of them whose columns do not sort empty values first, as every
    // view does (an index a server made before it sorted so serves no view).
    virtual std::optional<QStringList> indexesNotSortingEmptyFirst(const QString&, const QString&, QString*)
    {
        return QStringList();
    }
    // A query of one text that changes whenever a table (its one parameter:
    // the SQL name) is made anew or gains or loses a column, an index or a
    // trigger; empty where the connection tells of schema changes itself.
    virtual QString schemaStampSql() const { return {}; }

    // Locks that other clients see; the engine adds an in-process registry.
    virtual bool lockTable(const QString& alias, const QString& table, bool exclusive, QString* error) = 0;
    virtual void unlockTable(const QString& alias, const QString& table, bool exclusive) = 0;

    // Runs after a lost link to the server has been made anew.
    std::function<void(const QString& reason)> reconnected;
    // What went wrong after a commit that stands (the database's upkeep).
    std::function<void(const QString& what)> warned;
};
