#pragma once

namespace bench {
struct PgServer;
struct Run;
}

// From the start of the process to the main window painted with its first
// rows: the program started with settings that log on by themselves, over a
// fresh copy of the run's lines, against the plain Qt program showing the
// same query, both started alike with the paint probe inside them, taking
// turns; the median of several runs each. server: the run's server, null on
// the embedded database.
void RunStartupCase(const bench::Run& run, const bench::PgServer* server);
