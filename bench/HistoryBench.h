#pragma once

class TDataFiler;

namespace bench {
struct Run;
}

// The stock history: a booking with its history row against the same
// booking with the history's trigger and the program's causes off
// (book_with_history), and the window "Lagerbevegelser" opened and painted
// over an item with 100,000 changes (history_open) beside a plain table over
// the rows its grid shows first.
void RunHistoryCases(const bench::Run& run, TDataFiler& module);
