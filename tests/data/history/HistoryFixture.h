#pragma once
#include "ModuleFixture.h"

#include <vector>

// The data module on a fresh alias, with the item register's stock history
// read back as the database holds it, and a second client that writes plain
// SQL without the program.
class HistoryFixture : public ModuleFixture {
protected:
    struct Row {
        QString aarsak, bruker, registerNavn;
        double endring = 0, beholdning = 0;
        qint64 linje = 0;
    };
    // The item's history, newest first.
    std::vector<Row> history(const QString& nr);
    SqlConnection& connection();
    QString sqlName(const QString& table) { return engine->backend()->tableSqlName(alias, table); }
    // One statement through the database's own C API on a connection of its own.
    void plainSql(const QByteArray& sql);
    // The stock changes behind the history's back: the trigger is off meanwhile.
    void withoutTrigger(const std::function<void()>& change);
    // The register as one made before the history: no history, trigger or context.
    void dropHistory();
};
