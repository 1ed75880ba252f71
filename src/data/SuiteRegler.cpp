/*
 * Fills the event slots of the suite's tables with functions that give new records their defaults,
 * ask before deletes and keep detail tables filtered to the current master record.
 * InstallSuiteRegler does the wiring; the handlers then run as the tables scroll, insert, post or
 * delete. Company and sales numbers are worked out in beforeInsert, before the new record exists,
 * and written in afterInsert, with a shared object carrying them across. Several handlers hold the
 * module by reference, so it must outlive their use.
 */
#include "app/dialogs/MsgForm.h"
#include "app/dialogs/Slett.h"
#include "data/Firmvelg.h"
#include "data/RegelHjelp.h"
#include "data/Regler.h"
#include "data/datafile.h"
#include "data/tabell/Tableuni.h"

#include <QDate>
#include <cmath>
#include <memory>

// Rules of the suite's tables that this program opens: projects and their
// parts, equipment and its jobs, companies, pictures, employees; and the next
// number of a sales document.

using namespace regler;

namespace {



// Identifying numbers are whole numbers held in floating-point fields.
QString numberText(double v)
{
    // The bound keeps the cast within qint64 and the value exact. So 12001.0 gives "12001", while
    // 2.5 takes the fallback and gives "2.5".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}



// ProsjektTableAfterScroll: the parts of the current project.
void narrowSystems(TDataFiler& m, Table& projects)
{
    Table& parts = tableOf(m, "SystemTable");
    const QString filter = QStringLiteral("PROSJEKTNR=") + numberText(currentNumber(projects, "PROSJEKTNR"));
    // The old filter is switched off before its text is replaced, and the first failure stops the
    // chain. With no current project the text becomes PROSJEKTNR=0.
    const bool ok = parts.setFiltered(false) && parts.setFilterText(filter) && parts.setFiltered(true);
    // A failure while the project is being inserted or edited is passed over without a message.
    if (!ok && projects.state() == Table::State::Browse)
        TableError(0, QStringLiteral("Kan ikke lage filter på dette prosjekt"), parts.tableName);
}

// UtstyrTableAfterScroll and UtstyrTableAfterDelete: the jobs of the current equipment.
void narrowJobs(TDataFiler& m, Table& equipment)
{
    // With no current equipment the filter becomes UTSTYRNR=0.
    SetTableFilter(tableOf(m, "JobbTable"),
                   QStringLiteral("UTSTYRNR=") + numberText(currentNumber(equipment, "UTSTYRNR")));
}

// What the company-type chooser answered, from before-insert to after-insert.
struct NewCompany {
    bool avbrutt = true;
    bool kunde = true;
    qint64 nesteNr = 0;
};

// Works out the number while the table still holds only existing records; returning false stops
// the insert.
bool FirmaTableBeforeInsert(Table& t, NewCompany& c)
{
    TVelgFirmaVindu chooser;
    chooser.exec();
    c.avbrutt = chooser.Avbrutt;
    c.kunde = chooser.Kunde;
    if (c.avbrutt)
        return false; // no record is started; nothing else to say
    // Customers count from 12001 and suppliers from 20001, which are also the numbers given when
    // no counted record reaches them.
    c.nesteNr = c.kunde ? 12001 : 20001;
    const int kunde = t.def()->fieldIndex(QStringLiteral("Kunde"));
    const int nr = t.def()->fieldIndex(QStringLiteral("Nr"));
    // Read without moving the cursor, so no control follows the walk.
    t.forEach([&](const std::vector<Value>& r) {
        // A new customer is numbered after customers only, a new supplier after every company.
        // With customers up to 12040 and a supplier 20007, the next customer gets 12041 and the
        // next supplier 20008.
        if (!c.kunde || r[size_t(kunde)].toBoolean()) {
            const qint64 n = r[size_t(nr)].toInteger();
            if (n >= c.nesteNr)
                c.nesteNr = n + 1;
        }
        return true;
    });
    return true;
}

void FirmaTableAfterInsert(Table& t, const NewCompany& c)
{
    set(t, "Nr", Value::integer(c.nesteNr));
    set(t, "Kunde", Value::boolean(c.kunde));
    set(t, "Leverandor", Value::boolean(!c.kunde));
    for (const char* f : {"Avtale", "Kreditt", "Fastkunde", "Utstyr"})
        set(t, f, Value::boolean(false));
    set(t, "Mva", Value::boolean(true));
    // With this setting on, the record is saved at once, which stores its number, and then
    // reopened for the user to fill in. A failed save skips the reopening.
    if (SaveNewRecords() && PostRecord(t))
        EditRecord(t);
}

bool FirmaTableBeforeDelete(Table& t)
{
    return DeleteDialog(QStringLiteral("vil du slette ") + t.fieldByName(QStringLiteral("Navn"))->displayText()
                        + QStringLiteral(" ?"));
}

void BildeTableNewRecord(TDataFiler& m, Table& t)
{
    if (t.filtered()) {
        const QString filter = t.filterText();
        // "REGNR=" also contains "NR=", so a posting filter passes both tests. The posting branch
        // must come second, so that its nr replaces the company's.
        if (filter.contains(QLatin1String("NR=")))
            set(t, "nr", Value::real(currentNumber(tableOf(m, "FirmaTable"), "Nr")));
        if (filter.contains(QLatin1String("REGNR="))) {
            Table& postings = tableOf(m, "PosteringTable");
            set(t, "regnr", Value::real(currentNumber(postings, "REGNR")));
            set(t, "nr", Value::real(currentNumber(postings, "NR")));
        }
    }
    set(t, "strekk", Value::boolean(false));
}

void UtstyrTableAfterInsert(Table& t)
{
    for (const char* f : {"ARB_ELTROC", "ARB_AUTOM", "ARB_HYDRAU", "ARB_MEK", "ARB_ROR", "ARB_ELEK", "UTENDORS",
                          "SERVICEAVT"})
        set(t, f, Value::boolean(false));
    // Read once, so the three dates cannot differ when midnight passes between them.
    const Value date = Value::dateTime(today());
    for (const char* f : {"DATOINST", "DATOKJOPT", "DATORATE"})
        set(t, f, date);
    set(t, "UTSTYRNR", Value::real(0));
}

void PersonTableNewRecord(Table& t)
{
    for (const char* f : {"FASTLONNET", "FASTANSATT", "STYREMEDLE"})
        set(t, f, Value::boolean(false));
    set(t, "GRADERING", Value::integer(1));
}

} // namespace

void InstallSuiteRegler(TDataFiler& m)
{
    Table& projects = tableOf(m, "ProsjektTable");
    projects.afterOpen = [](Table& t) { t.last(); };
    projects.afterScroll = [&m](Table& t) { narrowSystems(m, t); };
    // A save can change the project number without a scroll, so the parts are filtered again here.
    projects.afterPost = [&m](Table& t) { narrowSystems(m, t); };
    projects.afterInsert = [&m](Table&) {
        // A project just begun has no number to filter by yet, so the parts of the one left behind
        // must not stay in view.
        SetTableFilter(tableOf(m, "SystemTable"), QStringLiteral("PROSJEKTNR=0"));
    };
    projects.beforeDelete = confirmDelete;
    tableOf(m, "ReiseTable").beforeDelete = confirmDelete;

    Table& parts = tableOf(m, "SystemTable");
    parts.onNewRecord = [&m](Table& t) {
        set(t, "PROSJEKTNR", Value::real(currentNumber(tableOf(m, "ProsjektTable"), "PROSJEKTNR")));
    };
    parts.beforeDelete = confirmDelete;

    Table& equipment = tableOf(m, "Utstyrtable");
    equipment.afterScroll = [&m](Table& t) { narrowJobs(m, t); };
    // After a delete another record, or none, is current, so the jobs must follow.
    equipment.afterDelete = [&m](Table& t) { narrowJobs(m, t); };
    equipment.afterInsert = UtstyrTableAfterInsert;
    equipment.beforeDelete = confirmDelete;

    // Both handlers below own this object together, so it lives as long as either of them and
    // keeps the chooser's answer between the two events.
    auto company = std::make_shared<NewCompany>();
    Table& firms = tableOf(m, "FirmaTable");
    firms.beforeInsert = [company](Table& t) { return FirmaTableBeforeInsert(t, *company); };
    firms.afterInsert = [company](Table& t) { FirmaTableAfterInsert(t, *company); };
    firms.beforeDelete = FirmaTableBeforeDelete;
    tableOf(m, "KontaktTable").beforeDelete = confirmDelete;

    Table& pictures = tableOf(m, "BildeTable");
    pictures.onNewRecord = [&m](Table& t) { BildeTableNewRecord(m, t); };
    pictures.beforeDelete = confirmDelete;

    // Sales documents and calculations: a new head takes the next number of the whole table.
    for (const char* component : {"TilbudTable", "OrdreTable", "Fakturatable", "InnkjopTable", "KalkulerTable"}) {
        // Made inside the loop, so that every table has a number of its own and an insert in one
        // cannot disturb another.
        auto next = std::make_shared<int>(0);
        Table& heads = tableOf(m, component);
        heads.beforeInsert = [&m, next](Table& t) {
            // The filter must go before the number is fetched, or the last record would be only
            // the last one in view. It is not put back here.
            t.setFiltered(false);
            *next = m.HentNesteSalgNummer(t);
            return true;
        };
        heads.afterInsert = [next](Table& t) { set(t, "Nummer", Value::integer(*next)); };
    }

    Table& staff = tableOf(m, "PersonTable");
    staff.onNewRecord = PersonTableNewRecord;
    staff.beforeDelete = confirmDelete;
}

void InstallRecordRules(TDataFiler& module)
{
    // The two halves set events on different tables, so neither overwrites the other's.
    InstallVareRegler(module);
    InstallSuiteRegler(module);
}

// Takes the number of the last record in the table's current order plus one, so 417 gives 418;
// this moves the cursor. An open but empty table asks the user for the first number instead.
int TDataFiler::HentNesteSalgNummer(Table& documents)
{
    if (documents.isOpen() && !documents.isEmpty()) {
        if (documents.last())
            return int(documents.fieldByName(QStringLiteral("Nummer"))->asInteger() + 1);
    } else if (documents.isOpen()) {
        MsgDialog(QStringLiteral("Angi nummeret du vil starte på:"), QString(), QString(), MsgInput);
        bool ok = false;
        const int n = InputValue().trimmed().toInt(&ok);
        // Text that is not a whole number falls through to the error message and 1, as do a closed
        // table and a failed move to the last record.
        if (ok)
            return n;
    }
    MsgDialog(QStringLiteral("Feil ved oppretting av nytt nummer!"), QString(), QString(), MsgError);
    return 1;
}
