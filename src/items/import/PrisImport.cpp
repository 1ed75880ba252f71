#include "items/import/PrisImport.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/engine/Transaction.h"

#include <QStringList>

namespace prisfil {
namespace {

struct Setninger {
    QString endre, finnes, settInn;
    std::vector<int> skrevne;
};

Setninger lagSetninger(Table& t, const NyVare& ny)
{
    const StoreDialect& d = t.engine().backend()->dialect();
    const QString tabell = t.sqlNameOf(t.tableName);
    Setninger s;
    QStringList sets, checks, cols, marks;
    for (int k = 0; k < kAntallKolonner; ++k) {
        const QString col = d.quoteIdentifier(kolonneNavn(k));
        if (skrivbar(k)) {
            s.skrevne.push_back(k);
            sets << col + QStringLiteral(" = ?");
        }
        checks << d.nullSafeEqual(col, QStringLiteral("?"));
        cols << col;
        marks << QStringLiteral("?");
    }
    for (const auto& [navn, verdi] : ny.ovrige) {
        cols << d.quoteIdentifier(navn);
        marks << QStringLiteral("?");
    }
    // Every column the plan read must still hold what it read.
    s.endre = QStringLiteral("UPDATE ") + tabell + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
              + QStringLiteral(" WHERE ") + d.rowKeyColumn() + QStringLiteral(" = ? AND ") + checks.join(QStringLiteral(" AND "))
              + QStringLiteral(" RETURNING ") + d.rowKeyColumn();
    s.finnes = QStringLiteral("SELECT 1 FROM ") + tabell + QStringLiteral(" WHERE ") + d.quoteIdentifier(kolonneNavn(KVarenr))
               + QStringLiteral(" = ? LIMIT 1");
    s.settInn = QStringLiteral("INSERT INTO ") + tabell + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    return s;
}

QString varenr(const Endring& e)
{
    return e.etter[KVarenr].toText();
}

} // namespace

Utfall utfoerPlan(Table& t, const Plan& plan, const NyVare& ny, const std::function<bool(int, int)>& fremdrift,
                  Resultat* resultat, QString* feil)
{
    *resultat = {};
    SqlConnection* c = t.connection();
    if (!c || !t.engine().backend()) {
        *feil = QStringLiteral("Vareregisteret er ikke åpent");
        return Utfall::Feilet;
    }
    const Setninger s = lagSetninger(t, ny);
    const int total = int(plan.endrede.size() + plan.nye.size());
    Transaction tx({&t});
    if (!tx.active()) {
        *feil = tx.error();
        return Utfall::Feilet;
    }
    tx.enlist(t);
    auto mislykket = [&](const QString& tekst) {
        tx.rollback();
        *feil = tekst;
        return Utfall::Feilet;
    };
    int gjort = 0;
    auto videre = [&] {
        ++gjort;
        return gjort % 500 != 0 || fremdrift(gjort, total);
    };
    std::vector<Value> params;
    for (const Endring& e : plan.endrede) {
        params.clear();
        for (int k : s.skrevne)
            params.push_back(e.etter[size_t(k)]);
        params.push_back(Value::integer(e.rad));
        params.insert(params.end(), e.foer.begin(), e.foer.end());
        bool truffet = false;
        QString err;
        if (!c->query(s.endre, params, [&](const RowReader&) { truffet = true; return false; }, &err))
            return mislykket(QStringLiteral("Kan ikke oppdatere varen ") + varenr(e) + QStringLiteral(": ") + err);
        if (!truffet)
            return mislykket(QStringLiteral("Varen ") + varenr(e)
                             + QStringLiteral(" er endret eller slettet siden forhåndsvisningen. Ingenting er lagret;"
                                              " se forhåndsvisningen på nytt."));
        if (!videre()) {
            tx.rollback();
            return Utfall::Avbrutt;
        }
    }
    for (const Endring& e : plan.nye) {
        QString err;
        bool finnes = false;
        if (!c->query(s.finnes, {e.etter[KVarenr]}, [&](const RowReader&) { finnes = true; return false; }, &err))
            return mislykket(QStringLiteral("Kan ikke lese vareregisteret: ") + err);
        if (finnes)
            return mislykket(QStringLiteral("Varen ") + varenr(e)
                             + QStringLiteral(" er lagt til av en annen siden forhåndsvisningen. Ingenting er lagret;"
                                              " se forhåndsvisningen på nytt."));
        params.assign(e.etter.begin(), e.etter.end());
        for (const auto& [navn, verdi] : ny.ovrige)
            params.push_back(verdi);
        if (!c->exec(s.settInn, params, &err))
            return mislykket(QStringLiteral("Kan ikke legge til varen ") + varenr(e) + QStringLiteral(": ") + err);
        if (!videre()) {
            tx.rollback();
            return Utfall::Avbrutt;
        }
    }
    if (!fremdrift(total, total)) {
        tx.rollback();
        return Utfall::Avbrutt;
    }
    if (!tx.commit()) {
        *feil = QStringLiteral("Kan ikke lagre importen: ") + tx.error();
        return Utfall::Feilet;
    }
    resultat->lagtTil = int(plan.nye.size());
    resultat->endret = int(plan.endrede.size());
    resultat->uendret = int(plan.uendrede.size());
    resultat->avvist = int(plan.avviste.size());
    // The window shows the prices as they now stand.
    t.refresh();
    return Utfall::Lagret;
}

} // namespace prisfil
