#pragma once
#include "data/engine/Backend.h"
#include "app/core/IniDocument.h"
#include "data/engine/backends/SqliteConnection.h"

#include <map>
#include <optional>

class SqliteStoreDialect : public StoreDialect {
public:
    QString columnType(const FieldDef& f) const override;
    QString rowKeyDefinition() const override { return QStringLiteral("\"_rowkey\" INTEGER PRIMARY KEY"); }
    QString autoIncDefinition() const override { return QStringLiteral("INTEGER"); }
    bool assignsAutoInc() const override { return false; }
    QString nullSafeEqual(const QString& l, const QString& r) const override { return l + QStringLiteral(" IS ") + r; }
    QString nullsFirst() const override { return {}; }
    QString upperHolds(const QStringList& columns, int* placeholders) const override;
};

// "Single User": an alias names a folder; its tables live in one database file there.
class SqliteBackend : public Backend {
public:
    static QString databaseFileName() { return QStringLiteral("tabeller.sqlite"); }

    bool connect(const ConnectSettings& settings, QString* error) override;
    void disconnect() override;
    const StoreDialect& dialect() const override { return dialect_; }

    bool aliasNames(QStringList* names, QString* error) override;
    bool addAlias(const QString& name, const QString& path, QString* error) override;
    std::optional<bool> isAlias(const QString& name, QString* error) override;
    // An alias's folder may be there before its database file is.
    std::optional<bool> databaseExists(const QString& alias, QString* error) override;

    SqlConnection* connection(const QString& alias, QString* error) override;
    QString tableSqlName(const QString& alias, const QString& table) const override;
    std::optional<bool> tableExists(const QString& alias, const QString& table, QString* error) override;
    std::optional<QStringList> indexesOf(const QString& alias, const QString& table, QString* error) override;

    // A lock file per table beside the database: shared or exclusive locks of
    // the operating system, seen by every connection and process.
    bool lockTable(const QString& alias, const QString& table, bool exclusive, QString* error) override;
    void unlockTable(const QString& alias, const QString& table, bool exclusive) override;

    // How often the alias list was read from its file.
    int aliasListReads() const { return aliasListReads_; }

private:
    QString aliasFolder(const QString& name);
    // The alias list as its file holds it: read again only when the file's
    // time or size changed (another program, or this one, wrote it).
    const IniDocument& aliasList();
    // Asked of the file system alone (no time conversions): it is asked at every open.
    struct FileStamp {
        bool exists = false;
        qint64 seconds = 0, nanoseconds = 0, size = -1, inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp aliasFileStamp() const;
    std::optional<IniDocument> aliasList_;
    FileStamp aliasListStamp_;
    int aliasListReads_ = 0;
    ConnectSettings settings_;
    // By database file: two aliases of one folder share a connection, so one
    // transaction covers both and neither waits for the other's lock.
    std::map<QString, std::unique_ptr<SqliteConnection>> connections_;
    std::map<QString, QString> canonical_; // alias folder -> its database file's key
    std::multimap<QString, int> lockFiles_; // alias.table -> open lock file descriptors
    SqliteStoreDialect dialect_;
};
