#pragma once
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The table "product" of the shop's MySQL database, into which the items are
// converted. Normally made by the shop; the program makes it only when asked.
inline constexpr const char* kProductTabell = "product";

// Whether the connection's database has the table; nullopt (with the
// database's words in error) when that could not be asked.
std::optional<bool> ProductFinnes(const QSqlDatabase& db, QString* error);
// Makes the table with its columns in their order, the dates required.
bool LagProductTabell(const QSqlDatabase& db, QString* error);
