#pragma once
#include <QByteArray>
#include <cstdio>

class Table;

// What the export cases' two sides share.
namespace bench {

// The plain side writes as the export does: a file beside the target, on
// disk before it takes the target's place.
struct PlainFile {
    QByteArray path, tmp;
    FILE* f = nullptr;
    explicit PlainFile(const QByteArray& target);
    bool write(const QByteArray& bytes);
    bool commit();
};
bool writeWhole(const QByteArray& path, const QByteArray& bytes);

// The register as its window opens it: every item in item-number order, with
// the additional records beside it, as the table groups put them.
bool ReadyRegister(Table& items, Table& items2);

} // namespace bench
