// The buying loop over the 100,000 items, 10,000 of them under their reorder
// level: the proposal (innkjop_forslag) against the plain statement that
// reads the same items with their order data, and one scanned receipt line
// (innkjop_mottak: the code looked up, the stock raised with its history row)
// against a plain booking with the history.
#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainBooking.h"
#include "data/datafile.h"
#include "data/engine/SqlConnection.h"
#include "items/innkjop/Forslag.h"
#include "items/innkjop/Mottak.h"
#include "items/innkjop/Tabeller.h"

#include <cstdio>

using namespace bench;

void RunInnkjopCases(const Run& run, TDataFiler& module);

// SikreTabeller comes first because the proposal case fills and reads the order data table. If it
// fails, or the proposal's setup does, the function ends and the receipt case is not run either.
void RunInnkjopCases(const Run& run, TDataFiler& module)
{
    Table& items = *module.table(QStringLiteral("VareRegister"));
    QString err;
    if (!innkjop::SikreTabeller(items, &err)) {
        std::fprintf(stderr, "innkjop: %s\n", qPrintable(err));
        return;
    }
    if (run.wants("innkjop_forslag")) {
        // Every tenth item under its level, every other of those with an order level of its own.
        const QString varer = items.sqlNameOf(QStringLiteral("Varer")), data = items.sqlNameOf(innkjop::kData);
        // The INSERT reads the Minimum that the UPDATE has just set, and || keeps them in that
        // order. With 12 in stock, row key 20 gets Minimum 17 and an order level of 27, row key 30
        // only the 17, and row key 31 gets 0, which the plain query leaves out.
        if (!items.connection()->exec(QStringLiteral("UPDATE ") + varer + QStringLiteral(" SET \"Minimum\" = CASE WHEN \"_rowkey\" % 10 = 0"
                                                                               " THEN COALESCE(\"PaaLager\", 0) + 5 ELSE 0 END"),
                                      {}, &err)
            || !items.connection()->exec(QStringLiteral("INSERT INTO ") + data + QStringLiteral(" (\"Varenr\", \"Bestillingsnivaa\", \"Pakning\")"
                                                                                 " SELECT \"Varenr\", \"Minimum\" + 10, 5 FROM ")
                                             + varer + QStringLiteral(" WHERE \"_rowkey\" % 20 = 0"),
                                         {}, &err)) {
            std::fprintf(stderr, "innkjop: %s\n", qPrintable(err));
            return;
        }
        size_t n = 0;
        const double ours = medianMs([&] {
            const auto f = innkjop::LagForslag(items, &err);
            n = f ? f->size() : 0;
        });
        const QByteArray v = run.items(), b = run.table("Bestillingsdata");
        size_t plainRows = 0;
        // Minimum 17 with 12 in stock qualifies when nothing is on order, but not with 6 on order,
        // as 18 is above 17. The LEFT JOIN keeps items without order data, and the row key last
        // settles ties in the sorting.
        const QByteArray sql = "SELECT v.*, b.\"Bestillingsnivaa\", b.\"MinsteAntall\", b.\"Pakning\" FROM (SELECT \"_rowkey\", \"Varenr\","
                               " \"Tekst\", \"LeverVarenr\", \"Levernr\", \"LeverNavn\", \"Enhet\", \"LeverEnhet\", \"Variabel\", \"PaaLager\","
                               " \"Bestillt\", \"Minimum\", \"LeverInnpris\", \"Innpris\" FROM " + v
                               + " WHERE \"Minimum\" > 0 AND COALESCE(\"PaaLager\", 0) + COALESCE(\"Bestillt\", 0) <= \"Minimum\") v"
                                 " LEFT JOIN " + b + " b ON b.\"Varenr\" = v.\"Varenr\" ORDER BY COALESCE(v.\"LeverNavn\", ''),"
                                 " COALESCE(v.\"Levernr\", 0), v.\"Varenr\", v.\"_rowkey\"";
        const double plain = medianMs([&] {
            // Reset in each round, or the printed count would add up the rows of all rounds.
            plainRows = 0;
            run.base.rows(sql, {}, [&](const Base::Row&) { ++plainRows; });
        });
        report(run.name, "innkjop_forslag", ours, plain,
               qPrintable(QStringLiteral(" (%1 items proposed, %2 by the plain statement; target 1.2)").arg(n).arg(plainRows)));
    }
    if (run.wants("innkjop_mottak")) {
        // Both lambdas advance the same k, so each booking moves on to another item. k itself
        // keeps growing and only the index wraps: the first is 7948, and with 100,000 items the
        // thirteenth, 102,976, becomes 2976. 7919 shares no factor with 100,000, so all items come
        // up before one repeats.
        int k = 29;
        const auto motta = [&] {
            const QString kode = benchdata::itemNumber((k += 7919) % benchdata::kItems);
            const std::optional<QString> nr = innkjop::FinnVarenr(items, kode, &err);
            // An empty nr ends the condition at once, so *nr is read only when the code was found.
            if (!nr || innkjop::MottaVare(items, {0, 0, *nr, 1}, innkjop::Kostpris::Siste).utfall
                           != innkjop::MottakSvar::Utfall::Lagret)
                std::fprintf(stderr, "innkjop: the receipt of %s failed\n", qPrintable(kode));
        };
        const auto plain = [&] { PlainBooking(run, benchdata::itemNumber((k += 7919) % benchdata::kItems).toUtf8(), true); };
        // Each side books one line as preparation and 100 in the timed part; the last argument
        // matches that loop count and has to follow it.
        compareInTurn(run.name, "innkjop_mottak", {motta, [&] { for (int i = 0; i < 100; ++i) motta(); }},
                      {plain, [&] { for (int i = 0; i < 100; ++i) plain(); }},
                      " (a scanned receipt line against a plain booking with the history; target 1.2)", 9, 100);
    }
}
