#pragma once

class TDataFiler;

namespace bench {
struct Run;
}

// The price-file import over the 100,000 items: a file of 100,000 lines
// (90,000 of the register's items with new prices, 10,000 new ones) read,
// mapped and planned (import_preview, beside the register's columns read and
// the file split in plain code), and the plan written (import_apply, beside
// the same statements sent as plain ones in one transaction). Runs last: it
// leaves the items with new prices.
void RunImportCases(const bench::Run& run, TDataFiler& module);
