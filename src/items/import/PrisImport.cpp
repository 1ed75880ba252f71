#include "items/import/PrisImport.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/engine/Transaction.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace prisfil {
namespace {

QString varenr(const Endring& e)
{
    return e.etter[KVarenr].toText();
}

// "(?, ?, ?), (?, ?, ?)": n rows of the given row.
QString rader(const QString& rad, int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << rad;
    return l.join(QStringLiteral(", "));
}

QString endret(const Endring& e)
{
    return QStringLiteral("Varen ") + varenr(e)
           + QStringLiteral(" er endret eller slettet siden forhåndsvisningen. Ingenting er lagret; se forhåndsvisningen på nytt.");
}

} // namespace

Setninger::Setninger(Table& t, const NyVare& ny)
{
    const StoreDialect& d = t.engine().backend()->dialect();
    tabell_ = t.sqlNameOf(t.tableName);
    rowKey_ = d.rowKeyColumn();
    // The row key's type as the table declares it: the word after its name.
    rowKeyType_ = d.rowKeyDefinition().section(QLatin1Char(' '), 1, 1);
    const TableDef& def = *t.def();
    QStringList sets;
    for (int k = 0; k < kAntallKolonner; ++k) {
        const QString col = d.quoteIdentifier(kolonneNavn(k));
        typer_ << d.columnType(*def.field(kolonneNavn(k)));
        kolonner_ << col;
        if (skrivbar(k))
            skrevne_.push_back(k);
    }
    // The values of one item in the VALUES list: column1 its row key, then
    // the written columns, then every column as read.
    for (size_t j = 0; j < skrevne_.size(); ++j)
        sets << kolonner_[skrevne_[j]] + QStringLiteral(" = v.column") + QString::number(j + 2);
    sets_ = sets.join(QStringLiteral(", "));
    QStringList enkel;
    for (int k : skrevne_)
        enkel << kolonner_[k] + QStringLiteral(" = ?");
    enkelSets_ = enkel.join(QStringLiteral(", "));
    endreBunt_ = t.engine().protocol == Engine::tcpIp() ? kBunt : 1;
    for (int k = 0; k < kAntallKolonner; ++k)
        sjekker1_.push_back(d.nullSafeEqual(kolonner_[k], QStringLiteral("?")));
    for (int k = 0; k < kAntallKolonner; ++k)
        sjekker_.push_back(d.nullSafeEqual(tabell_ + QLatin1Char('.') + kolonner_[k],
                                           QStringLiteral("v.column") + QString::number(k + 2 + int(skrevne_.size()))));
    settInnKolonner_ = kolonner_;
    for (const auto& [navn, verdi] : ny.ovrige)
        settInnKolonner_ << d.quoteIdentifier(navn);
}

QString Setninger::endre(int n) const
{
    if (n == 1) {
        QStringList where{rowKey_ + QStringLiteral(" = ?")};
        for (int k = 0; k < kAntallKolonner; ++k)
            where << sjekker1_[size_t(k)];
        return QStringLiteral("UPDATE ") + tabell_ + QStringLiteral(" SET ") + enkelSets_ + QStringLiteral(" WHERE ")
               + where.join(QStringLiteral(" AND ")) + QStringLiteral(" RETURNING ") + rowKey_;
    }
    // The first row typed: the server types a VALUES column by its values,
    // and the rows after it take the type of the first.
    QStringList rad{QStringLiteral("CAST(? AS ") + rowKeyType_ + QLatin1Char(')')};
    for (int k : skrevne_)
        rad << QStringLiteral("CAST(? AS ") + typer_[k] + QLatin1Char(')');
    for (int k = 0; k < kAntallKolonner; ++k)
        rad << QStringLiteral("CAST(? AS ") + typer_[k] + QLatin1Char(')');
    QStringList where{tabell_ + QLatin1Char('.') + rowKey_ + QStringLiteral(" = v.column1")};
    where.append(QStringList(sjekker_.begin(), sjekker_.end()));
    const QString resten = QStringLiteral(", (") + rader(QStringLiteral("?"), int(rad.size())) + QLatin1Char(')');
    return QStringLiteral("UPDATE ") + tabell_ + QStringLiteral(" SET ") + sets_ + QStringLiteral(" FROM (VALUES (")
           + rad.join(QStringLiteral(", ")) + QLatin1Char(')') + resten.repeated(n - 1) + QStringLiteral(") AS v WHERE ")
           + where.join(QStringLiteral(" AND ")) + QStringLiteral(" RETURNING ") + tabell_ + QLatin1Char('.') + rowKey_;
}

void Setninger::endreVerdier(const Endring& e, int n, std::vector<Value>& ut) const
{
    // Alone: the written columns, then the row key and the columns as read;
    // in a list: the row key first.
    if (n > 1)
        ut.push_back(Value::integer(e.rad));
    for (int k : skrevne_)
        ut.push_back(e.etter[size_t(k)]);
    if (n == 1)
        ut.push_back(Value::integer(e.rad));
    ut.insert(ut.end(), e.foer.begin(), e.foer.end());
}

QString Setninger::finnes(int n) const
{
    return QStringLiteral("SELECT ") + kolonner_[KVarenr] + QStringLiteral(" FROM ") + tabell_ + QStringLiteral(" WHERE ")
           + kolonner_[KVarenr] + QStringLiteral(" IN (") + rader(QStringLiteral("?"), n) + QLatin1Char(')');
}

QString Setninger::settInn(int n) const
{
    return QStringLiteral("INSERT INTO ") + tabell_ + QStringLiteral(" (") + settInnKolonner_.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES ")
           + rader(QLatin1Char('(') + rader(QStringLiteral("?"), int(settInnKolonner_.size())) + QLatin1Char(')'), n);
}

Utfall utfoerPlan(Table& t, const Plan& plan, const NyVare& ny, const std::function<bool(int, int)>& fremdrift,
                  Resultat* resultat, QString* feil)
{
    *resultat = {};
    SqlConnection* c = t.connection();
    if (!c || !t.engine().backend() || !t.def()) {
        *feil = QStringLiteral("Vareregisteret er ikke åpent");
        return Utfall::Feilet;
    }
    const Setninger s(t, ny);
    // Two sizes at most of each: the full lists and the last, shorter one.
    QHash<int, QString> endreSql, finnesSql, settInnSql;
    auto setning = [](QHash<int, QString>& kjent, int n, const std::function<QString(int)>& lag) -> const QString& {
        auto it = kjent.find(n);
        if (it == kjent.end())
            it = kjent.insert(n, lag(n));
        return *it;
    };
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
    int gjort = 0, meldt = 0;
    // Asked every so many items, not after each one: a window that shows
    // progress repaints each time it is told.
    auto videre = [&] {
        if (gjort - meldt < Setninger::kBunt && gjort < total)
            return true;
        meldt = gjort;
        return fremdrift(gjort, total);
    };
    std::vector<Value> params;
    QString err;
    for (size_t fra = 0; fra < plan.endrede.size(); fra += size_t(s.endreBunt())) {
        const size_t til = std::min(plan.endrede.size(), fra + size_t(s.endreBunt()));
        params.clear();
        for (size_t i = fra; i < til; ++i)
            s.endreVerdier(plan.endrede[i], int(til - fra), params);
        QSet<qint64> truffet;
        if (!c->query(setning(endreSql, int(til - fra), [&](int n) { return s.endre(n); }), params, [&](const RowReader& r) { truffet.insert(r.integer(0)); return true; },
                      &err))
            return mislykket(QStringLiteral("Kan ikke oppdatere varene: ") + err);
        for (size_t i = fra; i < til; ++i)
            if (!truffet.contains(plan.endrede[i].rad))
                return mislykket(endret(plan.endrede[i]));
        gjort += int(til - fra);
        if (!videre()) {
            tx.rollback();
            return Utfall::Avbrutt;
        }
    }
    for (size_t fra = 0; fra < plan.nye.size(); fra += Setninger::kBunt) {
        const size_t til = std::min(plan.nye.size(), fra + Setninger::kBunt);
        params.clear();
        for (size_t i = fra; i < til; ++i)
            params.push_back(plan.nye[i].etter[KVarenr]);
        QString finnes;
        if (!c->query(setning(finnesSql, int(til - fra), [&](int n) { return s.finnes(n); }), params, [&](const RowReader& r) { finnes = r.text(0); return false; }, &err))
            return mislykket(QStringLiteral("Kan ikke lese vareregisteret: ") + err);
        if (!finnes.isEmpty())
            return mislykket(QStringLiteral("Varen ") + finnes
                             + QStringLiteral(" er lagt til av en annen siden forhåndsvisningen. Ingenting er lagret;"
                                              " se forhåndsvisningen på nytt."));
        params.clear();
        for (size_t i = fra; i < til; ++i) {
            params.insert(params.end(), plan.nye[i].etter.begin(), plan.nye[i].etter.end());
            for (const auto& [navn, verdi] : ny.ovrige)
                params.push_back(verdi);
        }
        if (!c->exec(setning(settInnSql, int(til - fra), [&](int n) { return s.settInn(n); }), params, &err))
            return mislykket(QStringLiteral("Kan ikke legge til nye varer: ") + err);
        gjort += int(til - fra);
        if (!videre()) {
            tx.rollback();
            return Utfall::Avbrutt;
        }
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
