/*
 * Compares the catalog with a text fixture in both directions. ReadGolden turns the fixture into a
 * list of rows per table and reports trouble through its error string, which the test checks
 * before it compares anything. Each declared table is then matched to its rows by position, and
 * finally each listed table must be declared.
 */
#include "QtPrinters.h"
#include "data/schema/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

// Every declared table against the golden field list: names, order, types and
// sizes are the stored format shared with the rest of the suite.

namespace {

// One row of the fixture. The type stays text and is compared with the output of TypeName.
struct GoldenField {
    int number = 0;
    QString name;
    QString type;
    int size = 0;
};

// Built from the path of this source file, so the working directory does not matter, but the
// source tree must still be where it was compiled.
QString FixturePath()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath()
         + QStringLiteral("/../../fixtures/schema/fields.txt");
}

// Table name -> fields in the listed order; empty when the file is unreadable.
QMap<QString, std::vector<GoldenField>> ReadGolden(QString* error)
{
    QMap<QString, std::vector<GoldenField>> out;
    QFile file(FixturePath());
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + file.fileName();
        return {};
    }
    int lineNo = 0;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        bool numOk = false, sizeOk = false;
        GoldenField f;
        // A row is table|number|name|type|size. With any other cell count both flags stay false,
        // so it ends in the same error as a number that does not parse.
        if (cells.size() == 5) {
            f.number = cells[1].toInt(&numOk);
            f.name = cells[2];
            f.type = cells[3];
            f.size = cells[4].toInt(&sizeOk);
        }
        if (!numOk || !sizeOk) {
            *error = QStringLiteral("bad line %1: %2").arg(lineNo).arg(line);
            return {};
        }
        // The first row of a table creates its list, and later rows are appended in file order.
        out[cells[0]].push_back(f);
    }
    return out;
}

QString TypeName(FieldType t)
{
    switch (t) {
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Smallint: return QStringLiteral("Smallint");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Word: return QStringLiteral("Word");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Graphic: return QStringLiteral("Graphic");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    }
    return QStringLiteral("?");
}

TEST(SchemaFields, EveryTableMatchesTheGoldenFieldList)
{
    QString error;
    const auto golden = ReadGolden(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_FALSE(golden.isEmpty());

    const Catalog& catalog = SuiteCatalog();
    for (const TableDef& table : catalog.tables()) {
        SCOPED_TRACE(table.tableName.toStdString());
        ASSERT_TRUE(golden.contains(table.tableName)) << "table not in the golden list";
        const std::vector<GoldenField>& want = golden[table.tableName];
        ASSERT_EQ(table.fields.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const FieldDef& f = table.fields[i];
            // Numbers in the fixture start at 1, so index 0 must carry number 1. A row out of
            // sequence fails here.
            EXPECT_EQ(int(i) + 1, want[i].number);
            EXPECT_EQ(f.name, want[i].name) << "field #" << i + 1;
            EXPECT_EQ(TypeName(f.type), want[i].type) << f.name.toStdString();
            EXPECT_EQ(f.size, want[i].size) << f.name.toStdString();
        }
    }
    for (auto it = golden.cbegin(); it != golden.cend(); ++it)
        EXPECT_NE(catalog.find(it.key()), nullptr) << "not declared: " << it.key().toStdString();
    // Catches a table declared twice under one name, which would pass both loops.
    EXPECT_EQ(catalog.tables().size(), size_t(golden.size()));
}

} // namespace
