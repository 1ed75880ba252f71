/*
 * Stores purchase orders in the item register's database and keeps "Bestillt" on the items in step
 * with them. Each change runs as one transaction through iTransaksjon, and a change to an existing
 * order starts with nyVersjon, which refuses it if the order is no longer as it was read. An order
 * is made as kNy, becomes kSendt in SendBestilling and kLukket in AvsluttRest; of the changes
 * here, only those last two touch the stock figures. Saving, sending and closing work on a copy,
 * and the caller's order is replaced only after the commit.
 */
#include "items/innkjop/Bestillinger.h"

#include "app/IniStore.h"
#include "data/engine/IsoDateTime.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/engine/Transaction.h"
#include "data/tabell/Tableuni.h"
#include "items/innkjop/Forslag.h"
#include "items/innkjop/Tabeller.h"

#include <QStringList>
#include <algorithm>

namespace innkjop {
namespace {

// A quantity this close to another is the same: sums of decimals are not exact.
constexpr double kRest = 1e-9;

// NULL and text that is no date both give an invalid QDateTime, which the caller can ask about
// with isValid.
QDateTime dato(const RowReader& r, int i)
{
    if (r.isNull(i))
        return {};
    const QByteArray t = r.text(i).toUtf8();
    const std::optional<LocalDateTime> d = isodatetime::parse(t.constData(), t.size());
    return d ? d->toDateTime() : QDateTime();
}

// hode reads these columns by number, and the INSERT in NyBestilling lists its values in the same
// order. A column added or moved here must be changed in both.
QString hodeKolonner(const Sql& s)
{
    QStringList k;
    for (const char* c : {"Nr", "Levernr", "LeverNavn", "Dato", "Status", "Sendt", "Versjon", "Bruker"})
        k << s.q(c);
    return k.join(QStringLiteral(", "));
}

// Fills the header only; linjer stays empty until lesLinjer is called.
Bestilling hode(const RowReader& r)
{
    Bestilling b;
    b.nr = int(r.integer(0));
    b.levernr = int(r.integer(1));
    b.leverNavn = r.text(2);
    b.dato = dato(r, 3);
    b.status = r.text(4);
    b.sendt = dato(r, 5);
    b.versjon = r.integer(6);
    b.bruker = r.text(7);
    return b;
}

// The row key comes first, so "Nr" is column 1 and "Linje" column 2. linje reads by these numbers
// and skips column 1, since its callers already know the order.
QString linjeKolonner(const Sql& s)
{
    QStringList k{s.rowKey()};
    for (const char* c : {"Nr", "Linje", "Varenr", "LeverVarenr", "Tekst", "Enhet", "Faktor", "Antall", "Pris", "Mottatt",
                          "Avsluttet"})
        k << s.q(c);
    return k.join(QStringLiteral(", "));
}

Linje linje(const RowReader& r)
{
    Linje l;
    l.rad = r.integer(0);
    l.linje = int(r.integer(2));
    l.varenr = r.text(3);
    l.leverVarenr = r.text(4);
    l.tekst = r.text(5);
    l.enhet = r.text(6);
    // A missing, zero or negative factor is read as 1, because quantities are divided by it when
    // "Bestillt" is changed.
    l.faktor = r.isNull(7) || r.real(7) <= 0 ? 1 : r.real(7);
    l.antall = r.real(8);
    l.pris = r.real(9);
    l.mottatt = r.real(10);
    l.avsluttet = !r.isNull(11) && r.boolean(11);
    return l;
}

// Empties the lines before it reads, so a failure can leave b with none or only some of them.
// Callers therefore pass a copy or an order of their own making.
bool lesLinjer(const Sql& s, Bestilling& b, QString* error)
{
    b.linjer.clear();
    return s.c().query(QStringLiteral("SELECT ") + linjeKolonner(s) + QStringLiteral(" FROM ") + s.linje()
                           + QStringLiteral(" WHERE ") + s.q("Nr") + QStringLiteral(" = ? ORDER BY ") + s.q("Linje"),
                       {Value::integer(b.nr)}, [&](const RowReader& r) { b.linjer.push_back(linje(r)); return true; }, error);
}

// Numbers the lines from 1 in the vector's order and ignores the number they had, so removing the
// second of three leaves 1 and 2. Received is written as 0 and closed as false, whatever the lines
// say, which fits only orders that are not yet sent.
bool settInnLinjer(const Sql& s, int nr, const std::vector<Linje>& linjer, QString* error)
{
    const QString sql = QStringLiteral("INSERT INTO ") + s.linje() + QStringLiteral(" (") + s.q("Nr") + QStringLiteral(", ")
                        + s.q("Linje") + QStringLiteral(", ") + s.q("Varenr") + QStringLiteral(", ") + s.q("LeverVarenr")
                        + QStringLiteral(", ") + s.q("Tekst") + QStringLiteral(", ") + s.q("Enhet") + QStringLiteral(", ")
                        + s.q("Faktor") + QStringLiteral(", ") + s.q("Antall") + QStringLiteral(", ") + s.q("Pris")
                        + QStringLiteral(", ") + s.q("Mottatt") + QStringLiteral(", ") + s.q("Avsluttet")
                        + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int n = 0;
    for (const Linje& l : linjer)
        if (!s.c().exec(sql,
                        {Value::integer(nr), Value::integer(++n), Value::text(l.varenr), Value::text(l.leverVarenr),
                         Value::text(l.tekst), Value::text(l.enhet), Value::real(l.faktor), Value::real(l.antall),
                         Value::real(l.pris), Value::real(0), Value::boolean(false)},
                        error))
            return false;
    return true;
}

// The order's next version, when it still is the one read (and, with
// bareStatus, in that state); false with the message otherwise.
bool nyVersjon(const Sql& s, Bestilling& b, const QString& bareStatus, const QString& nyStatus, QString* error)
{
    // Test and change are one UPDATE, so no other machine can come between them. If two windows
    // have read version 4, the first save makes it 5, and the second finds no row with version 4.
    QString sql = QStringLiteral("UPDATE ") + s.bestilling() + QStringLiteral(" SET ") + s.q("Versjon") + QStringLiteral(" = ")
                  + s.q("Versjon") + QStringLiteral(" + 1");
    // The values must be added in the order their question marks enter the text: new status,
    // number, version, required status.
    std::vector<Value> p;
    if (!nyStatus.isEmpty()) {
        sql += QStringLiteral(", ") + s.q("Status") + QStringLiteral(" = ?");
        p.push_back(Value::text(nyStatus));
    }
    sql += QStringLiteral(" WHERE ") + s.q("Nr") + QStringLiteral(" = ? AND ") + s.q("Versjon") + QStringLiteral(" = ?");
    p.push_back(Value::integer(b.nr));
    p.push_back(Value::integer(b.versjon));
    if (!bareStatus.isEmpty()) {
        sql += QStringLiteral(" AND ") + s.q("Status") + QStringLiteral(" = ?");
        p.push_back(Value::text(bareStatus));
    }
    sql += QStringLiteral(" RETURNING ") + s.q("Versjon");
    std::optional<qint64> ny;
    if (!s.c().query(sql, p, [&](const RowReader& r) { ny = r.integer(0); return false; }, error))
        return false;
    // No row came back, so the order has another version, has another status or is deleted. All
    // three give the same message.
    if (!ny) {
        *error = EndretAvAndre(b.nr);
        return false;
    }
    // b is changed before the transaction is committed, so a later failure would leave it with a
    // version that was rolled back. This is why callers pass a copy.
    b.versjon = *ny;
    if (!nyStatus.isEmpty())
        b.status = nyStatus;
    return true;
}

// "Bestillt" of every line's item changed by its quantity in the item's own unit.
bool endreBestillt(const Sql& s, const std::vector<std::pair<QString, double>>& endringer, bool stemple, QString* error)
{
    // A missing amount counts as 0, and the result never goes below 0: NULL with 3 gives 3, and 5
    // with -8 gives 0. The sum is written twice in the CASE, so the change is bound twice.
    QString sql = QStringLiteral("UPDATE ") + s.varer() + QStringLiteral(" SET ") + s.q("Bestillt") + QStringLiteral(" = CASE WHEN COALESCE(")
                  + s.q("Bestillt") + QStringLiteral(", 0) + ? > 0 THEN COALESCE(") + s.q("Bestillt")
                  + QStringLiteral(", 0) + ? ELSE 0 END");
    if (stemple)
        sql += QStringLiteral(", ") + s.q("SistBestillt") + QStringLiteral(" = ?");
    // RETURNING gives a row for each item changed, which tells an unknown item number from a
    // successful update.
    sql += QStringLiteral(" WHERE ") + s.q("Varenr") + QStringLiteral(" = ? RETURNING ") + s.rowKey();
    for (const auto& [varenr, endring] : endringer) {
        std::vector<Value> p{Value::real(endring), Value::real(endring)};
        if (stemple)
            p.push_back(Value::dateTime(QDateTime::currentDateTime()));
        p.push_back(Value::text(varenr));
        bool funnet = false;
        if (!s.c().query(sql, p, [&](const RowReader&) { funnet = true; return true; }, error))
            return false;
        // AvsluttRest recognises this case by the message's opening word, "Varen ". A new wording
        // here must be followed there.
        if (!funnet) {
            *error = QStringLiteral("Varen %1 finnes ikke i vareregisteret. Ingenting er lagret.").arg(varenr);
            return false;
        }
    }
    return true;
}

// One unit of work on the register's database; the message names what failed.
template <typename Work>
bool iTransaksjon(Table& items, const QString& hva, QString* error, Work work, bool lager)
{
    // Done before the transaction starts, so the rollback below does not undo it.
    if (!SikreTabeller(items, error))
        return false;
    const Sql s(items);
    Transaction tx({&items});
    if (!tx.active()) {
        *error = hva + QStringLiteral(": ") + tx.error();
        return false;
    }
    tx.enlist(items);
    // work has put its own message in *error by now; hva is used only when the transaction cannot
    // start or be committed.
    if (!work(s)) {
        tx.rollback();
        return false;
    }
    if (!tx.commit()) {
        *error = hva + QStringLiteral(": ") + tx.error();
        return false;
    }
    // The register's windows show the stock as it now stands.
    if (lager)
        RereadTable(items);
    return true;
}

} // namespace

double Linje::rest() const
{
    // Never negative: with 10 ordered and 12 received the rest is 0. A closed line has no rest,
    // whatever was received.
    return avsluttet ? 0 : std::max(0.0, antall - mottatt);
}

double Bestilling::sum() const
{
    double sum = 0;
    for (const Linje& l : linjer)
        sum += l.sum();
    return sum;
}

int Bestilling::linjerIgjen() const
{
    // Compared with kRest and not 0: ten receipts of 0.1 add up to 0.9999999999999999, and a line
    // of 1 would otherwise stay open for ever.
    return int(std::count_if(linjer.begin(), linjer.end(), [](const Linje& l) { return l.rest() > kRest; }));
}

QString LeverandoerNavn(int levernr, const QString& navn)
{
    if (navn.trimmed().isEmpty())
        return QStringLiteral("Leverandør %1").arg(levernr);
    return QString::number(levernr) + QLatin1Char(' ') + navn;
}

QString EndretAvAndre(int nr)
{
    return QStringLiteral("Bestilling %1 er endret på en annen maskin etter at du åpnet den. Ingenting er lagret;"
                          " åpne bestillingen på nytt.")
        .arg(nr);
}

// The lines are stored in the same transaction as the header, so no number is used up by an order
// that failed. A new order does not change "Bestillt"; that waits for SendBestilling.
std::optional<int> NyBestilling(Table& items, int levernr, const QString& leverNavn, const std::vector<Linje>& linjer,
                                QString* error)
{
    int nr = 0;
    const bool ok = iTransaksjon(items, QStringLiteral("Kan ikke lagre bestillingen"), error, [&](const Sql& s) {
        // Two machines numbering at once on the server: the second waits for
        // the first's number. The embedded file has one writer at a time.
        if (s.server() && !s.c().exec(QStringLiteral("LOCK TABLE ") + s.bestilling() + QStringLiteral(" IN EXCLUSIVE MODE"), {}, error))
            return false;
        Value hoeyeste;
        if (!s.c().queryValue(QStringLiteral("SELECT MAX(") + s.q("Nr") + QStringLiteral(") FROM ") + s.bestilling(), {},
                              &hoeyeste, error))
            return false;
        // One above the highest in the table: after 41 comes 42. If 42 is then deleted, the next
        // order is 42 again.
        nr = int(hoeyeste.toInteger()) + 1;
        // The values follow hodeKolonner, with "Sendt" fixed as NULL and "Versjon" as 1, the
        // number that the first nyVersjon will look for. The supplier's name is cut to 30
        // characters and the user's to 20.
        return s.c().exec(QStringLiteral("INSERT INTO ") + s.bestilling() + QStringLiteral(" (") + hodeKolonner(s)
                              + QStringLiteral(") VALUES (?, ?, ?, ?, ?, NULL, 1, ?)"),
                          {Value::integer(nr), Value::integer(levernr), Value::text(leverNavn.left(30)),
                           Value::dateTime(QDateTime::currentDateTime()), Value::text(status::kNy),
                           Value::text(CurrentUser().left(20))},
                          error)
               && settInnLinjer(s, nr, linjer, error);
    }, false);
    if (!ok)
        return std::nullopt;
    return nr;
}

// Makes a line in memory from the item as it stands in the register and stores nothing. The line
// gets its number and row key when the order is saved.
std::optional<Linje> LinjeAvVare(Table& items, const QString& varenr, double antall, QString* error)
{
    const Sql s(items);
    if (!s.ok()) {
        *error = QStringLiteral("Vareregisteret er ikke åpent");
        return std::nullopt;
    }
    QStringList k;
    for (const char* c : {"Varenr", "LeverVarenr", "Tekst", "Enhet", "LeverEnhet", "Variabel", "LeverInnpris", "Innpris"})
        k << s.q(c);
    std::optional<Linje> l;
    if (!s.c().query(QStringLiteral("SELECT ") + k.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + s.varer()
                         + QStringLiteral(" WHERE ") + s.q("Varenr") + QStringLiteral(" = ? ORDER BY ") + s.rowKey(),
                     {Value::text(varenr)},
                     [&](const RowReader& r) {
                         Linje n;
                         n.varenr = r.text(0);
                         n.leverVarenr = r.text(1);
                         n.tekst = r.text(2);
                         // A missing LeverInnpris is passed on as nullopt, so that it can be told
                         // from a price of 0. Unit, factor and price are taken from the one
                         // answer, so they belong together.
                         const Innkjopsenhet e = SomLeverandoerSelger(
                             r.text(3), r.text(4), r.real(5), r.isNull(6) ? std::nullopt : std::optional(r.real(6)), r.real(7));
                         n.enhet = e.enhet;
                         n.faktor = e.faktor;
                         n.pris = e.pris;
                         n.antall = antall;
                         l = n;
                         // Stops at the first row. If several items share the number, the ordering
                         // by row key makes it the same one each time.
                         return false;
                     },
                     error))
        return std::nullopt;
    // The query succeeded without a row, so no message is set yet.
    if (!l)
        *error = QStringLiteral("Varen %1 finnes ikke i vareregisteret").arg(varenr);
    return l;
}

std::optional<Bestilling> LesBestilling(Table& items, int nr, QString* error)
{
    if (!SikreTabeller(items, error))
        return std::nullopt;
    const Sql s(items);
    std::optional<Bestilling> b;
    if (!s.c().query(QStringLiteral("SELECT ") + hodeKolonner(s) + QStringLiteral(" FROM ") + s.bestilling()
                         + QStringLiteral(" WHERE ") + s.q("Nr") + QStringLiteral(" = ?"),
                     {Value::integer(nr)}, [&](const RowReader& r) { b = hode(r); return false; }, error))
        return std::nullopt;
    if (!b) {
        *error = QStringLiteral("Finner ikke bestilling %1").arg(nr);
        return std::nullopt;
    }
    // Read after the header, and the order matters. If another machine saves between the two
    // queries, the version held is the old one and the next save is refused. The other way round,
    // old lines would carry the new version and could overwrite that change.
    if (!lesLinjer(s, *b, error))
        return std::nullopt;
    return b;
}

// Replaces all the lines instead of finding the ones that differ. Their row keys can therefore
// change, and the lines are read back into ny before it is handed over. On failure b is left as
// the caller gave it.
bool LagreLinjer(Table& items, Bestilling& b, QString* error)
{
    Bestilling ny = b;
    const bool ok = iTransaksjon(items, QStringLiteral("Kan ikke lagre bestillingen"), error, [&](const Sql& s) {
        // The order must still be kNy, because settInnLinjer writes every line as not received and
        // not closed.
        if (!nyVersjon(s, ny, status::kNy, {}, error))
            return false;
        return s.c().exec(QStringLiteral("DELETE FROM ") + s.linje() + QStringLiteral(" WHERE ") + s.q("Nr") + QStringLiteral(" = ?"),
                          {Value::integer(b.nr)}, error)
               && settInnLinjer(s, b.nr, b.linjer, error) && lesLinjer(s, ny, error);
    }, false);
    if (ok)
        b = std::move(ny);
    return ok;
}

bool SendBestilling(Table& items, Bestilling& b, QString* error)
{
    if (b.linjer.empty()) {
        *error = QStringLiteral("Bestilling %1 har ingen linjer å sende").arg(b.nr);
        return false;
    }
    Bestilling ny = b;
    const bool ok = iTransaksjon(items, QStringLiteral("Kan ikke sende bestillingen"), error, [&](const Sql& s) {
        // The version is raised first, so nothing else is written for an order that has been
        // changed or already sent.
        if (!nyVersjon(s, ny, status::kNy, status::kSendt, error)
            || !s.c().exec(QStringLiteral("UPDATE ") + s.bestilling() + QStringLiteral(" SET ") + s.q("Sendt")
                               + QStringLiteral(" = ? WHERE ") + s.q("Nr") + QStringLiteral(" = ?"),
                           {Value::dateTime(QDateTime::currentDateTime()), Value::integer(b.nr)}, error))
            return false;
        // The order read is the order sent: its lines as they stand now.
        if (!lesLinjer(s, ny, error))
            return false;
        std::vector<std::pair<QString, double>> endringer;
        // From the line's unit to the item's own: a line of 24 with factor 12 adds 2. An item on
        // two lines gets two entries, and the updates add up.
        for (const Linje& l : ny.linjer)
            endringer.emplace_back(l.varenr, l.antall / l.faktor);
        // Also stamps "SistBestillt". If one item is missing from the register the whole sending
        // is rolled back, and the order stays new.
        return endreBestillt(s, endringer, true, error);
    }, true);
    if (ok) {
        // lesLinjer reads no header, so the time is set here for the window to show.
        ny.sendt = QDateTime::currentDateTime();
        b = std::move(ny);
    }
    return ok;
}

bool AvsluttRest(Table& items, Bestilling& b, QString* error)
{
    Bestilling ny = b;
    const bool ok = iTransaksjon(items, QStringLiteral("Kan ikke avslutte bestillingen"), error, [&](const Sql& s) {
        // The lines are read before "Avsluttet" is set. rest() is 0 for a closed line, so reading
        // them afterwards would leave nothing to take off "Bestillt".
        if (!nyVersjon(s, ny, status::kSendt, status::kLukket, error) || !lesLinjer(s, ny, error))
            return false;
        std::vector<std::pair<QString, double>> endringer;
        // Only what is still to come is taken off: 10 ordered and 4 received with factor 2 gives a
        // change of -3. Lines received in full are left out.
        for (const Linje& l : ny.linjer)
            if (l.rest() > kRest)
                endringer.emplace_back(l.varenr, -l.rest() / l.faktor);
        if (!s.c().exec(QStringLiteral("UPDATE ") + s.linje() + QStringLiteral(" SET ") + s.q("Avsluttet")
                            + QStringLiteral(" = ? WHERE ") + s.q("Nr") + QStringLiteral(" = ?"),
                        {Value::boolean(true), Value::integer(b.nr)}, error))
            return false;
        // An item deleted since the order was sent has no "Bestillt" to lower.
        for (const auto& [varenr, endring] : endringer) {
            // Each item is changed by a call of its own, since endreBestillt stops at the first
            // one it cannot find. Any message but the one for a missing item ends the work and
            // rolls it back.
            QString ignorert;
            if (!endreBestillt(s, {{varenr, endring}}, false, &ignorert) && !ignorert.startsWith(QStringLiteral("Varen "))) {
                *error = ignorert;
                return false;
            }
        }
        // Read again so that the order handed back has its lines marked as closed.
        return lesLinjer(s, ny, error);
    }, true);
    if (ok)
        b = std::move(ny);
    return ok;
}

// Only new orders can be deleted. They have not been added to "Bestillt", so no stock figure has
// to be changed back.
bool SlettBestilling(Table& items, const Bestilling& b, QString* error)
{
    Bestilling ny = b;
    return iTransaksjon(items, QStringLiteral("Kan ikke slette bestillingen"), error, [&](const Sql& s) {
        // The version is raised on a row about to be deleted, just to get the test that goes with
        // it. The lines are deleted before the header, so no line is without its order along the
        // way.
        return nyVersjon(s, ny, status::kNy, {}, error)
               && s.c().exec(QStringLiteral("DELETE FROM ") + s.linje() + QStringLiteral(" WHERE ") + s.q("Nr")
                                 + QStringLiteral(" = ?"),
                             {Value::integer(b.nr)}, error)
               && s.c().exec(QStringLiteral("DELETE FROM ") + s.bestilling() + QStringLiteral(" WHERE ") + s.q("Nr")
                                 + QStringLiteral(" = ?"),
                             {Value::integer(b.nr)}, error);
    }, false);
}

// Gives both new and sent orders, everything that is not kLukket, sorted by supplier. It is all or
// nothing: if the lines of one order cannot be read, no list is returned.
std::optional<std::vector<Bestilling>> AapneBestillinger(Table& items, QString* error)
{
    if (!SikreTabeller(items, error))
        return std::nullopt;
    const Sql s(items);
    std::vector<Bestilling> ut;
    if (!s.c().query(QStringLiteral("SELECT ") + hodeKolonner(s) + QStringLiteral(" FROM ") + s.bestilling()
                         + QStringLiteral(" WHERE ") + s.q("Status") + QStringLiteral(" <> ? ORDER BY ") + s.q("LeverNavn")
                         + QStringLiteral(", ") + s.q("Levernr") + QStringLiteral(", ") + s.q("Nr"),
                     {Value::text(status::kLukket)}, [&](const RowReader& r) { ut.push_back(hode(r)); return true; }, error))
        return std::nullopt;
    // The lines are fetched after the query for the headers is finished, with one query for each
    // order.
    for (Bestilling& b : ut)
        if (!lesLinjer(s, b, error))
            return std::nullopt;
    return ut;
}

std::optional<std::vector<PaaBestilling>> BestilltAvVare(Table& items, const QString& varenr, QString* error)
{
    if (!SikreTabeller(items, error))
        return std::nullopt;
    const Sql s(items);
    std::vector<PaaBestilling> ut;
    // The callback reads these columns by number, from 0 to 8, with "Levernr" last. There is one
    // row for each line, so an item that stands twice on an order is listed twice.
    const QString sql = QStringLiteral("SELECT ") + s.q("Nr", "h") + QStringLiteral(", ") + s.q("LeverNavn", "h") + QStringLiteral(", ")
                        + s.q("Status", "h") + QStringLiteral(", ") + s.q("Dato", "h") + QStringLiteral(", ") + s.q("Enhet", "l")
                        + QStringLiteral(", ") + s.q("Antall", "l") + QStringLiteral(", ") + s.q("Mottatt", "l")
                        + QStringLiteral(", ") + s.q("Avsluttet", "l") + QStringLiteral(", ") + s.q("Levernr", "h") + QStringLiteral(" FROM ") + s.linje()
                        + QStringLiteral(" l JOIN ") + s.bestilling() + QStringLiteral(" h ON ") + s.q("Nr", "h")
                        + QStringLiteral(" = ") + s.q("Nr", "l") + QStringLiteral(" WHERE ") + s.q("Varenr", "l")
                        + QStringLiteral(" = ? AND ") + s.q("Status", "h") + QStringLiteral(" <> ? ORDER BY ") + s.q("Nr", "h");
    // Orders not yet sent are included, although their quantities are not in "Bestillt"; the
    // status in the answer tells them apart.
    if (!s.c().query(sql, {Value::text(varenr), Value::text(status::kLukket)},
                     [&](const RowReader& r) {
                         PaaBestilling p;
                         p.nr = int(r.integer(0));
                         p.leverNavn = r.text(1);
                         p.status = r.text(2);
                         p.dato = dato(r, 3);
                         p.enhet = r.text(4);
                         p.antall = r.real(5);
                         p.mottatt = r.real(6);
                         // The same rule as Linje::rest, applied to the joined row; a NULL in
                         // "Avsluttet" counts as open. The amounts are in the line's unit, given
                         // by enhet, and are not converted to the item's own.
                         p.rest = !r.isNull(7) && r.boolean(7) ? 0 : std::max(0.0, p.antall - p.mottatt);
                         p.levernr = int(r.integer(8));
                         ut.push_back(p);
                         return true;
                     },
                     error))
        return std::nullopt;
    return ut;
}

} // namespace innkjop
