#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Backend;
class SqlConnection;
class StoreDialect;
struct TableDef;

// How one declared table lives in its database: made on first open with its
// declared indexes, and every named index (declared or added at run time)
// remembered with its fields in a small table of the database's own, so an
// order can be chosen by name. No state of its own beyond what it is given.
class TableSchema {
public:
    TableSchema(SqlConnection& c, Backend& backend, const QString& alias, const TableDef& def);

    // Creates the table and its indexes when the database lacks it.
    bool ensureCreated(QString* error);
    // A real index over the fields (names as declared), remembered by name.
    bool addIndex(const QString& name, const QStringList& fields, QString* error);
    QStringList indexNames(QString* error) const;
    // The fields of a named index; nullopt when there is none by that name
    // (error empty) or it cannot be read (error set).
    std::optional<QStringList> indexFields(const QString& name, QString* error) const;

private:
    QString metaTable() const;
    QString columnList(const QStringList& fields) const;
    bool createIndex(const QString& name, const QStringList& fields, bool remember, QString* error);
    // The indexes of the filtered fields; those already there are left alone.
    bool ensureFilterIndexes(const QStringList& existing, QString* error);

    SqlConnection& c_;
    Backend& backend_;
    const StoreDialect& dialect_;
    QString alias_;
    const TableDef& def_;
    QString sqlName_;
};
