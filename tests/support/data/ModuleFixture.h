#pragma once
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "data/datafile.h"
#include "data/engine/Engine.h"

#include <QDate>
#include <memory>
#include <optional>

// A data module logged on to a fresh alias, on the embedded engine or on
// the test server (the parameter is the protocol).
class ModuleFixture : public FrameFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool onServer() const { return GetParam() == Engine::tcpIp(); }

    // The database server of the server cases; empty: they skip.
    virtual QString serverAddress() const { return qEnvironmentVariable("UTTAK_TEST_PG"); }
    virtual QString serverUser() const { return qEnvironmentVariable("UTTAK_TEST_PG_USER"); }
    // The test's INI text under [STANDARD] besides the login and alias keys.
    virtual QByteArray extraSettings() const { return {}; }

    struct Item {
        QString nr, tekst, interntekst = {};
        double stock = 0, cost = 0;
        QDate sistUt = {};
    };
    void addItem(const Item& item);
    struct Line {
        double prosjekt = 0, system = 0, utstyr = 0;
        QString varenr;
        double sum = 0, antall = 0;
        bool avlest = false;
        int avdeling = 0;
        QString tekst1 = {}, tekst2 = {}, enhet = {};
    };
    // One withdrawal line saved through the table operations and its rules.
    void addLine(const Line& line);
    Table& items() { return *module->table(QStringLiteral("VareRegister")); }
    Table& lines() { return *module->table(QStringLiteral("VareTable")); }
    // Stock of an item as the database holds it; NaN when it is not there.
    double stockOf(const QString& nr);
    // A field of an item as the database holds it; nullopt when it is not there.
    std::optional<Value> storedField(const QString& nr, const char* field);
    // Every row of a table of the register's database ("Varer", "Lagerbevegelser")
    // as the database holds it, every column as text, in the order of its first column.
    QStringList storedRows(const QString& tableName);
    // A field of every record the table reads, in its order, as text.
    static QStringList fieldTexts(Table& t, const char* field);
    QString currentNr() { return items().fieldByName(QStringLiteral("Varenr"))->asString(); }

    QString alias;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TDataFiler> module;
};
