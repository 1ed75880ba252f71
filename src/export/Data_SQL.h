#pragma once
#include <QString>
#include <QStringList>

class Table;
class Value;
struct FieldDef;

// MySQL scripts of any table of the suite, for the table information dialog
// ("SQL Create", "SQL Insert") and the command line.

// The column type of a field in a table definition: "VARCHAR(40)", "INT", ...
QString SqlColumnType(const FieldDef& f);
// A value as an insert statement writes it: texts quoted with MySQL's
// escapes, numbers with a point and four decimals, truth values 1 or 0, and
// 0 for the types a script does not carry (dates, notes, pictures).
QString SqlValue(const FieldDef& f, const Value& v);

// Appends "DROP TABLE IF EXISTS", the CREATE TABLE of every field in field
// order under an own "id" key, and the closing lines. The table may be
// closed. False (shown) when the table has no definition.
bool SqlCreateScript(QStringList& lines, Table& table, const QString& tableName);
// Appends an INSERT of every record of the view (filter and order as they
// stand), two lines each, reading without moving the cursor; the table is
// opened when closed. False (shown) when
// the table could not be read; nothing is appended then.
bool SqlInsertScript(QStringList& lines, Table& table, const QString& tableName);

enum class SqlScript { Create, Insert };
// Either script of the table under its own name to a file in UTF-8, whole
// or not at all (the file that was there stays on a failure, which is shown).
bool WriteSqlScript(Table& table, SqlScript kind, const QString& path);
