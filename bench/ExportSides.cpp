/*
 * Gives the export cases a plain file writer and a register in a known state. A PlainFile takes as
 * many writes as needed and then one commit, which closes it.
 */
#include "ExportSides.h"

#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

#include <cstdio>
#include <unistd.h>

namespace bench {

PlainFile::PlainFile(const QByteArray& target) : path(target), tmp(target + ".tmp"), f(std::fopen(tmp.constData(), "wb")) {}

bool PlainFile::write(const QByteArray& bytes)
{
    return f && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
}

bool PlainFile::commit()
{
    if (!f)
        return false;
    bool ok = std::fflush(f) == 0;
    // Syncs after fflush, as fsync does not see the C library's own buffer. With "&& ok" last, the
    // file is closed even after a failed step.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    f = nullptr;
    return ok && std::rename(tmp.constData(), path.constData()) == 0;
}

bool writeWhole(const QByteArray& path, const QByteArray& bytes)
{
    PlainFile f(path);
    return f.write(bytes) && f.commit();
}

bool ReadyRegister(Table& items, Table& items2)
{
    items2.databaseName = items.databaseName;
    return OpenTable(items2) && items.setFiltered(false) && items.setIndexName(QString()) && items.refresh();
}

} // namespace bench
