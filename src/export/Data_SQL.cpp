/*
 * Turns a table's field definitions and records into lines of MySQL text and writes them to a
 * file. WriteSqlScript lets one of the two script builders fill a list in memory and creates the
 * file only once that has succeeded. Both builders pass names through SqlName, so the columns an
 * insert names are spelled as the create script spells them. Column types come from SqlColumnType
 * and values from SqlValue, which has to agree with Carried about the fields that are fetched.
 */
#include "export/Data_SQL.h"

#include "app/WindowSystem.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "export/ExportFile.h"

#include <algorithm>

namespace {

// A name MySQL takes as it stands; any other ("E-mail") goes in back quotes,
// so the statements stay valid for every field of the suite.
QString SqlName(const QString& name)
{
    // Has a meaning only when every character passed, because all_of stops at the first that
    // fails. "2024" passes but is all digits, which MySQL would read as a number, so it is quoted;
    // "2024a" is returned bare.
    bool digitsOnly = true;
    const bool plain = !name.isEmpty() && std::all_of(name.begin(), name.end(), [&](QChar c) {
        digitsOnly = digitsOnly && c.isDigit();
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
               || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') || c == QLatin1Char('$')
               || c.unicode() >= 0x80;
    });
    if (plain && !digitsOnly)
        return name;
    QString quoted = name;
    // A back quote inside the name is written twice, otherwise it would end the quoted name early.
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

// Line breaks are escaped as well as quotes, so a text of several lines stays within the one
// script line that holds its record's values. O'Brien comes out as 'O\'Brien'.
QString SqlText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\'': out += QStringLiteral("\\'"); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case 0: out += QStringLiteral("\\0"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case 0x1a: out += QStringLiteral("\\Z"); break;
        default: out += c;
        }
    }
    out += QLatin1Char('\'');
    return out;
}

// The types whose stored value SqlValue writes. The two must be changed together: a type that
// SqlValue converts but this leaves out would be written from a field the scan was not asked to
// read.
bool Carried(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Boolean:
    case FieldType::Float: return true;
    default: return false;
    }
}

// The table's layout, also while it is closed.
const TableDef* DefinitionOf(const Table& t)
{
    // The definition from def() comes first, then the one the table holds, and last a search of
    // the catalogue by table name. The result may be null, so the caller has to check it.
    if (t.def())
        return t.def();
    if (t.definition)
        return t.definition;
    return t.engine().catalog ? t.engine().catalog->find(t.tableName) : nullptr;
}

} // namespace

QString SqlColumnType(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::String: return QStringLiteral("VARCHAR(%1)").arg(f.stringSize());
    case FieldType::Smallint: return QStringLiteral("SMALLINT");
    case FieldType::Integer:
    case FieldType::Word:
    // The script's own "id" is the key; a numbered field is a plain number in it.
    case FieldType::AutoInc: return QStringLiteral("INT");
    case FieldType::Boolean: return QStringLiteral("CHAR(1)");
    // FLOAT keeps about seven digits: 1234567.89 would come back 1234567.875.
    case FieldType::Float: return QStringLiteral("DOUBLE");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::Memo: return QStringLiteral("BLOB");
    // A picture easily passes BLOB's 64 KB.
    case FieldType::Graphic: return QStringLiteral("LONGBLOB");
    }
    return QStringLiteral("BLOB");
}

QString SqlValue(const FieldDef& f, const Value& v)
{
    switch (f.type) {
    // A null text is written as an empty quoted text, not as NULL.
    case FieldType::String: return SqlText(v.isNull() ? QString() : v.toText());
    case FieldType::Smallint:
    case FieldType::Integer: return QString::number(v.toInteger());
    case FieldType::Boolean: return v.toBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    // The 'f' format keeps exponents out, and QString::number uses a point whatever the locale:
    // 2.5 gives 2.5000, while 0.00004 is rounded to 0.0000.
    case FieldType::Float: return QString::number(v.toFloat(), 'f', 4);
    default: return QStringLiteral("0");
    }
}

bool SqlCreateScript(QStringList& lines, Table& table, const QString& tableName)
{
    BusyCursor busy;
    const TableDef* def = DefinitionOf(table);
    // Checked before the first line is appended, so a failure leaves the caller's list untouched.
    if (!def) {
        TableError(0, QStringLiteral("Tabellen er ikke definert:"), tableName);
        return false;
    }
    const QString name = SqlName(tableName);
    // Dropping first lets the script run again where the table already exists; the records it had
    // there go with it.
    lines << QStringLiteral("DROP TABLE IF EXISTS ") + name + QLatin1Char(';');
    lines << QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" ( id INT NOT NULL AUTO_INCREMENT, ");
    // Each field line can end in a comma because the PRIMARY KEY line follows, even when there are
    // no fields.
    for (const FieldDef& f : def->fields)
        lines << SqlName(f.name) + QLatin1Char(' ') + SqlColumnType(f) + QStringLiteral(" default NULL,");
    lines << QStringLiteral("PRIMARY KEY (id)");
    lines << QStringLiteral(" );");
    return true;
}

bool SqlInsertScript(QStringList& lines, Table& table, const QString& tableName)
{
    BusyCursor busy;
    ControlsSuspended quiet(table);
    // The definition is dereferenced just below, so a closed table has to be opened first.
    if (!table.isOpen() && !OpenTable(table))
        return false;
    const TableDef& def = *table.def();

    QStringList names;
    std::vector<int> read; // only what a script writes; a picture or a note is never fetched
    bool calculated = false;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        // Fields that are not fetched are named too, which keeps names and values paired by
        // position. The key that the create script adds is not named, so MySQL numbers the records
        // itself.
        names << SqlName(f.name);
        if (Carried(f.type)) {
            read.push_back(int(i));
            calculated = calculated || f.calculated;
        }
    }
    if (calculated || read.empty())
        read.clear(); // a calculated value needs the whole record

    const QString head = QStringLiteral("INSERT INTO ") + SqlName(tableName) + QLatin1Char('(') +
                         names.join(QLatin1Char(',')) + QLatin1Char(')');
    // Collected apart from the caller's list, so a scan that fails halfway appends nothing.
    QStringList out;
    QStringList values;
    const bool ok = table.scan(false, [&](const Table::Row& row) {
        values.clear();
        // Runs over the same fields in the same order as the names. For a type outside Carried,
        // SqlValue returns 0 without looking at the value it is given.
        for (size_t i = 0; i < def.fields.size(); ++i)
            values << SqlValue(def.fields[i], row.values[i]);
        out << head << QStringLiteral("values(") + values.join(QLatin1Char(',')) + QStringLiteral(");");
        return true;
    }, read);
    if (!ok) {
        TableError(0, QStringLiteral("Kan ikke lese tabell"), tableName, table.lastError());
        return false;
    }
    lines << out;
    return true;
}

bool WriteSqlScript(Table& table, SqlScript kind, const QString& path)
{
    QStringList lines;
    const bool made = kind == SqlScript::Create ? SqlCreateScript(lines, table, table.tableName)
                                                : SqlInsertScript(lines, table, table.tableName);
    if (!made)
        return false;
    // An early return below destroys this uncommitted, which discards what was written. A table
    // without records gives an insert script of no lines, and so an empty file.
    ExportFile file;
    if (!file.create(path))
        return false;
    for (const QString& line : lines)
        if (!file.write(line.toUtf8() + '\n'))
            return false;
    return file.commit();
}
