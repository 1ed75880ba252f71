#pragma once

namespace bench {
struct Run;
}

// The item register window over the 100,000 items: opening with its first
// rows painted, a text walk that only the last item matches, and the
// selections. Needs the data module with the register on the benchmark's alias.
void RunRegisterCases(const bench::Run& run);
