#pragma once
#include "BenchSupport.h"

#include <vector>

// The figures of each case at every number of lines side by side, ours and
// the plain side's, and how much each grew from the fewest lines to the most.
void PrintGrowthTable(const std::vector<bench::Result>& results, const std::vector<qint64>& sizes);
