#pragma once

namespace bench {
struct PgServer;
struct Run;
}

// Twenty booking clients (uttak-bookclient, each a program of its own as on
// a machine of its own) for 60 s on five items of a fresh copy of the run's
// data on the server: the bookings a second and the 99th percentile of a
// booking's time, and whether the stock taken is exactly the lines written.
void RunLoadCase(const bench::Run& run, const bench::PgServer* server);
