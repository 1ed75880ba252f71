#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Engine;

// What --create-alias made on the server and what it found there.
struct AliasOpprettet {
    bool aliasMade = false;
    QStringList tablesMade;     // in the order of the suite's tables, the stock history after its register
    QStringList tablesExisting; // left as they were
    bool historySecured = false; // an older stock history brought up to date (in tablesExisting)
    QStringList historyWritesRevoked; // who lost the right to write the stock history
};

// Makes an alias on the engine's database server (a schema) with every table
// of the suite, each with its indexes, and the stock history beside the item
// register, as the program makes a missing table when it opens it. What is
// there already is not touched, but for the stock history: one of an older
// form is brought up to date, and the right to write it taken from everyone
// but its owner, on every run. The engine is connected; it is given the
// suite's tables. nullopt with the reason when a step fails: each table is
// made whole or not at all, and those made before stay.
std::optional<AliasOpprettet> OpprettAlias(Engine& engine, const QString& alias, QString* error);

// A name the server can hold as an alias: not empty, no control character,
// at most 63 bytes (the server's longest name). The reason when not.
std::optional<QString> AliasNameRefused(const QString& alias);
