#pragma once

class TDataFiler;

namespace bench {
struct Run;
}

// The data module's booking and its item-number search in the lines (a hit
// and a miss), with the module's tables open on the benchmark's alias.
void RunBookingCase(const bench::Run& run, TDataFiler& module);
void RunFinnVareCases(const bench::Run& run, TDataFiler& module);
