/*
 * Sets up an item register for the purchasing tests and reads back what they stored in it. SetUp
 * runs the base fixture and then SikreTabeller, so a test body starts with both done. vare and
 * bestillingsdata write, while tall and historikk read by item number. The writers use ASSERT,
 * which leaves just the helper itself: a test goes on after a failed vare.
 */
#include "InnkjopFixture.h"

#include "data/engine/Field.h"
#include "data/engine/SqlConnection.h"
#include "data/tabell/Tableuni.h"
#include "items/innkjop/Tabeller.h"

#include <cmath>

void InnkjopFixture::SetUp()
{
    ModuleFixture::SetUp();
    // A skip in the base class returns from that SetUp alone, so this one has to stop by itself.
    if (IsSkipped())
        return;
    QString err;
    ASSERT_TRUE(innkjop::SikreTabeller(items(), &err)) << err.toStdString();
}

void InnkjopFixture::vare(const QString& nr, Felter felter)
{
    addItem({nr, QStringLiteral("Vare ") + nr});
    ASSERT_TRUE(module->FinnVareNr(nr));
    ASSERT_TRUE(EditRecord(items()));
    for (const auto& [navn, tekst] : felter)
        ASSERT_TRUE(items().fieldByName(QLatin1String(navn))->setAsString(tekst)) << navn;
    ASSERT_TRUE(PostRecord(items())) << items().lastError().toStdString();
}

void InnkjopFixture::bestillingsdata(const QString& nr, double nivaa, double minste, double pakning)
{
    QString err;
    ASSERT_TRUE(items().connection()->exec(
        QStringLiteral("INSERT INTO ") + items().sqlNameOf(innkjop::kData)
            + QStringLiteral(" (\"Varenr\", \"Bestillingsnivaa\", \"MinsteAntall\", \"Pakning\") VALUES (?, ?, ?, ?)"),
        {Value::text(nr), Value::real(nivaa), Value::real(minste), Value::real(pakning)}, &err))
        << err.toStdString();
}

double InnkjopFixture::tall(const QString& nr, const char* felt)
{
    const std::optional<Value> v = storedField(nr, felt);
    // A missing value becomes NaN, which equals nothing, so a comparison fails instead of passing
    // as 0.
    return v ? v->toFloat() : std::nan("");
}

QStringList InnkjopFixture::historikk(const QString& nr)
{
    QStringList rows;
    QString err;
    EXPECT_TRUE(items().connection()->query(
        QStringLiteral("SELECT \"Aarsak\", \"Endring\", \"Beholdning\", \"Linje\" FROM ")
            + items().sqlNameOf(QStringLiteral("Lagerbevegelser"))
            + QStringLiteral(" WHERE \"Varenr\" = ? ORDER BY \"_rowkey\" DESC"),
        {Value::text(nr)},
        [&](const RowReader& r) {
            // Gives texts such as "mottak 1 2 1", with "-" for a null line.
            rows << r.text(0) + QLatin1Char(' ') + QString::number(r.real(1)) + QLatin1Char(' ') + QString::number(r.real(2))
                        + QLatin1Char(' ') + (r.isNull(3) ? QStringLiteral("-") : r.text(3));
            return true;
        },
        &err))
        << err.toStdString();
    return rows;
}
