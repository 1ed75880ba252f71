/*
 * Turns dates into text and back through the field format code and compares both directions with
 * fixed texts. A time of midnight is left out when shown, and a text without a time reads as
 * midnight. A last check sends one date through the dato helpers and back.
 */
#include "EngineFixture.h"

#include "app/core/Dato.h"
#include "data/engine/FieldFormat.h"

#include <gtest/gtest.h>

namespace {

// Dates read and print in the program's own form, whatever the locale the
// test runs under (ctest runs it under several).
TEST(DateForm, DateFieldsShowAndReadTheProgramsForm)
{
    const FieldDef f = TestField(QStringLiteral("DATO"), FieldType::DateTime);
    const QDateTime day(QDate(2026, 12, 22), QTime(0, 0));
    EXPECT_EQ(fieldformat::displayText(f, Value::dateTime(day)), QStringLiteral("22.12.2026"));
    EXPECT_EQ(fieldformat::displayText(f, Value::dateTime(QDateTime(QDate(2011, 1, 30), QTime(14, 5, 9)))),
              QStringLiteral("30.01.2011 14:05:09"));
    const struct {
        const char* text;
        QDateTime read; // invalid: refused
    } cases[] = {
        {"22.12.2026", day},
        {" 1.3.2011 ", QDateTime(QDate(2011, 3, 1), QTime(0, 0))},
        {"22.12.2026 14:05:09", QDateTime(QDate(2026, 12, 22), QTime(14, 5, 9))},
        {"22.12.2026 14:05", QDateTime(QDate(2026, 12, 22), QTime(14, 5))},
        {"12/22/26", {}},
        {"22 Dec 2026", {}},
        {"31.02.2026", {}},
    };
    // An empty {} in the table builds an invalid QDateTime, and that picks the branch where parse
    // must give no value. 31.02.2026 has the right shape but names no day.
    for (const auto& c : cases) {
        const std::optional<Value> v = fieldformat::parse(f, QString::fromUtf8(c.text));
        if (c.read.isValid()) {
            ASSERT_TRUE(v.has_value()) << c.text;
            EXPECT_EQ(v->toDateTime(), c.read) << c.text;
        } else {
            EXPECT_FALSE(v.has_value()) << c.text;
        }
    }
    EXPECT_EQ(dato::les(dato::tekst(QDate(2026, 1, 5))), QDate(2026, 1, 5));
}

} // namespace
