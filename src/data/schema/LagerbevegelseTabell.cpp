#include "data/schema/LagerbevegelseTabell.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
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

// What a register has of its history. A history that is there but not in its
// guarded form is left as it is for one who may not change it: it still
// records every change, and its owner brings it up to date.
struct Stand {
    bool utloser = false; // the items' trigger
    bool sikret = false;  // all in its present form
    bool eier = false;    // this login may make or change it
    bool ferdig() const { return sikret || (utloser && !eier); }
};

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

bool sqliteState(SqlConnection& c, QString* error, Stand* stand)
{
    Value n;
    if (!c.queryValue(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'trigger' AND name IN (?, ?, ?))"
                                     " OR (type = 'table' AND name = ?)"),
                      {Value::text(kTrigger + QStringLiteral("_ny")), Value::text(kTrigger + QStringLiteral("_slettet")),
                       Value::text(kTrigger + QStringLiteral("_endret")), Value::text(kKontekst)},
                      &n, error))
        return false;
    // The file's own user may change all of it.
    const bool complete = n.toInteger() == 4;
    *stand = {complete, complete, true};
    return true;
}

// ---- the server -----------------------------------------------------------

const QString kVakt = QStringLiteral("Lagerbevegelser$vakt");
const QString kVaktTom = QStringLiteral("Lagerbevegelser$vakt_tom");
const QString kRolle = QStringLiteral("Rolle");

// The history is written only here, as its owner (SECURITY DEFINER), so the
// staff need no right to write it and the guard below refuses them. Every
// name is qualified, and the temporary schema comes last: nothing a session
// makes of its own takes the place of a table, function or type the body
// names. It runs for the register's item table alone (%3), so the staff
// cannot hang it on a table of their own, and writes no row while the
// history (%4) has a trigger besides its guards: one that a grant of every
// right let the staff hang on it would run as the owner. The row keeps the
// login that made the change (session_user, which no client can change)
// beside the user the program tells. %1 is the register's schema; %2 the
// history's key sequence, %3 the item table and %4 the history as quoted
// literals; %5 the guards' names.
const char* const kServerFunction = R"(CREATE OR REPLACE FUNCTION %1."lagerbevegelse"() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, %1, pg_temp AS $lager$
DECLARE
    aarsak text := COALESCE(NULLIF(pg_catalog.current_setting('uttak.lager_aarsak', true), ''), 'ukjent');
    bruker text := COALESCE(NULLIF(pg_catalog.current_setting('uttak.lager_bruker', true), ''), session_user);
    linje integer := NULLIF(pg_catalog.current_setting('uttak.lager_linje', true), '')::integer;
    register text := COALESCE(NULLIF(pg_catalog.current_setting('uttak.lager_register', true), ''), TG_TABLE_SCHEMA);
    foer double precision := 0;
    etter double precision := 0;
    foerNr text;
    etterNr text;
BEGIN
    IF TG_RELID <> %3::pg_catalog.regclass THEN
        RAISE EXCEPTION 'lagerbevegelsene føres bare for registerets varer' USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_trigger t WHERE t.tgrelid = %4::pg_catalog.regclass
               AND t.tgname NOT IN (%5)) THEN
        RAISE EXCEPTION 'lagerbevegelsene har en fremmed utløser' USING ERRCODE = 'insufficient_privilege';
    END IF;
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
            INSERT INTO %1."Lagerbevegelser" ("_rowkey", "Tid", "Varenr", "Register", "Aarsak", "Endring", "Beholdning", "Bruker", "Linje", "Rolle")
            VALUES (-pg_catalog.nextval(%2), pg_catalog.clock_timestamp()::pg_catalog.timestamp(3),
                    foerNr, register, aarsak, -foer, 0, bruker, linje, session_user);
        END IF;
        foer := 0;
        foerNr := etterNr;
    END IF;
    IF etter <> foer THEN
        INSERT INTO %1."Lagerbevegelser" ("_rowkey", "Tid", "Varenr", "Register", "Aarsak", "Endring", "Beholdning", "Bruker", "Linje", "Rolle")
        VALUES (-pg_catalog.nextval(%2), pg_catalog.clock_timestamp()::pg_catalog.timestamp(3),
                COALESCE(etterNr, foerNr), register, aarsak, etter - foer, etter, bruker, linje, session_user);
    END IF;
    RETURN NULL;
END
$lager$)";

// The history's guard: only its owner writes it, which the function above
// does for everyone. A grant of every right on every table of the schema
// still lets no one else add, change, delete or empty a row. %1 is the
// register's schema.
const char* const kGuardFunction = R"(CREATE OR REPLACE FUNCTION %1."lagerbevegelse_vakt"() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog, %1, pg_temp AS $vakt$
BEGIN
    IF current_user <> (SELECT pg_catalog.pg_get_userbyid(c.relowner) FROM pg_catalog.pg_class c WHERE c.oid = TG_RELID) THEN
        RAISE EXCEPTION 'lagerbevegelsene skrives bare når lagerbeholdningen endres, ikke for hånd'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END
$vakt$)";

// What the server's register has of its history.
struct ServerNames {
    QString schema;   // quoted
    QString owner;    // the history's owner, quoted
    QString items;    // the item table as a quoted literal
    QString sequence; // the history's key sequence as a quoted literal
    QString history;  // the history as a quoted literal
};

bool serverNames(SqlConnection& c, Backend& b, const QString& alias, ServerNames* names, QString* error)
{
    QString schema, owner;
    if (!c.query(QStringLiteral("SELECT n.nspname, pg_catalog.pg_get_userbyid(h.relowner), pg_catalog.quote_literal(t.oid::regclass::text),"
                                " pg_catalog.quote_literal(pg_catalog.pg_get_serial_sequence(?, '_rowkey')),"
                                " pg_catalog.quote_literal(h.oid::regclass::text)"
                                " FROM pg_catalog.pg_class t JOIN pg_catalog.pg_namespace n ON n.oid = t.relnamespace,"
                                " pg_catalog.pg_class h WHERE t.oid = ?::regclass AND h.oid = ?::regclass"),
                 {Value::text(b.tableSqlName(alias, kTabell)), Value::text(b.tableSqlName(alias, kVarer)),
                  Value::text(b.tableSqlName(alias, kTabell))},
                 [&](const RowReader& r) {
                     schema = r.text(0);
                     owner = r.text(1);
                     names->items = r.text(2);
                     names->sequence = r.isNull(3) ? QString() : r.text(3);
                     names->history = r.text(4);
                     return false;
                 },
                 error))
        return false;
    if (names->sequence.isEmpty()) {
        *error = QStringLiteral("Lagerbevegelsene har ingen nøkkelteller");
        return false;
    }
    names->schema = b.dialect().quoteIdentifier(schema);
    names->owner = b.dialect().quoteIdentifier(owner);
    return true;
}

// The history's function, its trigger on the items and its guard; a history
// made before the role was recorded gets the column. The functions belong
// to the history's owner, whoever makes them (a superuser too), and no one
// else may run them.
bool serverCreate(SqlConnection& c, Backend& b, const QString& alias, QString* error)
{
    const StoreDialect& d = b.dialect();
    const QString items = b.tableSqlName(alias, kVarer), history = b.tableSqlName(alias, kTabell);
    ServerNames n;
    if (!c.exec(QStringLiteral("ALTER TABLE ") + history + QStringLiteral(" ADD COLUMN IF NOT EXISTS ") + d.quoteIdentifier(kRolle)
                    + QLatin1Char(' ') + d.columnType(*Definisjon(true).field(kRolle)),
                {}, error)
        || !serverNames(c, b, alias, &n, error))
        return false;
    const QString function = n.schema + QStringLiteral(".\"lagerbevegelse\"()"), guard = n.schema + QStringLiteral(".\"lagerbevegelse_vakt\"()");
    const QStringList statements{
        QString::fromUtf8(kServerFunction)
            .arg(n.schema, n.sequence, n.items, n.history,
                 QLatin1Char('\'') + kVakt + QStringLiteral("', '") + kVaktTom + QLatin1Char('\'')),
        QString::fromUtf8(kGuardFunction).arg(n.schema),
        QStringLiteral("ALTER FUNCTION ") + function + QStringLiteral(" OWNER TO ") + n.owner,
        QStringLiteral("ALTER FUNCTION ") + guard + QStringLiteral(" OWNER TO ") + n.owner,
        QStringLiteral("REVOKE ALL ON FUNCTION ") + function + QStringLiteral(" FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON FUNCTION ") + guard + QStringLiteral(" FROM PUBLIC"),
        QStringLiteral("DROP TRIGGER IF EXISTS ") + d.quoteIdentifier(kTrigger) + QStringLiteral(" ON ") + items,
        QStringLiteral("CREATE TRIGGER ") + d.quoteIdentifier(kTrigger)
            + QStringLiteral(" AFTER INSERT OR DELETE OR UPDATE OF \"PaaLager\", \"Varenr\" ON ") + items
            + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + function,
        QStringLiteral("DROP TRIGGER IF EXISTS ") + d.quoteIdentifier(kVakt) + QStringLiteral(" ON ") + history,
        QStringLiteral("CREATE TRIGGER ") + d.quoteIdentifier(kVakt) + QStringLiteral(" BEFORE INSERT OR UPDATE OR DELETE ON ")
            + history + QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + guard,
        QStringLiteral("DROP TRIGGER IF EXISTS ") + d.quoteIdentifier(kVaktTom) + QStringLiteral(" ON ") + history,
        QStringLiteral("CREATE TRIGGER ") + d.quoteIdentifier(kVaktTom) + QStringLiteral(" BEFORE TRUNCATE ON ") + history
            + QStringLiteral(" FOR EACH STATEMENT EXECUTE FUNCTION ") + guard,
    };
    for (const QString& sql : statements)
        if (!c.exec(sql, {}, error))
            return false;
    return true;
}

// What the register has: the trigger on its items; the guarded history with
// its role column; whether this login may make it so (it owns the history,
// or there is none yet).
bool serverState(SqlConnection& c, Backend& b, const QString& alias, QString* error, Stand* stand)
{
    *stand = {};
    return c.query(QStringLiteral("SELECT t.oid IS NOT NULL,"
                                  " t.oid IS NOT NULL AND p.prosecdef AND h.oid IS NOT NULL"
                                  " AND EXISTS (SELECT 1 FROM pg_catalog.pg_trigger g WHERE g.tgrelid = h.oid AND g.tgname = ?)"
                                  " AND EXISTS (SELECT 1 FROM pg_catalog.pg_trigger g WHERE g.tgrelid = h.oid AND g.tgname = ?)"
                                  " AND EXISTS (SELECT 1 FROM pg_catalog.pg_attribute a WHERE a.attrelid = h.oid AND a.attname = ?"
                                  " AND NOT a.attisdropped),"
                                  " h.oid IS NULL OR pg_catalog.pg_has_role(h.relowner, 'USAGE')"
                                  " FROM (SELECT ?::regclass AS oid) v"
                                  " LEFT JOIN pg_catalog.pg_trigger t ON t.tgrelid = v.oid AND t.tgname = ?"
                                  " LEFT JOIN pg_catalog.pg_proc p ON p.oid = t.tgfoid"
                                  " LEFT JOIN pg_catalog.pg_class h ON h.oid = pg_catalog.to_regclass(?)"),
                   {Value::text(kVakt), Value::text(kVaktTom), Value::text(kRolle), Value::text(b.tableSqlName(alias, kVarer)),
                    Value::text(kTrigger), Value::text(b.tableSqlName(alias, kTabell))},
                   [&](const RowReader& r) {
                       *stand = {r.boolean(0), r.boolean(1), r.boolean(2)};
                       return false;
                   },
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
    // On the server the numbers are drawn in the order of the items, and the
    // rows name the login that made them.
    const QString columns = server ? kColumns.chopped(1) + QStringLiteral(", \"Rolle\")") : kColumns;
    return c.exec(QStringLiteral("INSERT INTO ") + history + QLatin1Char(' ') + columns + QStringLiteral(" SELECT ") + key
                      + QStringLiteral(", ") + now + QStringLiteral(", \"Varenr\", ?, ?, COALESCE(\"PaaLager\", 0),"
                                                                     " COALESCE(\"PaaLager\", 0), ?, NULL")
                      + (server ? QStringLiteral(", session_user") : QString()) + QStringLiteral(" FROM ")
                      + (server ? QStringLiteral("(SELECT * FROM ") + items + QStringLiteral(" ORDER BY \"_rowkey\") v")
                                : items)
                      + QStringLiteral(" WHERE COALESCE(\"PaaLager\", 0) <> 0"),
                  params, error);
}

bool state(SqlConnection& c, Backend& b, bool server, const QString& alias, QString* error, Stand* stand)
{
    return server ? serverState(c, b, alias, error, stand) : sqliteState(c, error, stand);
}

} // namespace

// The item's rows are read through the index of the item and the row key
// (its filter index): the keys count down as time goes, so that index holds
// each item's changes in the order of time, and a second one over the time
// itself would cost every booking another index page for nothing.
const TableDef& Definisjon(bool medRolle)
{
    const auto make = [](bool rolle) {
        std::vector<FieldDef> fields{
            F("Tid", DateTime).title("tid").width(19),
            F("Varenr", String, 20).title("varenr.").width(12),
            F("Aarsak", String, 12).title("årsak").width(9),
            F("Endring", Float).title("endring").format("0.00").width(9),
            F("Beholdning", Float).title("på lager etter").format("0.00").width(14),
            F("Bruker", String, 30).title("bruker").width(10),
        };
        // A login's name has at most 63 bytes.
        if (rolle)
            fields.push_back(F("Rolle", String, 63).title("rolle").width(10));
        fields.push_back(F("Linje", Integer).title("uttakslinje").width(11));
        fields.push_back(F("Register", String, 40).title("register").width(10));
        return TableDef(T(kTabell.toUtf8().constData(), "LagerbevegelseTable", "LagerbevegelseSource").filteredBy({"Varenr"}).fields(fields));
    };
    static const TableDef med = make(true), uten = make(false);
    return medRolle ? med : uten;
}

std::optional<bool> HarRolle(Table& items, QString* error)
{
    if (items.engine().protocol != Engine::tcpIp())
        return false;
    bool found = false;
    if (!items.connection()->query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_attribute WHERE attrelid = ?::regclass AND attname = ?"
                                                  " AND NOT attisdropped"),
                                   {Value::text(items.sqlNameOf(kTabell)), Value::text(kRolle)},
                                   [&](const RowReader&) { found = true; return false; }, error))
        return std::nullopt;
    return found;
}

bool Opprett(SqlConnection& c, Backend& b, bool server, const QString& alias, const QString& user, QString* error, bool* endret)
{
    if (endret)
        *endret = false;
    Stand stand;
    if (!state(c, b, server, alias, error, &stand))
        return false;
    if (stand.ferdig())
        return true;
    if (!c.begin(error))
        return false;
    // Two programs opening a new register at once make it once: the second
    // finds it made once it has the lock (the embedded engine's transaction
    // holds the file's write lock from its start).
    const QString items = b.tableSqlName(alias, kVarer);
    bool ok = (!server || c.exec(QStringLiteral("LOCK TABLE ") + items + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE"), {}, error))
              && state(c, b, server, alias, error, &stand);
    const bool work = ok && !stand.ferdig();
    if (work) {
        Value rows;
        ok = TableSchema(c, b, alias, Definisjon(server)).ensureCreated(error)
             && (server ? serverCreate(c, b, alias, error) : sqliteCreate(c, b, alias, error))
             && c.queryValue(QStringLiteral("SELECT COUNT(*) FROM ") + b.tableSqlName(alias, kTabell), {}, &rows, error)
             // A history that lost its trigger keeps what it has; the check shows what it missed.
             && (rows.toInteger() > 0 || openingRows(c, b, server, alias, user, error));
    }
    if (ok && c.commit(error)) {
        if (endret)
            *endret = work;
        return true;
    }
    c.rollback();
    return false;
}

bool FratarSkriverett(SqlConnection& c, Backend& b, const QString& alias, QStringList* fratatt, QString* error)
{
    const QString history = b.tableSqlName(alias, kTabell);
    QStringList grantees;
    if (!c.query(QStringLiteral("SELECT DISTINCT CASE WHEN a.grantee = 0 THEN '' ELSE pg_catalog.pg_get_userbyid(a.grantee) END g"
                                " FROM pg_catalog.pg_class t, pg_catalog.aclexplode(t.relacl) a WHERE t.oid = ?::regclass"
                                " AND a.grantee <> t.relowner AND a.privilege_type IN ('INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'TRIGGER')"
                                " ORDER BY g"),
                 {Value::text(history)}, [&](const RowReader& r) { grantees << r.text(0); return true; }, error))
        return false;
    for (const QString& g : grantees) {
        if (!c.exec(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE, TRIGGER ON ") + history + QStringLiteral(" FROM ")
                        + (g.isEmpty() ? QStringLiteral("PUBLIC") : b.dialect().quoteIdentifier(g)),
                    {}, error))
            return false;
        *fratatt << (g.isEmpty() ? QStringLiteral("PUBLIC") : g);
    }
    return true;
}

} // namespace lagerbevegelse
