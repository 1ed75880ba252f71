#include "data/StockCause.h"

#include "app/IniStore.h"
#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/Field.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/LagerbevegelseTabell.h"

using namespace lagerbevegelse;

// The open scopes, innermost first through their outer links, and the one
// conversion waiting for its save.
struct StockCauses {
    StockCause* innermost = nullptr;
    struct Omregning {
        const Table* items = nullptr;
        qint64 key = 0;
        Value paaLager;
    } omregning;

    static StockCauses& instance()
    {
        static StockCauses s;
        return s;
    }
    const StockCause* of(const Table& items) const
    {
        for (const StockCause* c = innermost; c; c = c->outer_)
            if (&c->items_ == &items)
                return c;
        return nullptr;
    }
};

namespace {

bool onServer(const Table& items)
{
    return items.engine().protocol == Engine::tcpIp();
}

Value paaLager(Table& items)
{
    const Field* f = items.fieldByName(QStringLiteral("PaaLager"));
    return f ? f->value() : Value();
}

bool beforeWrite(Table& items, QString* error)
{
    StockCauses& s = StockCauses::instance();
    if (const StockCause* c = s.of(items))
        return FortellAarsak(*items.connection(), items, c->aarsak(), c->linje(), error);
    // A save of an unchanged record writes nothing to tell of.
    if (items.state() == Table::State::Edit && !items.modified())
        return true;
    const StockCauses::Omregning& o = s.omregning;
    const bool converted = o.items == &items && o.key == items.bookmark().key && o.paaLager == paaLager(items);
    return FortellAarsak(*items.connection(), items, converted ? Aarsak::Enhet : Aarsak::Redigert, 0, error);
}

bool afterWrite(Table& items, QString* error)
{
    StockCauses& s = StockCauses::instance();
    if (s.omregning.items == &items)
        s.omregning = {};
    return GlemAarsak(*items.connection(), items, error);
}

bool isRegister(const Table& t)
{
    return t.def() && t.def()->tableName.compare(kVarer, Qt::CaseInsensitive) == 0;
}

} // namespace

QString AarsakTekst(Aarsak a)
{
    switch (a) {
    case Aarsak::Uttak: return QStringLiteral("uttak");
    case Aarsak::Retur: return QStringLiteral("retur");
    case Aarsak::Redigert: return QStringLiteral("redigert");
    case Aarsak::Enhet: return QStringLiteral("enhet");
    case Aarsak::Import: return QStringLiteral("import");
    case Aarsak::Ukjent: return QStringLiteral("ukjent");
    case Aarsak::Inngaaende: return QStringLiteral("inngående");
    case Aarsak::Mottak: return QStringLiteral("mottak");
    }
    return QStringLiteral("ukjent");
}

StockCause::StockCause(Table& items, Aarsak aarsak, qint64 linje)
    : items_(items), aarsak_(aarsak), linje_(linje), outer_(StockCauses::instance().innermost)
{
    StockCauses::instance().innermost = this;
}

StockCause::~StockCause()
{
    // Scopes end in the reverse order of their start.
    StockCauses::instance().innermost = outer_;
}

void MarkerOmregning(Table& items)
{
    StockCauses::instance().omregning = {&items, items.bookmark().key, paaLager(items)};
}

void InstallStockHistory(Engine& engine)
{
    StockCauses::instance().omregning = {};
    engine.prepareTable = [](Table& t, QString* error) {
        if (!isRegister(t))
            return true;
        t.beforeWrite = beforeWrite;
        t.afterWrite = afterWrite;
        // A register opened read-only changes no stock; its user may not be
        // allowed to add the history either.
        if (t.readOnly)
            return true;
        if (Opprett(*t.connection(), *t.engine().backend(), onServer(t), t.databaseName, CurrentUser(), error, nullptr))
            return true;
        *error = QStringLiteral("Kan ikke opprette lagerbevegelsene: ") + *error;
        return false;
    };
}

bool FortellAarsak(SqlConnection& c, const Table& items, Aarsak aarsak, qint64 linje, QString* error)
{
    const Value line = linje ? Value::integer(linje) : Value();
    if (onServer(items))
        // Settings local to the transaction: they end with it, and no other
        // session ever sees them. They go out with the change they explain.
        return c.execWithNext(QStringLiteral("SELECT set_config(?, ?, true), set_config(?, ?, true), set_config(?, ?, true),"
                                     " set_config(?, ?, true)"),
                      {Value::text(kAarsakSetting), Value::text(AarsakTekst(aarsak)), Value::text(kBrukerSetting),
                       Value::text(CurrentUser()), Value::text(kLinjeSetting), Value::text(linje ? QString::number(linje) : QString()),
                       Value::text(kRegisterSetting), Value::text(items.databaseName)},
                      error);
    return c.exec(QStringLiteral("INSERT INTO ") + items.sqlNameOf(kKontekst)
                      + QStringLiteral(" (id, hjem, aarsak, bruker, linje, register) VALUES (1, ?, ?, ?, ?, ?)"
                                       " ON CONFLICT (id) DO UPDATE SET aarsak = excluded.aarsak, bruker = excluded.bruker,"
                                       " linje = excluded.linje, register = excluded.register"),
                  {Value::text(items.databaseName), Value::text(AarsakTekst(aarsak)), Value::text(CurrentUser()), line,
                   Value::text(items.databaseName)},
                  error);
}

bool GlemAarsak(SqlConnection& c, const Table& items, QString* error)
{
    // The server forgets the settings with the transaction; every change of
    // the program tells its own cause before it.
    if (onServer(items))
        return true;
    // Cleared before the commit: any other writer of the file finds it empty.
    return c.exec(QStringLiteral("UPDATE ") + items.sqlNameOf(kKontekst)
                      + QStringLiteral(" SET aarsak = NULL, bruker = NULL, linje = NULL, register = NULL WHERE aarsak IS NOT NULL"),
                  {}, error);
}
