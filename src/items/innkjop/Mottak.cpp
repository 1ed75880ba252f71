/*
 * Books goods into stock as one database transaction, together with the order they came on when
 * there is one. MottaVare reads the order and the item's line through lesOrdre, lets avvisning
 * refuse it, then updates the order, its line and the item in that sequence; a refusal on the way
 * rolls everything back. The caller passes the version it read, and each receipt on an order
 * raises it. FinnVarenr turns a typed or scanned code into the item number that MottaVare expects.
 */
#include "items/innkjop/Mottak.h"
#include "items/innkjop/Visning.h"

#include "app/IniStore.h"
#include "app/core/Tall.h"
#include "app/keys/InnkjopKeys.h"
#include "data/StockCause.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/engine/Transaction.h"
#include "items/innkjop/Bestillinger.h"
#include "items/innkjop/Tabeller.h"

#include <cmath>

namespace innkjop {
namespace {

// Quantities are sums of doubles, so a rest this small counts as none: ten receipts of 0.1 on a
// line of 1 add up to 0.9999999999999999 and would otherwise leave the order open.
constexpr double kRest = 1e-9;

MottakSvar avvist(const QString& melding)
{
    MottakSvar s;
    s.melding = melding;
    return s;
}

// The line of the order the item is received on: the first one still open;
// with the order's state and version as read in the same statement.
struct Treff {
    qint64 rad = 0;
    // antall, mottatt and rest count the order's unit and pris is per such unit; faktor is how
    // many of them make one of the item's own.
    double antall = 0, mottatt = 0, faktor = 1, pris = 0, rest = 0;
    bool resten = true; // every other line of the order has all it was to have
};

struct Ordre {
    bool finnes = false;
    QString status;
    qint64 versjon = 0;
    std::optional<Treff> linje;
};

bool lesOrdre(const Sql& s, int nr, const QString& varenr, Ordre* o, QString* error)
{
    double andreRest = 0;
    QStringList k{s.q("Status", "h"), s.q("Versjon", "h"), QStringLiteral("l.") + s.rowKey()};
    for (const char* c : {"Varenr", "Antall", "Mottatt", "Faktor", "Pris", "Avsluttet"})
        k << s.q(c, "l");
    // The left join gives an order without lines one row with empty line columns, so its status
    // and version are still read; the null row key in column 2 marks that row.
    const QString sql = QStringLiteral("SELECT ") + k.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + s.bestilling()
                        + QStringLiteral(" h LEFT JOIN ") + s.linje() + QStringLiteral(" l ON ") + s.q("Nr", "l")
                        + QStringLiteral(" = ") + s.q("Nr", "h") + QStringLiteral(" WHERE ") + s.q("Nr", "h")
                        + QStringLiteral(" = ? ORDER BY ") + s.q("Linje", "l");
    if (!s.c().query(sql, {Value::integer(nr)},
                     [&](const RowReader& r) {
                         o->finnes = true;
                         o->status = r.text(0);
                         o->versjon = r.integer(1);
                         if (r.isNull(2))
                             return true;
                         Treff t;
                         t.rad = r.integer(2);
                         t.antall = r.real(4);
                         t.mottatt = r.real(5);
                         // MottaVare divides by the factor, so a missing, zero or negative one
                         // becomes 1.
                         t.faktor = r.isNull(6) || r.real(6) <= 0 ? 1 : r.real(6);
                         t.pris = r.real(7);
                         // A line marked Avsluttet waits for nothing, whatever is missing, and an
                         // over-received one stops at 0 so that its surplus cannot hide what
                         // another line lacks.
                         t.rest = !r.isNull(8) && r.boolean(8) ? 0 : std::max(0.0, t.antall - t.mottatt);
                         // A second line of the item is taken while the first has come whole.
                         if (r.text(3) == varenr && (!o->linje || (o->linje->rest <= kRest && t.rest > kRest))) {
                             // With rests 0 and 5 on two lines of the item the second is taken;
                             // with 3 and 5 the first stays, and the 5 counts as still to come
                             // elsewhere.
                             if (o->linje)
                                 andreRest += o->linje->rest;
                             o->linje = t;
                         } else {
                             andreRest += t.rest;
                         }
                         return true;
                     },
                     error))
        return false;
    if (o->linje)
        o->linje->resten = andreRest <= kRest;
    return true;
}

// Why an order takes no receipt as it was read: gone, not sent, closed or
// changed; empty when it does.
QString avvisning(const Ordre& o, int nr, qint64 versjon)
{
    if (!o.finnes)
        return QStringLiteral("Finner ikke bestilling %1. Ingenting er lagret.").arg(nr);
    if (o.status == status::kLukket)
        return QStringLiteral("Bestilling %1 er lukket. Ingenting er lagret.").arg(nr);
    if (o.status == status::kNy)
        return QStringLiteral("Bestilling %1 er ikke sendt ennå. Ingenting er lagret.").arg(nr);
    if (o.versjon != versjon)
        return EndretAvAndre(nr);
    return {};
}

} // namespace

Kostpris KostprisFraOppsett()
{
    return ReadIniString(ini::MottakKostpris).trimmed().compare(QStringLiteral("snitt"), Qt::CaseInsensitive) == 0
               ? Kostpris::Snitt
               : Kostpris::Siste;
}

std::optional<QString> FinnVarenr(Table& items, const QString& kode, QString* error)
{
    const QString k = kode.trimmed();
    if (k.isEmpty()) {
        *error = QStringLiteral("Skriv et varenummer");
        return std::nullopt;
    }
    const Sql s(items);
    if (!s.ok()) {
        *error = QStringLiteral("Vareregisteret er ikke åpent");
        return std::nullopt;
    }
    // The item's own number is tried before the supplier's. Two rows are enough to tell one hit
    // from several, and several end the search without trying the next field.
    for (const char* felt : {"Varenr", "LeverVarenr"}) {
        QStringList funnet;
        if (!s.c().query(QStringLiteral("SELECT ") + s.q("Varenr") + QStringLiteral(" FROM ") + s.varer() + QStringLiteral(" WHERE ")
                             + s.q(felt) + QStringLiteral(" = ? LIMIT 2"),
                         {Value::text(k)}, [&](const RowReader& r) { funnet << r.text(0); return true; }, error))
            return std::nullopt;
        if (funnet.size() == 1)
            return funnet.front();
        if (funnet.size() > 1) {
            *error = QStringLiteral("Flere varer har %1 %2; skriv varenummeret")
                         .arg(QString::fromUtf8(felt[0] == 'V' ? "varenummeret" : "leverandørens varenummer"), k);
            return std::nullopt;
        }
    }
    *error = QStringLiteral("Varen %1 finnes ikke i vareregisteret").arg(k);
    return std::nullopt;
}

MottakSvar MottaVare(Table& items, const Mottak& m, Kostpris kostpris, const std::function<void()>& foerLagring)
{
    // Written as a negated comparison so that NaN is refused too; infinity passes it and is caught
    // by isfinite.
    if (!(m.antall > 0) || !std::isfinite(m.antall))
        return avvist(QStringLiteral("Antallet må være større enn 0. Ingenting er lagret."));
    QString err;
    if (!SikreTabeller(items, &err))
        return avvist(err);
    const Sql s(items);
    Transaction tx({&items});
    if (!tx.active())
        return avvist(QStringLiteral("Kan ikke lagre mottaket: ") + tx.error());
    tx.enlist(items);
    auto feil = [&](const QString& melding) {
        tx.rollback();
        return avvist(melding);
    };
    MottakSvar svar;
    double egne = m.antall, avBestillt = 0;
    std::optional<double> pris;
    if (m.nr) {
        Ordre o;
        if (!lesOrdre(s, m.nr, m.varenr, &o, &err))
            return feil(QStringLiteral("Kan ikke lese bestillingen: ") + err);
        if (const QString nei = avvisning(o, m.nr, m.versjon); !nei.isEmpty())
            return feil(nei);
        const std::optional<Treff>& t = o.linje;
        if (!t)
            return feil(QStringLiteral("Varen %1 står ikke på bestilling %2. Ingenting er lagret.").arg(m.varenr).arg(m.nr));
        // The question is put outside the transaction, so nothing is held while the user thinks; a
        // new call with overTillatt reads and checks the order again.
        if (m.antall - t->rest > kRest && !m.overTillatt) {
            tx.rollback();
            svar.utfall = MottakSvar::Utfall::Over;
            svar.melding = QStringLiteral("Varen %1: bestilt %2, mottatt før %3, nå %4. Det er mer enn bestilt; ta imot likevel?")
                               .arg(m.varenr, antall(t->antall), antall(t->mottatt), antall(m.antall));
            return svar;
        }
        // The order closes when the other lines have come and this one is filled: a rest of 5
        // closes with 5 or 7 received, not with 3.
        svar.lukket = t->resten && t->rest - m.antall <= kRest;
        std::optional<qint64> versjon;
        // Version and status are tested again in the WHERE, so of two machines that read the same
        // version only one gets a row back; the other finds versjon empty and is refused.
        if (!s.c().query(QStringLiteral("UPDATE ") + s.bestilling() + QStringLiteral(" SET ") + s.q("Versjon") + QStringLiteral(" = ")
                             + s.q("Versjon") + QStringLiteral(" + 1, ") + s.q("Status") + QStringLiteral(" = ? WHERE ")
                             + s.q("Nr") + QStringLiteral(" = ? AND ") + s.q("Versjon") + QStringLiteral(" = ? AND ")
                             + s.q("Status") + QStringLiteral(" = ? RETURNING ") + s.q("Versjon"),
                         {Value::text(svar.lukket ? status::kLukket : status::kSendt), Value::integer(m.nr),
                          Value::integer(m.versjon), Value::text(status::kSendt)},
                         [&](const RowReader& r) { versjon = r.integer(0); return false; }, &err))
            return feil(QStringLiteral("Kan ikke lagre mottaket: ") + err);
        // Another machine's change came between the read and this one.
        if (!versjon)
            return feil(EndretAvAndre(m.nr));
        svar.versjon = *versjon;
        if (!s.c().exec(QStringLiteral("UPDATE ") + s.linje() + QStringLiteral(" SET ") + s.q("Mottatt") + QStringLiteral(" = COALESCE(")
                            + s.q("Mottatt") + QStringLiteral(", 0) + ? WHERE ") + s.rowKey() + QStringLiteral(" = ?"),
                        {Value::real(m.antall), Value::integer(t->rad)}, &err))
            return feil(QStringLiteral("Kan ikke lagre mottaket: ") + err);
        // From the order's unit to the item's own: 24 received with factor 12 is 2 in stock, and a
        // price of 5 becomes 60.
        egne = m.antall / t->faktor;
        // Only what was still expected leaves Bestillt: with a rest of 12 and 24 received at
        // factor 12, stock rises by 2 and Bestillt falls by 1.
        avBestillt = std::min(m.antall, t->rest) / t->faktor;
        pris = t->pris * t->faktor;
    }
    // Bestillt stops at 0 instead of going negative. The values in p must follow the sequence of
    // the question marks, also in the clauses added below.
    QString sql = QStringLiteral("UPDATE ") + s.varer() + QStringLiteral(" SET ") + s.q("PaaLager") + QStringLiteral(" = COALESCE(")
                  + s.q("PaaLager") + QStringLiteral(", 0) + ?, ") + s.q("Bestillt") + QStringLiteral(" = CASE WHEN COALESCE(")
                  + s.q("Bestillt") + QStringLiteral(", 0) > ? THEN COALESCE(") + s.q("Bestillt")
                  + QStringLiteral(", 0) - ? ELSE 0 END, ") + s.q("SistInn") + QStringLiteral(" = ?");
    std::vector<Value> p{Value::real(egne), Value::real(avBestillt), Value::real(avBestillt), IDag()};
    // Without an order there is no price: the cost price stays.
    if (pris && kostpris == Kostpris::Siste) {
        sql += QStringLiteral(", ") + s.q("Kostpris") + QStringLiteral(" = ?");
        p.push_back(Value::real(*pris));
    } else if (pris) {
        // The right-hand sides see the stock as it was before this update: 4 in stock at 10 and 2
        // received at 16 give (40 + 32) / 6 = 12. With a stock of 0 or less there is nothing to
        // weigh, and the new price is taken alone.
        const QString lager = QStringLiteral("COALESCE(") + s.q("PaaLager") + QStringLiteral(", 0)");
        sql += QStringLiteral(", ") + s.q("Kostpris") + QStringLiteral(" = CASE WHEN ") + lager + QStringLiteral(" > 0 THEN (")
               + lager + QStringLiteral(" * COALESCE(") + s.q("Kostpris") + QStringLiteral(", 0) + ?) / (") + lager
               + QStringLiteral(" + ?) ELSE ? END");
        p.insert(p.end(), {Value::real(egne * *pris), Value::real(egne), Value::real(*pris)});
    }
    // MIN picks one row, so two items with the same number do not both get the goods; the returned
    // key shows that a row was found.
    sql += QStringLiteral(" WHERE ") + s.rowKey() + QStringLiteral(" = (SELECT MIN(") + s.rowKey() + QStringLiteral(") FROM ")
           + s.varer() + QStringLiteral(" WHERE ") + s.q("Varenr") + QStringLiteral(" = ?) RETURNING ") + s.rowKey();
    p.push_back(Value::text(m.varenr));
    // The stock update must run between FortellAarsak and GlemAarsak on the same connection:
    // nothing else here passes on the cause and the order number.
    if (!FortellAarsak(s.c(), items, Aarsak::Mottak, m.nr, &err))
        return feil(QStringLiteral("Kan ikke lagre mottaket: ") + err);
    bool funnet = false;
    if (!s.c().query(sql, p, [&](const RowReader&) { funnet = true; return true; }, &err))
        return feil(QStringLiteral("Kan ikke lagre mottaket: ") + err);
    // The order and its line may already be changed here; the rollback in feil undoes that too.
    if (!funnet)
        return feil(QStringLiteral("Varen %1 finnes ikke i vareregisteret. Ingenting er lagret.").arg(m.varenr));
    if (!GlemAarsak(s.c(), items, &err))
        return feil(QStringLiteral("Kan ikke lagre mottaket: ") + err);
    if (foerLagring)
        foerLagring();
    if (!tx.commit())
        return avvist(QStringLiteral("Kan ikke lagre mottaket: ") + tx.error());
    svar.utfall = MottakSvar::Utfall::Lagret;
    return svar;
}

} // namespace innkjop
