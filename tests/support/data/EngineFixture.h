#pragma once
#include "FrameFixture.h"
#include "data/engine/DataSource.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"

#include <QUuid>
#include <memory>

// Runs each engine test on the embedded engine and on the database server; the
// server cases skip when the test server is not up (UTTAK_TEST_PG).
class EngineTest : public FrameFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool onServer() const { return GetParam() == Engine::tcpIp(); }
    // A fresh engine connected like the first one: a second client.
    std::unique_ptr<Engine> newEngine();
    std::unique_ptr<Table> newTable(Engine& engine, const TableDef& def);
    std::unique_ptr<Table> openTable(const TableDef& def) { return openOn(*engine_, def); }
    std::unique_ptr<Table> openOn(Engine& engine, const TableDef& def);
    // Inserts one record with the given fields set as text.
    void addRecord(Table& t, const std::vector<std::pair<QString, QString>>& values);
    QStringList column(Table& t, const QString& field); // walks the view from the start

    static TableDef itemDef();   // Varer-like: Varenr index, stock, flags
    static TableDef lineDef();   // detail lines linked on Varenr
    static TableDef counterDef(); // AutoInc, fixed filter, required field

    std::unique_ptr<Engine> engine_;
    QString alias_;
};

std::vector<QString> EngineBackends();
// A field of a table declared in a test.
FieldDef TestField(const QString& name, FieldType type, int size = 0);
