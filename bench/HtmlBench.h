#pragma once

namespace bench {
struct Run;
}

// The HTML catalogue of the register over its 100,000 items (the list page
// and every item page) against a plain loop that writes the same files from
// one query. Needs the data module with the register on the benchmark's
// alias.
void RunHtmlCases(const bench::Run& run);
