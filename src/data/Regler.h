#pragma once
#include <QString>
#include <utility>
#include <vector>

class TDataFiler;

// Puts the record rules of the withdrawal, item and suite tables into the
// table events of the module.
void InstallRecordRules(TDataFiler& module);

// The two halves of it.
void InstallVareRegler(TDataFiler& module);
void InstallSuiteRegler(TDataFiler& module);

// The indexes the rules make the first time they search, as {table, index}
// (the index over the field of its name): --create-alias makes them with
// their tables, as staff may use a server's tables without the right to
// index them.
std::vector<std::pair<QString, QString>> IndekserVedFoersteBruk();
