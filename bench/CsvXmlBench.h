#pragma once

namespace bench {
struct Run;
}

// The CSV price list and the XML price list over the 100,000 items of the
// register, each against a plain loop that writes the same bytes from the
// same query. Needs the data module with the register on the benchmark's
// alias.
void RunCsvXmlCases(const bench::Run& run);
