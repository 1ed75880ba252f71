#pragma once
#include "ModuleFixture.h"

#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

#include <QFileInfo>
#include <optional>

// The register of the export tests: items whose texts test what a file can
// hold, shown as a window shows it (a selection and an order of its own).
class ExportItems : public ModuleFixture {
protected:
    struct Vare {
        QString nr, tekst, interntekst, enhet;
        std::optional<double> kost, lager, utpris;
    };

    void put(const Vare& v)
    {
        Table& t = items();
        ASSERT_TRUE(InsertRecord(t));
        t.fieldByName(QStringLiteral("Varenr"))->setAsString(v.nr);
        t.fieldByName(QStringLiteral("Tekst"))->setAsString(v.tekst);
        t.fieldByName(QStringLiteral("Interntekst"))->setAsString(v.interntekst);
        t.fieldByName(QStringLiteral("Enhet"))->setAsString(v.enhet);
        const std::pair<const char*, std::optional<double>> numbers[] = {
            {"Kostpris", v.kost}, {"PaaLager", v.lager}, {"Utpris", v.utpris}};
        for (const auto& [name, value] : numbers)
            if (value)
                t.fieldByName(QLatin1String(name))->setAsFloat(*value);
        ASSERT_TRUE(PostRecord(t)) << t.lastError().toStdString();
    }

    // A one-line field turns a line break into a space when assigned; a file
    // from elsewhere can still hold one.
    void storeText(const QString& nr, const QString& field, const QString& text)
    {
        QString err;
        ASSERT_TRUE(items().connection()->exec(QStringLiteral("UPDATE ") + items().sqlNameOf(QStringLiteral("Varer"))
                                                   + QStringLiteral(" SET \"") + field
                                                   + QStringLiteral("\" = ? WHERE \"Varenr\" = ?"),
                                               {Value::text(text), Value::text(nr)}, &err))
            << err.toStdString();
        ASSERT_TRUE(items().refresh());
    }

    // The item's additional record, written beside the register's data module.
    void putWeight(const QString& nr, double vekt)
    {
        Table t(*engine);
        t.databaseName = items().databaseName;
        t.tableName = QStringLiteral("Varer2");
        ASSERT_TRUE(t.open()) << t.lastError().toStdString();
        ASSERT_TRUE(t.append());
        t.fieldByName(QStringLiteral("Varenr"))->setAsString(nr);
        t.fieldByName(QStringLiteral("Vekt"))->setAsFloat(vekt);
        ASSERT_TRUE(t.post()) << t.lastError().toStdString();
    }

    // Five items; the view leaves out Z-9 and orders the rest by stock:
    // A-1, B-2, ../x, C-3.
    void mixedRegister()
    {
        put({QStringLiteral("Z-9"), QStringLiteral("Utenfor utvalget"), {}, QStringLiteral("stk"), 1, 500, 1});
        put({QStringLiteral("C-3"), QString(), QStringLiteral("sitat \"x\" 'y'"), QStringLiteral("stk"), 0.1, 3, -7.5});
        put({QStringLiteral("../x"), QStringLiteral("Blå ør"), QStringLiteral("Hylle Æ"), QStringLiteral("kg"), 12.5, 2, 20});
        put({QStringLiteral("B-2"), QStringLiteral("Rør <22> & bend"), {}, QStringLiteral("stk"), {}, 0, {}});
        put({QStringLiteral("A-1"), QStringLiteral("Café; \"beste\""), QStringLiteral("<&>"), QStringLiteral("stk"), 10, -1.5,
             1234567.25});
        storeText(QStringLiteral("C-3"), QStringLiteral("Tekst"), QStringLiteral("to\r\nlinjer"));
        ASSERT_TRUE(SetTableFilter(items(), QStringLiteral("PaaLager < 100")));
        SetIndex(items(), QStringLiteral("PAALAGER"));
        ASSERT_EQ(items().indexName(), QStringLiteral("PAALAGER"));
    }

    static QByteArray fixture(const char* name)
    {
        return readFile(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../fixtures/export/")
                        + QLatin1String(name));
    }
};
