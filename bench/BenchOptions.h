#pragma once
#include <QString>
#include <QStringList>

// The command line: uttak-bench [--pg database@host:port [--pg-user name]]
// [--mysql database@host:port [--mysql-user name] [--mysql-password text]]
// [--only REGEX]
struct BenchOptions {
    QString pgServer, pgUser = QStringLiteral("postgres");
    QString only;
};

// False with the reason when the arguments are wrong.
bool ParseBenchOptions(const QStringList& arguments, BenchOptions* out, QString* error);
extern const char* const kBenchUsage;
