/*
 * Builds an alias on the database server in one pass: name check, engine setup, then a check of
 * each catalogue table and the making of those not there. A table is made by opening it through
 * the engine, so the hooks installed first also take part. The stock history is brought up to date
 * and its write rights are taken away last, after the loop. A failed step ends the run with the
 * reason in error, which must point to a string.
 */
#include "data/OpprettAlias.h"

#include "app/IniStore.h"
#include "data/Regler.h"
#include "data/StockCause.h"
#include "data/engine/Engine.h"
#include "data/engine/Table.h"
#include "data/schema/Endringsvarsel.h"
#include "data/schema/LagerbevegelseTabell.h"
#include "data/schema/Schema.h"
#include "data/schema/Uttaksid.h"

#include <algorithm>

namespace {

constexpr int kLongestName = 63;

} // namespace

std::optional<QString> AliasNameRefused(const QString& alias)
{
    // A name of blanks alone counts as empty.
    if (alias.trimmed().isEmpty())
        return QStringLiteral("aliasnavnet er tomt");
    if (std::any_of(alias.cbegin(), alias.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("aliasnavnet har linjeskift eller andre styretegn");
    // The limit is in bytes of the lower-case UTF-8 form, not characters: 31 "ø" make 62 bytes and
    // pass, 32 make 64 and are refused.
    if (alias.toLower().toUtf8().size() > kLongestName)
        return QStringLiteral("aliasnavnet er lengre enn %1 byte").arg(kLongestName);
    return std::nullopt;
}

std::optional<AliasOpprettet> OpprettAlias(Engine& engine, const QString& alias, QString* error)
{
    if (const auto refused = AliasNameRefused(alias)) {
        *error = *refused;
        return std::nullopt;
    }
    engine.catalog = &SuiteCatalog();
    // This assigns the engine's prepareTable hook outright, so a hook put there earlier would be
    // lost.
    InstallStockHistory(engine);
    endringsvarsel::Installer(engine);
    uttaksid::Installer(engine);
    Backend& backend = *engine.backend();
    AliasOpprettet made;
    // An empty optional means the question itself failed; only a definite "no" leads to making the
    // alias.
    const std::optional<bool> known = backend.isAlias(alias, error);
    if (!known)
        return std::nullopt;
    if (!*known) {
        if (!backend.addAlias(alias, QString(), error))
            return std::nullopt;
        made.aliasMade = true;
    }
    const auto exists = [&](const QString& table) { return backend.tableExists(alias, table, error); };
    // Asked before the loop, because opening a missing item register makes the history too, and a
    // later answer could not tell an old history from a new one.
    const std::optional<bool> hadHistory = exists(lagerbevegelse::kTabell);
    if (!hadHistory)
        return std::nullopt;
    for (const TableDef& def : SuiteCatalog().tables()) {
        const std::optional<bool> there = exists(def.tableName);
        if (!there)
            return std::nullopt;
        if (*there) {
            made.tablesExisting << def.tableName;
            continue;
        }
        // Opened once, the table is made as every start would make it.
        Table t(engine);
        t.tableName = def.tableName;
        t.databaseName = alias;
        if (!t.open()) {
            *error = QStringLiteral("kan ikke lage tabellen ") + def.tableName + QStringLiteral(": ") + t.lastError();
            return std::nullopt;
        }
        for (const auto& [table, index] : IndekserVedFoersteBruk())
            if (table == def.tableName && !t.addIndex(index, {index})) {
                *error = QStringLiteral("kan ikke lage indeksen ") + index + QStringLiteral(" på ") + table
                         + QStringLiteral(": ") + t.lastError();
                return std::nullopt;
            }
        t.close();
        made.tablesMade << def.tableName;
        if (!*hadHistory && def.tableName == lagerbevegelse::kVarer)
            made.tablesMade << lagerbevegelse::kTabell;
    }
    if (*hadHistory)
        made.tablesExisting << lagerbevegelse::kTabell;
    // Run again after the grants, it takes back what a grant on every table gave.
    SqlConnection* c = backend.connection(alias, error);
    // The order matters: the history is brought up to date before the rights to it are taken, and
    // the first failure skips the rest.
    if (!c
        || !lagerbevegelse::Opprett(*c, backend, true, alias, CurrentUser(), error, &made.historySecured)
        || !lagerbevegelse::FratarSkriverett(*c, backend, alias, &made.historyWritesRevoked, error))
        return std::nullopt;
    return made;
}
