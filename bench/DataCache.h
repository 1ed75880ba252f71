#pragma once
#include <QString>

namespace bench {
struct PgServer;
}

// The benchmark's data, built once per number of lines and kept: the
// embedded database as a file under /tmp/uttak-bench-cache, the server's as
// a database of its own there. The key of each is the number of lines and a hash of the
// tables as the engine makes them (their SQL, columns and indexes) with the
// data's version, so a changed layout builds anew. Every run works on a copy,
// so what the cases write never reaches the next run.
namespace benchdata {

// Where a copy came from, for the run's log.
struct Copy {
    bool built = false;      // made by this run, not found in the cache
    double buildSeconds = 0; // what making the cached data took
    double copySeconds = 0;
    qint64 bytes = 0;        // of the cached data
    QString entry;           // its file or database
};

// folder/tabeller.sqlite with the lines and the items.
bool SqliteCopy(qint64 lines, const QString& folder, Copy* out, QString* error);
// The database (dropped first when it exists) with the lines and the items in schema "bench".
bool PostgresCopy(const bench::PgServer& server, qint64 lines, const QString& database, Copy* out, QString* error);
bool DropPostgres(const bench::PgServer& server, const QString& database, QString* error);
// The line for the log: "sqlite, 1,000,000 lines: from the cache (built in 6.1 s, 150 MB), copied in 0.2 s".
QString Describe(const char* backend, qint64 lines, const Copy& c);

} // namespace benchdata
