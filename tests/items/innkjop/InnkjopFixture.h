#pragma once
#include "ModuleFixture.h"

#include <QString>
#include <initializer_list>
#include <utility>

// A fresh register on either backend with items set up for buying: each with
// the register's fields as the editor would store them and, where given, its
// order level, smallest quantity and pack.
class InnkjopFixture : public ModuleFixture {
protected:
    void SetUp() override;
    using Felter = std::initializer_list<std::pair<const char*, QString>>;
    void vare(const QString& nr, Felter felter);
    void bestillingsdata(const QString& nr, double nivaa, double minste = 0, double pakning = 0);
    double tall(const QString& nr, const char* felt);
    // The stock history's rows of an item: cause, change, stock after it and the line column.
    QStringList historikk(const QString& nr);
};
