#include "app/IniStore.h"
#include "app/textfil.h"
#include "data/Lagerjournal.h"
#include "data/RegelHjelp.h"
#include "data/Regler.h"
#include "data/StockCause.h"
#include "data/datafile.h"
#include "data/engine/Transaction.h"
#include "data/schema/Uttaksid.h"
#include "data/tabell/Tableuni.h"

#include <QUuid>

#include <QDate>
#include <optional>

// Rules and operations of the withdrawal lines, the item register and the
// shop sales.

using namespace regler;

namespace {

const QString kVarenrIndex = QStringLiteral("VARENR");

// Stock and date stamp in one atomic statement: two users taking the same
// item at once both count, and nobody's booking is refused by the other's.
// The history records it against the withdrawal line (lineKey; 0: none), a
// negative quantity as a return.
bool lowerStock(Table& items, double quantity, qint64 lineKey)
{
    const StockCause cause(items, quantity < 0 ? Aarsak::Retur : Aarsak::Uttak, lineKey);
    std::vector<std::pair<QString, Value>> stamp;
    stamp.emplace_back(QStringLiteral("SistUt"), Value::dateTime(today()));
    return items.addToNumber(QStringLiteral("PaaLager"), -quantity, stamp);
}

void VareTableNewRecord(TDataFiler& m, Table& t)
{
    const SisteVerdier& s = m.Siste;
    set(t, "DATO", Value::dateTime(today()));
    set(t, "PROSJEKTNR", Value::real(s.ProsjektNr));
    set(t, "SYSTEMNR", Value::real(s.SystemNr));
    set(t, "UTSTYRNR", Value::real(s.UtstyrNr));
    set(t, "UTSTYRDEL", Value::real(s.UtstyrDel));
    t.fieldByName(QStringLiteral("AVLEST"))->setAsString(QStringLiteral("Nei"));
    t.fieldByName(QStringLiteral("TILLEGG"))->setAsString(QStringLiteral("Nei"));
    set(t, "TIMETYPE2", Value::integer(s.Avdeling));
}

bool VareTableBeforePost(TDataFiler& m, Table& t)
{
    // An empty price or quantity counts as 0; a total too large for a number is refused, never saved empty.
    if (!t.fieldByName(QStringLiteral("TOTAL"))->setValue(Value::real(number(t, "SUM") * number(t, "ANTALL"))))
        return t.fail(QStringLiteral("Summen blir for stor: pris ganger antall er ikke et tall som kan lagres"));
    SisteVerdier& s = m.Siste;
    // The next booking goes where the last one booked or typed went, not
    // where an old line marked read or repriced lies.
    if (s.beholdes())
        return true;
    s.ProsjektNr = double(t.fieldByName(QStringLiteral("PROSJEKTNR"))->asInteger());
    s.SystemNr = double(t.fieldByName(QStringLiteral("SYSTEMNR"))->asInteger());
    s.UtstyrNr = number(t, "UTSTYRNR");
    s.Avdeling = qint16(t.fieldByName(QStringLiteral("TIMETYPE2"))->asInteger());
    return true;
}

void VareRegisterNewRecord(Table& t)
{
    set(t, "Arbeid", Value::boolean(false));
    set(t, "IBestilling", Value::boolean(false));
    set(t, "Variabel", Value::real(0));
    set(t, "Flagg", Value::integer(0));
    set(t, "ToEnheter", Value::boolean(false));
    set(t, "Egenproduksjon", Value::boolean(false));
    set(t, "PaaslagProsent", Value::boolean(true));
}

void ButikkTableNewRecord(Table& t)
{
    set(t, "Transnr", Value::integer(0));
    set(t, "Dato", Value::dateTime(QDateTime::currentDateTime()));
    set(t, "Antall", Value::real(1));
    set(t, "INITIALER", shortened(t, "INITIALER", Value::text(CurrentUser())));
    set(t, "Avdeling", Value::integer(0));
}

bool ButikkTableBeforePost(Table& t)
{
    set(t, "Sum", Value::real(number(t, "Pris") * number(t, "Antall")));
    return true;
}


// The withdrawal list's columns of the two views.
void showColumns(Table& lines, bool equipment)
{
    lines.disableControls();
    for (const char* f : {"UTSTYRNR", "UTSTYRDEL", "JOBB"})
        lines.fieldByName(QLatin1String(f))->setVisible(equipment);
    for (const char* f : {"PROSJEKTNR", "SYSTEMNR", "TIMETYPE2", "TILLEGG", "AVLEST"})
        lines.fieldByName(QLatin1String(f))->setVisible(!equipment);
    lines.enableControls();
}


} // namespace

void InstallVareRegler(TDataFiler& m)
{
    Table& lines = tableOf(m, "VareTable");
    lines.onNewRecord = [&m](Table& t) { VareTableNewRecord(m, t); };
    lines.beforePost = [&m](Table& t) { return VareTableBeforePost(m, t); };
    lines.beforeDelete = confirmDelete; // VareTableBeforeDelete
    tableOf(m, "VareTable2").beforeDelete = confirmDelete;

    Table& items = tableOf(m, "VareRegister");
    items.onNewRecord = VareRegisterNewRecord;
    items.beforeDelete = confirmDelete; // VareRegisterBeforeDelete

    Table& shop = tableOf(m, "ButikkTable");
    shop.onNewRecord = ButikkTableNewRecord;
    shop.beforePost = ButikkTableBeforePost;
    shop.beforeDelete = confirmDelete;
}

FinnResultat TDataFiler::SokVareNr(const QString& varenr)
{
    Table& items = tableOf(*this, "VareRegister");
    if (!items.isOpen() && !OpenTable(items))
        return FinnResultat::Feil;
    if (items.indexName() != kVarenrIndex)
        SetIndex(items, kVarenrIndex);
    if (items.indexName() != kVarenrIndex)
        return FinnResultat::Feil;
    if (items.findKey({Value::text(varenr.left(255))}))
        return FinnResultat::Funnet;
    // A search the database could not answer is an error, never "no such item".
    if (items.lastOutcome() == Table::Outcome::Failed) {
        TableError(0, QStringLiteral("Kan ikke søke etter varen"), items.tableName, items.lastError());
        return FinnResultat::Feil;
    }
    return FinnResultat::IkkeFunnet;
}

bool TDataFiler::VelgVareregister(const QString& alias)
{
    Table& items = tableOf(*this, "VareRegister");
    Table& extra = tableOf(*this, "VareTable2");
    Table& ordering = tableOf(*this, "BestillingsdataTable");
    CloseTable(ordering);
    CloseTable(extra);
    CloseTable(items);
    if (!alias.isEmpty()) {
        items.databaseName = alias;
        extra.databaseName = alias;
        ordering.databaseName = alias;
    }
    // The order goes along: the table opens the other register in it, making
    // the index there when it may.
    return OpenTable(items) && OpenTable(extra) && OpenTable(ordering);
}

std::vector<std::pair<QString, QString>> IndekserVedFoersteBruk()
{
    // SokVareNr over the items, FinnVare over the lines.
    return {{QStringLiteral("Varer"), kVarenrIndex}, {QStringLiteral("VAREUTAK"), kVarenrIndex}};
}

bool TDataFiler::FinnVareNr(const QString& varenr)
{
    return SokVareNr(varenr) == FinnResultat::Funnet;
}

bool TDataFiler::TrekkFraLager(double quantity)
{
    Table& items = tableOf(*this, "VareRegister");
    // A pending edit of the item is saved first, as the edit of the rule would.
    if (items.isOpen() && items.state() != Table::State::Browse && !PostRecord(items))
        return false;
    if (!lowerStock(items, quantity, 0)) {
        TableError(0, QStringLiteral("Kan ikke lagre denne posten"), items.tableName, items.lastError());
        return false;
    }
    return true;
}

namespace {

// The line of a booking: the item's number, texts, unit and cost price, the
// quantity, and the booking's key (the same through every try of the booking).
struct Uttakslinje {
    std::vector<std::pair<const char*, Value>> values;
    QString key;
    bool write(Table& lines, QString* error) const
    {
        bool ok = lines.insert();
        for (const auto& [field, v] : values)
            ok = ok && lines.fieldByName(QLatin1String(field))->setValue(v);
        if (!ok || !lines.post()) {
            *error = lines.lastError();
            return false;
        }
        return uttaksid::Merk(lines, key, error);
    }
};

// Where a booking failed and why, for the one message after it has ended.
struct Utfall {
    bool booked = false;
    const Table* failed = nullptr;
    QString reason;
    SqlErrorKind kind = SqlErrorKind::None;
    void fail(const Table& t, const QString& why, SqlErrorKind k = SqlErrorKind::Other)
    {
        failed = &t;
        reason = why;
        kind = k;
    }
};

// A booking that met another one in a deadlock (or a serialization failure)
// was rolled back whole by the server: it is made again before anyone hears of it.
constexpr int kBookingTries = 4;

// Items and lines in one database: one transaction holds both.
Utfall bookTogether(Table& items, Table& lines, double quantity, const Uttakslinje& line)
{
    Utfall u;
    Transaction booking({&items, &lines});
    if (!booking.active()) {
        u.fail(lines, booking.error());
        return u;
    }
    booking.enlist(lines);
    // The line first, so that the stock change can name it.
    SqlConnection& c = *lines.connection();
    QString err;
    if (!line.write(lines, &err))
        u.fail(lines, err, c.lastErrorKind());
    else if (!lowerStock(items, quantity, lines.insertedKey()))
        u.fail(items, items.lastError(), c.lastErrorKind());
    else if (!booking.commit())
        u.fail(lines, booking.error(), booking.errorKind());
    else
        u.booked = true;
    return u; // not committed: rolled back here, both tables as before
}

// Items in another database file: the line is saved with a record of the
// stock it owes, then the stock is taken with a receipt; see Lagerjournal.
Utfall bookAcross(Table& items, Table& lines, double quantity, const Uttakslinje& line)
{
    Utfall u;
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString err;
    qint64 lineKey = 0;
    {
        Transaction saving({&lines});
        if (!saving.active()) {
            u.fail(lines, saving.error());
            return u;
        }
        saving.enlist(lines);
        if (!line.write(lines, &err)) {
            u.fail(lines, err);
            return u;
        }
        // The line's own key: one saved outside the view leaves the cursor on another.
        lineKey = lines.insertedKey();
        if (!lagerjournal::owe(lines, token, items, -quantity, Value::dateTime(today()), &err)) {
            u.fail(lines, err);
            return u;
        }
        if (!saving.commit()) {
            u.fail(lines, saving.error());
            return u;
        }
    }
    {
        // A recovery that met this booking may have taken its stock already.
        Transaction taking({&items});
        const lagerjournal::Receipt r =
            taking.active() ? lagerjournal::receipt(items, token, &err) : lagerjournal::Receipt::Failed;
        if (r != lagerjournal::Receipt::Failed
            && (r == lagerjournal::Receipt::Known || lowerStock(items, quantity, lineKey))
            && taking.commit()) {
            lagerjournal::settle(lines, token);
            if (r == lagerjournal::Receipt::Known)
                RereadTable(items);
            u.booked = true;
            return u;
        }
        u.fail(items, !taking.error().isEmpty() ? taking.error() : !err.isEmpty() ? err : items.lastError());
    }
    // No stock for the line: the line goes again. Should even that fail, the
    // record stays and the stock is taken at the next start.
    if (!lagerjournal::withdraw(lines, token, lineKey, &err))
        u.reason += QStringLiteral(" (uttaket er lagret og trekkes fra lageret ved neste oppstart: ") + err + QLatin1Char(')');
    return u;
}

} // namespace

bool TDataFiler::BokfoerUttak(double quantity)
{
    Table& items = tableOf(*this, "VareRegister");
    Table& lines = tableOf(*this, "VareTable");
    // A line still being written is finished first, so the new one never overwrites it.
    if (lines.isOpen() && lines.state() != Table::State::Browse && !PostRecord(lines))
        return false;
    if (!lines.isOpen() && !OpenTable(lines))
        return false;
    if (lines.readOnly) {
        TableError(0, QStringLiteral("Kan ikke sette inn ny post i skrivebeskyttet tabell"), lines.tableName);
        return false;
    }
    if (!items.isOpen() || items.isEmpty()) {
        TableError(0, QStringLiteral("Kan ikke redigere denne posten"), items.tableName);
        return false;
    }
    if (items.state() != Table::State::Browse && !PostRecord(items))
        return false;
    auto from = [&items](const char* field) { return items.fieldByName(QLatin1String(field))->value(); };
    // The texts fit the line's fields of the same sizes; only the item number
    // is shorter on the line, which keeps its start.
    const Uttakslinje line{{{"SUM", from("Kostpris")},
                            {"TEKST1", from("Tekst")},
                            {"TEKST2", from("Interntekst")},
                            {"ENHET", from("Enhet")},
                            {"VARENR", shortened(lines, "VARENR", from("Varenr"))},
                            {"ANTALL", Value::real(quantity)}},
                           uttaksid::Ny()};
    // The stock change and the line are saved together or not at all, and the
    // message comes once the booking has ended.
    const bool together = items.connection() == lines.connection();
    // Only a transaction of its own is rolled back whole; inside another one the caller decides.
    const bool mayRepeat = together && VestkorrEngine.protocol == Engine::tcpIp()
                           && lines.connection()->transactionDepth() == 0;
    Utfall u;
    for (int attempt = 1;; ++attempt) {
        u = together ? bookTogether(items, lines, quantity, line) : bookAcross(items, lines, quantity, line);
        if (u.booked || !mayRepeat || u.kind != SqlErrorKind::Busy || attempt == kBookingTries)
            break;
        WriteLog(QStringLiteral("DB: uttaket tas på nytt (") + u.reason + QLatin1Char(')'));
    }
    uttakUvisst_ = u.kind == SqlErrorKind::OutcomeUnknown;
    if (u.booked)
        return true;
    // Never booked again on its own: the line list shows what the server holds once it answers.
    if (uttakUvisst_)
        TableError(0, QStringLiteral("Uvisst om uttaket ble lagret"), u.failed->tableName,
                   u.reason + QStringLiteral(". Uttakslisten viser om det ble lagret når databaseserveren svarer igjen;"
                                             " bokfør ikke på nytt før du har sett der"));
    else if (u.failed->lastOutcome() != Table::Outcome::Aborted || !u.reason.isEmpty())
        TableError(0, QStringLiteral("Kan ikke lagre denne posten"), u.failed->tableName, u.reason);
    return false;
}

void TDataFiler::GjoerOppLagerjournal()
{
    Table& lines = tableOf(*this, "VareTable");
    // Only the embedded engine keeps items and lines in files committed one by one.
    if (!lines.isOpen() || VestkorrEngine.protocol != Engine::singleUser())
        return;
    QString err;
    const int made = lagerjournal::recover(lines, &err);
    if (made < 0)
        WriteLog(QStringLiteral("FEIL: lagerjournalen kan ikke gjøres opp: ") + err);
    else if (made > 0)
        WriteLog(QStringLiteral("DB: ") + QString::number(made) + QStringLiteral(" avbrutte uttak trukket fra lageret"));
}

bool TDataFiler::OppdaterKostPris()
{
    Table& lines = tableOf(*this, "VareTable");
    Table& items = tableOf(*this, "VareRegister");
    if (!lines.isOpen() || lines.isEmpty())
        return true;
    const FinnResultat item = SokVareNr(lines.fieldByName(QStringLiteral("VARENR"))->asString());
    if (item != FinnResultat::Funnet)
        return item == FinnResultat::IkkeFunnet; // no such item: the line keeps its price
    const bool wasEditing = lines.state() != Table::State::Browse;
    if (!EditRecord(lines))
        return false;
    lines.fieldByName(QStringLiteral("SUM"))->setValue(items.fieldByName(QStringLiteral("Kostpris"))->value());
    // The save recomputes the total; a line that we put into edit is not left
    // there, and hands its numbers on to no booking. A line the user was
    // typing is saved as typed, and hands them on.
    std::optional<SisteVerdier::Behold> behold;
    if (!wasEditing)
        behold.emplace(Siste);
    if (PostRecord(lines))
        return true;
    if (!wasEditing)
        lines.cancel();
    return false;
}

bool TDataFiler::FinnVare(const QString& varenr)
{
    Table& lines = tableOf(*this, "VareTable");
    if (!lines.isOpen() && !OpenTable(lines))
        return false;
    lines.disableControls();
    if (lines.indexName() != kVarenrIndex) {
        SetIndex(lines, kVarenrIndex); // made on first use; reports its own failure
        if (lines.indexName() != kVarenrIndex) {
            lines.enableControls();
            return false;
        }
    }
    // A halving search finds a line with the number whenever the sorted list
    // holds one: stand on the first of them by the index. Only a miss needs the
    // halving itself, to end on the line it probed last. In a sorted list the
    // line at position p sorts before the text exactly when p is below the
    // number of lines that do, so the probes are worked out from two counts and
    // the cursor goes only to the line where the search ends.
    const Value wanted = Value::text(varenr);
    if (!lines.isEmpty() && lines.findKey({wanted})) {
        lines.enableControls();
        return true;
    }
    const qint64 n = lines.recordCount();
    bool found = false;
    if (n > 0) {
        const qint64 below = lines.countByFirstKey(wanted, true);
        const qint64 equal = lines.countByFirstKey(wanted, false);
        auto compareAt = [&](qint64 p) { return p < below ? -1 : (p < below + equal ? 0 : 1); };
        qint64 low = 0, high = n, probe = n / 2;
        for (;;) {
            const int c = compareAt(probe);
            if (c == 0) {
                found = true;
                break;
            }
            if (high - low <= 1)
                break;
            if (c > 0)
                high = probe;
            else
                low = probe;
            probe = (low + high) / 2;
        }
        if (found)
            lines.seekByFirstKey(wanted, Table::KeyRange::Equal, probe - below);
        else if (probe < below)
            lines.seekByFirstKey(wanted, Table::KeyRange::Before, below - 1 - probe);
        else
            lines.seekByFirstKey(wanted, Table::KeyRange::After, probe - below - equal);
    }
    lines.enableControls();
    return found;
}

void TDataFiler::SetVareListeUtstyr()
{
    Table& equipment = tableOf(*this, "Utstyrtable");
    Siste.UtstyrNr = currentNumber(equipment, "UTSTYRNR");
    Siste.UtstyrDel = currentNumber(equipment, "LINKDEL");
    Siste.ProsjektNr = 0;
    Siste.SystemNr = 0;
    showColumns(tableOf(*this, "VareTable"), true);
}

void TDataFiler::SetVareListeProsjekt()
{
    Siste.UtstyrNr = 0;
    Siste.UtstyrDel = 0;
    Siste.ProsjektNr = currentNumber(tableOf(*this, "ProsjektTable"), "PROSJEKTNR");
    Siste.SystemNr = currentNumber(tableOf(*this, "SystemTable"), "SYSTEMNR");
    showColumns(tableOf(*this, "VareTable"), false);
}
