#pragma once
#include <QString>
#include <QStringList>

// The command line: uttak-bench [--pg database@host:port [--pg-user name]]
// [--mysql database@host:port [--mysql-user name] [--mysql-password text]]
// [--only REGEX] [--sizes]
struct BenchOptions {
    QString pgServer, pgUser = QStringLiteral("postgres");
    QString only;
    bool sizes = false; // the engine cases over 100,000, 1,000,000 and 10,000,000 lines
};

// False with the reason when the arguments are wrong.
bool ParseBenchOptions(const QStringList& arguments, BenchOptions* out, QString* error);
extern const char* const kBenchUsage;
