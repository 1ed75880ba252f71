#include "data/schema/LagerbevegelseTabell.h"

#include "data/engine/Backend.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/TableSchema.h"
#include "data/schema/SchemaBuilder.h"

#include <QStringList>

using namespace schemadef;
using enum FieldType;

namespace lagerbevegelse {
namespace {

const QString kTrigger = QStringLiteral("Varer$lagerbevegelse");
const QString kColumns = QStringLiteral("(\"_rowkey\", \"Tid\", \"Varenr\", \"Register\", \"Aarsak\", \"Endring\","
                                        " \"Beholdning\", \"Bruker\", \"Linje\")");

// ---- the embedded engine --------------------------------------------------

// One row of the history from a trigger: the context of the program's
// transaction where there is one, else "ukjent" under the register the
// history was made for. SQLite has no user of its own to record.
QString sqliteRow(const QString& history, const QString& context, const QString& nr, const QString& change,
                  const QString& after, const QString& when)
{
    return QStringLiteral("INSERT INTO ") + history + QLatin1Char(' ') + kColumns
           + QStringLiteral(" SELECT (SELECT COALESCE(MIN(\"_rowkey\"), 0) - 1 FROM ") + history
           + QStringLiteral("), strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'), ") + nr
           + QStringLiteral(", COALESCE(k.register, k.hjem), COALESCE(k.aarsak, 'ukjent'), ") + change + QStringLiteral(", ")
           + after + QStringLiteral(", COALESCE(k.bruker, ''), k.linje FROM (SELECT 1) LEFT JOIN ") + context
           + QStringLiteral(" k ON k.id = 1 WHERE ") + when + QStringLiteral(";");
}

struct SqliteTrigger {
    const char* suffix;
    const char* event;
    QStringList rows;
};

bool sqliteCreate(SqlConnection& c, Backend& b, const QString& alias, QString* error)
{
    const QString items = b.tableSqlName(alias, kVarer), history = b.tableSqlName(alias, kTabell),
                  context = b.tableSqlName(alias, kKontekst);
    const QString was = QStringLiteral("COALESCE(old.\"PaaLager\", 0)"), now = QStringLiteral("COALESCE(new.\"PaaLager\", 0)");
    const QString renumbered = QStringLiteral("new.\"Varenr\" IS NOT old.\"Varenr\"");
    const SqliteTrigger triggers[] = {
        {"_ny", "INSERT", {sqliteRow(history, context, QStringLiteral("new.\"Varenr\""), now, now, now + QStringLiteral(" <> 0"))}},
        {"_slettet", "DELETE",
         {sqliteRow(history, context, QStringLiteral("old.\"Varenr\""), QLatin1Char('-') + was, QStringLiteral("0"),
                    was + QStringLiteral(" <> 0"))}},
        // A new item number: the stock leaves the old number and arrives at the new one.
        {"_endret", "UPDATE OF \"PaaLager\", \"Varenr\"",
         {sqliteRow(history, context, QStringLiteral("new.\"Varenr\""), now + QStringLiteral(" - ") + was, now,
                    QStringLiteral("NOT (") + renumbered + QStringLiteral(") AND ") + now + QStringLiteral(" <> ") + was),
          sqliteRow(history, context, QStringLiteral("old.\"Varenr\""), QLatin1Char('-') + was, QStringLiteral("0"),
                    renumbered + QStringLiteral(" AND ") + was + QStringLiteral(" <> 0")),
          sqliteRow(history, context, QStringLiteral("new.\"Varenr\""), now, now,
                    renumbered + QStringLiteral(" AND ") + now + QStringLiteral(" <> 0"))}},
    };
    if (!c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + context
                    + QStringLiteral(" (id INTEGER PRIMARY KEY CHECK (id = 1), hjem TEXT, aarsak TEXT, bruker TEXT,"
                                     " linje INTEGER, register TEXT)"),
                {}, error)
        || !c.exec(QStringLiteral("INSERT OR IGNORE INTO ") + context + QStringLiteral(" (id, hjem) VALUES (1, ?)"),
                   {Value::text(alias)}, error))
        return false;
    for (const SqliteTrigger& t : triggers)
        if (!c.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + b.dialect().quoteIdentifier(kTrigger + QLatin1String(t.suffix))
                        + QStringLiteral(" AFTER ") + QLatin1String(t.event) + QStringLiteral(" ON ") + items
                        + QStringLiteral(" BEGIN ") + t.rows.join(QLatin1Char(' ')) + QStringLiteral(" END"),
                    {}, error))
            return false;
    return true;
}

bool sqliteComplete(SqlConnection& c, QString* error, bool* complete)
{
    Value n;
    if (!c.queryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'trigger' AND name IN (?, ?, ?))"
                                     " OR (type = 'table' AND name = ?)"),
                      {Value::text(kTrigger + QStringLiteral("_ny")), Value::text(kTrigger + QStringLiteral("_slettet")),
                       Value::text(kTrigger + QStringLiteral("_endret")), Value::text(kKontekst)},
                      &n, error))
        return false;
    *complete = n.toInteger() == 4;
    return true;
}

// ---- the server -----------------------------------------------------------

// The body names its tables without a schema: the function keeps the search
// path of the register's schema that it was made under. The history's key
// sequence is named once, when the function is made (%1, a quoted literal that
// becomes the sequence itself), instead of being looked up on every change.
const char* const kServerFunction = R"(CREATE OR REPLACE FUNCTION "lagerbevegelse"() RETURNS trigger
LANGUAGE plpgsql SET search_path FROM CURRENT AS $lager$
DECLARE
    aarsak text := COALESCE(NULLIF(current_setting('uttak.lager_aarsak', true), ''), 'ukjent');
    bruker text := COALESCE(NULLIF(current_setting('uttak.lager_bruker', true), ''), session_user);
    linje integer := NULLIF(current_setting('uttak.lager_linje', true), '')::integer;
    register text := COALESCE(NULLIF(current_setting('uttak.lager_register', true), ''), TG_TABLE_SCHEMA);
    foer double precision := 0;
    etter double precision := 0;
    foerNr text;
    etterNr text;
BEGIN
    IF TG_OP <> 'INSERT' THEN
        foer := COALESCE(OLD."PaaLager", 0);
        foerNr := OLD."Varenr";
    END IF;
    IF TG_OP <> 'DELETE' THEN
        etter := COALESCE(NEW."PaaLager", 0);
        etterNr := NEW."Varenr";
    END IF;
    IF TG_OP = 'UPDATE' AND foerNr IS DISTINCT FROM etterNr THEN
        -- a new item number: the stock leaves the old number and arrives at the new one
        IF foer <> 0 THEN
            INSERT INTO "Lagerbevegelser" ("_rowkey", "Tid", "Varenr", "Register", "Aarsak", "Endring", "Beholdning", "Bruker", "Linje")
            VALUES (-nextval(%1), clock_timestamp()::timestamp(3),
                    foerNr, register, aarsak, -foer, 0, bruker, linje);
        END IF;
        foer := 0;
        foerNr := etterNr;
    END IF;
    IF etter <> foer THEN
        INSERT INTO "Lagerbevegelser" ("_rowkey", "Tid", "Varenr", "Register", "Aarsak", "Endring", "Beholdning", "Bruker", "Linje")
        VALUES (-nextval(%1), clock_timestamp()::timestamp(3),
                COALESCE(etterNr, foerNr), register, aarsak, etter - foer, etter, bruker, linje);
    END IF;
    RETURN NULL;
END
$lager$)";

// The history's key sequence as a quoted literal, for the function's body.
bool keySequence(SqlConnection& c, Backend& b, const QString& alias, QString* sequence, QString* error)
{
    sequence->clear();
    if (!c.query(QStringLiteral("SELECT quote_literal(pg_get_serial_sequence(?, '_rowkey'))"),
                 {Value::text(b.tableSqlName(alias, kTabell))},
                 [&](const RowReader& r) { *sequence = r.isNull(0) ? QString() : r.text(0); return false; }, error))
        return false;
    if (sequence->isEmpty())
        *error = QStringLiteral("Lagerbevegelsene har ingen nøkkelteller");
    return !sequence->isEmpty();
}

bool serverCreate(SqlConnection& c, Backend& b, const QString& alias, QString* error)
{
    const QString items = b.tableSqlName(alias, kVarer);
    QString sequence;
    return c.exec(QStringLiteral("SELECT set_config('search_path', (SELECT quote_ident(n.nspname) FROM pg_class t"
                                 " JOIN pg_namespace n ON n.oid = t.relnamespace WHERE t.oid = ?::regclass), true)"),
                  {Value::text(items)}, error)
           && keySequence(c, b, alias, &sequence, error)
           && c.exec(QString::fromLatin1(kServerFunction).arg(sequence), {}, error)
           && c.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + b.dialect().quoteIdentifier(kTrigger) + QStringLiteral(" ON ") + items,
                     {}, error)
           && c.exec(QStringLiteral("CREATE TRIGGER ") + b.dialect().quoteIdentifier(kTrigger)
                         + QStringLiteral(" AFTER INSERT OR DELETE OR UPDATE OF \"PaaLager\", \"Varenr\" ON ") + items
                         + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION \"lagerbevegelse\"()"),
                     {}, error);
}

bool serverComplete(SqlConnection& c, const QString& items, QString* error, bool* complete)
{
    *complete = false;
    return c.query(QStringLiteral("SELECT 1 FROM pg_trigger WHERE tgrelid = ?::regclass AND tgname = ?"),
                   {Value::text(items), Value::text(kTrigger)}, [&](const RowReader&) { *complete = true; return false; },
                   error);
}

// The stock of every item as the history's first rows.
bool openingRows(SqlConnection& c, Backend& b, bool server, const QString& alias, const QString& user, QString* error)
{
    const QString items = b.tableSqlName(alias, kVarer), history = b.tableSqlName(alias, kTabell);
    const QString key = server ? QStringLiteral("-nextval(pg_get_serial_sequence(?, '_rowkey'))")
                               : QStringLiteral("-ROW_NUMBER() OVER (ORDER BY \"_rowkey\")");
    const QString now = server ? QStringLiteral("localtimestamp(3)") : QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime')");
    std::vector<Value> params;
    if (server)
        params.push_back(Value::text(history));
    params.insert(params.end(), {Value::text(alias), Value::text(QStringLiteral("inngående")), Value::text(user)});
    // On the server the numbers are drawn in the order of the items.
    return c.exec(QStringLiteral("INSERT INTO ") + history + QLatin1Char(' ') + kColumns + QStringLiteral(" SELECT ") + key
                      + QStringLiteral(", ") + now + QStringLiteral(", \"Varenr\", ?, ?, COALESCE(\"PaaLager\", 0),"
                                                                     " COALESCE(\"PaaLager\", 0), ?, NULL FROM ")
                      + (server ? QStringLiteral("(SELECT * FROM ") + items + QStringLiteral(" ORDER BY \"_rowkey\") v")
                                : items)
                      + QStringLiteral(" WHERE COALESCE(\"PaaLager\", 0) <> 0"),
                  params, error);
}

bool complete(SqlConnection& c, Backend& b, bool server, const QString& alias, QString* error, bool* done)
{
    return server ? serverComplete(c, b.tableSqlName(alias, kVarer), error, done) : sqliteComplete(c, error, done);
}

} // namespace

// The item's rows are read through the index of the item and the row key
// (its filter index): the keys count down as time goes, so that index holds
// each item's changes in the order of time, and a second one over the time
// itself would cost every booking another index page for nothing.
const TableDef& Definisjon()
{
    static const TableDef def = [] {
        TableDef d = T(kTabell.toUtf8().constData(), "LagerbevegelseTable", "LagerbevegelseSource").filteredBy({"Varenr"}).fields({
            F("Tid", DateTime).title("tid").width(19),
            F("Varenr", String, 20).title("varenr.").width(12),
            F("Aarsak", String, 12).title("årsak").width(9),
            F("Endring", Float).title("endring").format("0.00").width(9),
            F("Beholdning", Float).title("på lager etter").format("0.00").width(14),
            F("Bruker", String, 30).title("bruker").width(10),
            F("Linje", Integer).title("uttakslinje").width(11),
            F("Register", String, 40).title("register").width(10),
        });
        return d;
    }();
    return def;
}

bool Opprett(SqlConnection& c, Backend& b, bool server, const QString& alias, const QString& user, QString* error)
{
    bool done = false;
    if (!complete(c, b, server, alias, error, &done))
        return false;
    if (done)
        return true;
    if (!c.begin(error))
        return false;
    // Two programs opening a new register at once make it once: the second
    // finds it made once it has the lock (the embedded engine's transaction
    // holds the file's write lock from its start).
    const QString items = b.tableSqlName(alias, kVarer);
    bool ok = (!server || c.exec(QStringLiteral("LOCK TABLE ") + items + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"), {}, error))
              && complete(c, b, server, alias, error, &done);
    if (ok && !done) {
        Value rows;
        ok = TableSchema(c, b, alias, Definisjon()).ensureCreated(error)
             && (server ? serverCreate(c, b, alias, error) : sqliteCreate(c, b, alias, error))
             && c.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + b.tableSqlName(alias, kTabell), {}, &rows, error)
             // A history that lost its trigger keeps what it has; the check shows what it missed.
             && (rows.toInteger() > 0 || openingRows(c, b, server, alias, user, error));
    }
    if (ok && c.commit(error))
        return true;
    c.rollback();
    return false;
}

} // namespace lagerbevegelse
