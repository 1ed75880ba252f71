#pragma once

class TDataFiler;

// Puts the record rules of the withdrawal, item and suite tables into the
// table events of the module.
void InstallRecordRules(TDataFiler& module);

// The two halves of it.
void InstallVareRegler(TDataFiler& module);
void InstallSuiteRegler(TDataFiler& module);
