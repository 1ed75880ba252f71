#pragma once
#include <QString>

struct sqlite3;
typedef struct pg_conn PGconn;

// The benchmark's data, written straight through the databases' own APIs in
// the layout the engine creates: VAREUTAK with a number of lines over 2,000
// projects (1,000,000 unless the growth is measured) and Varer with 100,000 items.
namespace benchdata {

constexpr qint64 kLines = 1000000;
constexpr int kProjects = 2000;
constexpr int kItems = 100000;
// Changes whenever the fill below writes other data, so that no cached copy
// of the old data is taken for the new.
constexpr int kDataVersion = 1;

QString itemNumber(int i);
// Fills the tables that the engine has just created (empty) in the alias.
bool fillSqlite(sqlite3* db, qint64 lines, QString* error);
bool fillPostgres(PGconn* conn, const QString& schema, qint64 lines, QString* error);

} // namespace benchdata
