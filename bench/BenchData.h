#pragma once
#include <QString>

struct sqlite3;
typedef struct pg_conn PGconn;

// The benchmark's data, written straight through the databases' own APIs in
// the layout the engine creates: VAREUTAK with 1,000,000 lines over 2,000
// projects and Varer with 100,000 items.
namespace benchdata {

constexpr int kLines = 1000000;
constexpr int kProjects = 2000;
constexpr int kItems = 100000;

QString itemNumber(int i);
// Fills the tables that the engine has just created (empty) in the alias.
bool fillSqlite(sqlite3* db, QString* error);
bool fillPostgres(PGconn* conn, const QString& schema, QString* error);

} // namespace benchdata
