#pragma once
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "data/datafile.h"
#include "data/engine/Engine.h"
#include "items/Velgvare.h"

#include <QDate>
#include <memory>

// A data module logged on to a fresh alias, on the embedded engine or on
// the test server, with the item register window made as at start-up.
class RegisterFixture : public FrameFixture, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool onServer() const { return GetParam() == Engine::tcpIp(); }

    struct Item {
        QString nr, tekst, interntekst;
        double stock = 0, cost = 0;
        QDate sistUt = {};
    };
    void addItem(const Item& item);
    Table& items() { return *module->table(QStringLiteral("VareRegister")); }
    Table& lines() { return *module->table(QStringLiteral("VareTable")); }
    TVareUttakForm& form() { return *VareUttakForms().form; }
    // Stock of an item as the database holds it; NaN when it is not there.
    double stockOf(const QString& nr);
    QString currentNr() { return items().fieldByName(QStringLiteral("Varenr"))->asString(); }
    // Runs the search of the window with the dialog answered by the given button.
    void search(const QString& text, const QString& button, bool fast = false);

    QString alias;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<TDataFiler> module;
};
