#pragma once

namespace bench {
struct Run;
}

// The item editor over the register: opening it on an item in the middle and
// stepping on with both price updates. Needs the data module with the
// register on the benchmark's alias.
void RunEditorCases(const bench::Run& run);
