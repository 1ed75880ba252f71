#pragma once
#include <QString>

class Engine;
class Table;

// The database engine the data really lives in, as the information windows
// name it: the embedded library's version, or what the server says it runs.
struct EngineInUse {
    QString name;    // "SQLite", "PostgreSQL"
    QString version; // "3.40.1", "15.4"; empty when the server could not be asked
    QString webPage;
    // "SQLite 3.40.1"; the name alone when the version is unknown.
    QString text() const;
};

// The engine of a table, asked through the table's own connection.
EngineInUse EngineOfTable(Table& table);
// The engine of the data module (through its withdrawal lines); the default
// engine when there is no data module.
EngineInUse EngineOfDataModule();

// Where a table's connection leads: the database file of the embedded engine,
// or the server ("database@host:port"). Empty when it cannot be told.
QString ConnectionOfTable(Table& table);
