/*
 * Serves databases that are SQLite files, one in each alias folder, with the aliases listed in an
 * ini file. connect() only stores the settings; a database is opened by the first connection()
 * that needs it and then shared until disconnect(). Lookups go through aliasList(), which reads
 * the ini file again when its stamp has changed. Table locks are separate from SQLite: each is a
 * lock file in the alias folder, held for as long as its descriptor stays open.
 */
#include "data/engine/backends/SqliteBackend.h"
#include "data/engine/backends/SqliteUpper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kAliasSection = QStringLiteral("ALIASER");
}

QString SqliteStoreDialect::columnType(const FieldDef& f) const
{
    switch (f.type) {
    case FieldType::Float: return QStringLiteral("REAL");
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::Boolean: return QStringLiteral("INTEGER");
    case FieldType::Graphic: return QStringLiteral("BLOB");
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::DateTime: return QStringLiteral("TEXT");
    }
    // Reached only by a value outside the listed types; without a default label the compiler can
    // warn when a new FieldType is left out above.
    return QStringLiteral("TEXT");
}

// A single column goes in as it stands. Several are joined with a space, so columns a and b give
// "coalesce(a, '') || ' ' || coalesce(b, '')"; without coalesce one NULL would make the whole text
// NULL. The list must hold at least one column, and the caller binds one value however many there
// are.
QString SqliteStoreDialect::upperHolds(const QStringList& columns, int* placeholders) const
{
    QString text = columns.value(0);
    if (columns.size() > 1) {
        QStringList parts;
        for (const QString& c : columns)
            parts << QStringLiteral("coalesce(") + c + QStringLiteral(", '')");
        text = parts.join(QStringLiteral(" || ' ' || "));
    }
    *placeholders = 1;
    return QLatin1String(sqliteupper::kFunction) + QLatin1Char('(') + text + QStringLiteral(", ?)");
}

bool SqliteBackend::connect(const ConnectSettings& settings, QString* error)
{
    settings_ = settings;
    aliasList_.reset();
    if (settings_.aliasFile.isEmpty()) {
        *error = QStringLiteral("ingen aliasfil");
        return false;
    }
    return true;
}

// Closing the descriptors lets go of the table locks. The connections are owned here, so pointers
// handed out by connection() are dead after this.
void SqliteBackend::disconnect()
{
    for (const auto& [name, fd] : lockFiles_)
        ::close(fd);
    lockFiles_.clear();
    connections_.clear();
    canonical_.clear();
}

SqliteBackend::FileStamp SqliteBackend::aliasFileStamp() const
{
    // Size and inode are compared along with the time, so a file replaced by another is noticed
    // even if its modification time is the same.
    struct stat st {};
    if (::stat(QFile::encodeName(settings_.aliasFile).constData(), &st) != 0)
        return {};
    return FileStamp{true, qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_size), qint64(st.st_ino)};
}

const IniDocument& SqliteBackend::aliasList()
{
    // The stamp is taken before the file is read: a write that comes in between leaves an older
    // stamp behind, and the next call reads again. The returned reference holds only until the
    // list is next replaced.
    const FileStamp now = aliasFileStamp();
    if (!aliasList_ || now != aliasListStamp_) {
        aliasList_ = IniDocument::load(settings_.aliasFile);
        aliasListStamp_ = now;
        ++aliasListReads_;
    }
    return *aliasList_;
}

bool SqliteBackend::aliasNames(QStringList* names, QString*)
{
    *names = aliasList().keys(kAliasSection);
    return true;
}

QString SqliteBackend::aliasFolder(const QString& name)
{
    return aliasList().value(kAliasSection, name);
}

bool SqliteBackend::addAlias(const QString& name, const QString& path, QString* error)
{
    // In an ini line "=" ends the key and "[" can begin a section, so neither may be part of a
    // name.
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('['))) {
        *error = QStringLiteral("ugyldig aliasnavn");
        return false;
    }
    if (!QDir().mkpath(path)) {
        *error = QStringLiteral("kan ikke opprette mappen ") + path;
        return false;
    }
    QDir().mkpath(QFileInfo(settings_.aliasFile).absolutePath());
    // The change is made in a copy, so a failed save leaves the list in memory as it was.
    IniDocument doc = aliasList();
    doc.setValue(kAliasSection, name, QDir::cleanPath(path));
    if (doc.save(settings_.aliasFile) != IniDocument::SaveResult::Written) {
        *error = QStringLiteral("kan ikke skrive ") + settings_.aliasFile;
        return false;
    }
    // What was written is what the file holds now.
    aliasList_ = std::move(doc);
    // Without the new stamp the next lookup would take our own write for a change and read the
    // file again.
    aliasListStamp_ = aliasFileStamp();
    return true;
}

std::optional<bool> SqliteBackend::isAlias(const QString& name, QString*)
{
    // An alias listed with an empty folder counts as no alias.
    return !aliasFolder(name).isEmpty();
}

std::optional<bool> SqliteBackend::databaseExists(const QString& alias, QString*)
{
    const QString folder = aliasFolder(alias);
    return !folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(databaseFileName()));
}

SqlConnection* SqliteBackend::connection(const QString& alias, QString* error)
{
    const QString folder = aliasFolder(alias);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        *error = QStringLiteral("Databasen finnes ikke: ") + alias;
        return nullptr;
    }
    // Connections are keyed by the canonical path, so two aliases that reach one folder, directly
    // or through a symbolic link, share a connection. The resolved path is remembered per folder
    // until disconnect().
    auto known = canonical_.find(folder);
    if (known == canonical_.end())
        known = canonical_.emplace(folder, QFileInfo(folder).canonicalFilePath()).first;
    const QString key = known->second;
    if (auto it = connections_.find(key); it != connections_.end())
        return it->second.get();
    // The handler is looked up when a warning comes, so one set after the connection was opened is
    // used too.
    auto c = SqliteConnection::open(QDir(folder).filePath(databaseFileName()), settings_.fullSync,
                                    [this](const QString& what) {
                                        if (warned)
                                            warned(what);
                                    },
                                    error);
    if (!c)
        return nullptr;
    c->setDefaultTimeout(settings_.requestTimeoutMs);
    SqlConnection* raw = c.get();
    connections_.emplace(key, std::move(c));
    return raw;
}

QString SqliteBackend::tableSqlName(const QString&, const QString& table) const
{
    return dialect_.quoteIdentifier(table);
}

std::optional<bool> SqliteBackend::tableExists(const QString& alias, const QString& table, QString* error)
{
    SqlConnection* c = connection(alias, error);
    if (!c)
        return std::nullopt;
    bool found = false;
    // Returning false stops at the first row. No row is an answer, false; nullopt means that the
    // question could not be asked. NOCASE matches "Ordre" with "ORDRE", but folds ASCII letters
    // only.
    if (!c->query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {Value::text(table)}, [&](const RowReader&) { found = true; return false; }, error))
        return std::nullopt;
    return found;
}

std::optional<QStringList> SqliteBackend::indexesOf(const QString& alias, const QString& table, QString* error)
{
    SqlConnection* c = connection(alias, error);
    if (!c)
        return std::nullopt;
    QStringList names;
    if (!c->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? COLLATE NOCASE"),
                  {Value::text(table)}, [&](const RowReader& r) { names << r.text(0); return true; }, error))
        return std::nullopt;
    return names;
}

bool SqliteBackend::lockTable(const QString& alias, const QString& table, bool exclusive, QString* error)
{
    const QString folder = aliasFolder(alias);
    // The upper-case name gives every spelling the same file: "ordre" and "Ordre" both lock
    // ORDRE.lock.
    const QString name = QDir(folder).filePath(table.toUpper() + QStringLiteral(".lock"));
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = QStringLiteral("kan ikke låse tabellen ") + table;
        return false;
    }
    // LOCK_NB makes a taken lock fail at once instead of waiting. Shared locks can be held side by
    // side; an exclusive one tolerates no other.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        *error = QStringLiteral("Tabellen er i bruk av en annen bruker: ") + table;
        return false;
    }
    // The lock lives with the open descriptor, so it is kept here until unlockTable() or
    // disconnect() closes it.
    lockFiles_.emplace(alias.toUpper() + QLatin1Char('.') + table.toUpper(), fd);
    return true;
}

void SqliteBackend::unlockTable(const QString& alias, const QString& table, bool)
{
    // The key must be built as in lockTable(). A table that is not locked is passed over, and the
    // lock file itself stays on disk.
    const auto it = lockFiles_.find(alias.toUpper() + QLatin1Char('.') + table.toUpper());
    if (it == lockFiles_.end())
        return;
    ::close(it->second);
    lockFiles_.erase(it);
}
