#pragma once

namespace bench {
struct Run;
}

// The main window over the lines: its first paint, the filter buttons with
// their sums, marking 10,000 lines read and their cost prices. Needs the data
// module with its tables on the benchmark's alias.
void RunMainWindowCases(const bench::Run& run);
