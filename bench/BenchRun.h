#pragma once
#include "Selection.h"

#include <QByteArray>
#include <QString>

namespace bench {

struct Base;

// What the cases of one backend share: its name in the figures ("sqlite",
// "pg"), the plain side, how the plain side names the tables, which cases
// run and over how many lines, and the plain Qt side's connection to the
// same data.
struct Run {
    const char* name;
    Base& base;
    QByteArray prefix; // "" or the schema, "\"bench\"."
    const Selection& only;
    qint64 lineCount;
    QString qt; // a QSqlDatabase connection name

    bool pg() const { return name[0] == 'p'; }
    bool wants(const char* caseName) const { return only.wants(name, caseName); }
    // The plain side's name of a table.
    QByteArray table(const char* name) const { return prefix + '"' + name + '"'; }
    QByteArray lines() const { return table("VAREUTAK"); }
    QByteArray items() const { return table("Varer"); }
    QByteArray items2() const { return table("Varer2"); }
    // " (1,000,000 lines)" for the figures' notes.
    QByteArray overLines() const;
};

} // namespace bench
