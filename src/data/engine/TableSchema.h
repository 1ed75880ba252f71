#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Backend;
class SqlConnection;
class StoreDialect;
struct TableDef;

// How one declared table lives in its database: made on first open with its
// declared indexes, and every named index (declared or added at run time)
// remembered with its fields in a small table of the database's own, so an
// order can be chosen by name. A name over the fields of an index that is
// there already stands for that one: no second index of the same fields is
// made. No state of its own beyond what it is given.
class TableSchema {
public:
    TableSchema(SqlConnection& c, Backend& backend, const QString& alias, const TableDef& def);

    // Creates the table and its indexes when the database lacks it. Once the
    // connection has found them, asks nothing (*trusted true) until it forgets
    // its schema.
    bool ensureCreated(QString* error, bool* trusted = nullptr);
    // A real index over the fields (names as declared), remembered by name.
    bool addIndex(const QString& name, const QStringList& fields, QString* error);
    QStringList indexNames(QString* error) const;
    // The fields of a named index; nullopt when there is none by that name
    // (error empty) or it cannot be read (error set).
    std::optional<QStringList> indexFields(const QString& name, QString* error) const;

private:
    struct RealIndex {
        QString sqlName; // as the database spells it
        QStringList fields;
    };

    // The table and its indexes looked at, and made where they are missing.
    bool lookedAt(QString* error);
    QString metaTable() const;
    QString columnList(const QStringList& fields) const;
    bool createIndex(const QString& name, const QStringList& fields, bool remember, QString* error);
    // The real index; false with error set when it cannot be made, unless the
    // refusal is fine and the server's (this user may not index the table).
    bool createSqlIndex(const QString& name, const QStringList& fields, bool refusalIsFine, QString* error);
    // The order index and the remembered ones that the database really has,
    // the order index first.
    std::optional<std::vector<RealIndex>> realIndexes(QString* error) const;
    // A remembered index over the same fields as one before it is dropped
    // where this user may; its name stays, for the one kept.
    void dropDoubledIndexes();
    // Where this user may, an index that sorts empty values otherwise than
    // the views do is made anew in their order.
    void sortIndexesAsTheViews();
    // The indexes of the filtered fields; those already there are left alone.
    bool ensureFilterIndexes(const QStringList& existing, QString* error);

    SqlConnection& c_;
    Backend& backend_;
    const StoreDialect& dialect_;
    QString alias_;
    const TableDef& def_;
    QString sqlName_;
};
