/*
 * Stores a price plan in the register inside one transaction, in batches. Setninger builds the SQL
 * texts once from the table definition and supplies the values in the order the texts expect, so
 * each text method and its value method must be changed together. Where the dialect offers list
 * rows, a batch sends one list per column; otherwise each value has its own placeholder.
 * utfoerPlan first updates the changed items, checking each batch's answer, then inserts the new
 * ones after looking for their numbers in the register. A failure or a cancel rolls back
 * everything done so far.
 */
#include "items/import/PrisImport.h"

#include "data/engine/Backend.h"
#include "data/engine/Engine.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/engine/Transaction.h"
#include "data/tabell/Tableuni.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace prisfil {
namespace {

// Read from the values after the change; for an existing item lagPlan does not put the file's
// number there, so the message names the item by the number the plan read.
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

// "column1, column2, ...": the names of n columns of a list of rows.
QString kolonnenavn(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("column") + QString::number(i);
    return l.join(QStringLiteral(", "));
}

} // namespace

// Needs an open backend and a table definition that has every column of kolonneNavn, since both
// are dereferenced unchecked; utfoerPlan tests for backend and definition before it builds one. d_
// is a reference to the backend's dialect, so the object must not outlive that backend.
Setninger::Setninger(Table& t, const NyVare& ny) : d_(t.engine().backend()->dialect())
{
    // An empty answer to a trial row of one integer means the dialect has no list rows; this one
    // flag then decides the statement forms, the order of values and the batch sizes.
    lister_ = !d_.listRows({QStringLiteral("INTEGER")}).isEmpty();
    tabell_ = t.sqlNameOf(t.tableName);
    rowKey_ = d_.rowKeyColumn();
    // The row key's type as the table declares it: the word after its name.
    rowKeyType_ = d_.rowKeyDefinition().section(QLatin1Char(' '), 1, 1);
    const TableDef& def = *t.def();
    QStringList sets;
    for (int k = 0; k < kAntallKolonner; ++k) {
        const QString col = d_.quoteIdentifier(kolonneNavn(k));
        typer_ << d_.columnType(*def.field(kolonneNavn(k)));
        kolonner_ << col;
        if (skrivbar(k))
            skrevne_.push_back(k);
    }
    // The values of one item in a list: column1 its row key, then the
    // written columns, then every column as read.
    for (size_t j = 0; j < skrevne_.size(); ++j)
        sets << kolonner_[skrevne_[j]] + QStringLiteral(" = v.column") + QString::number(j + 2);
    // With three written columns, the key is v.column1, the new values are v.column2 to v.column4,
    // and the values as read start at v.column5, which is k + 2 + 3 for k = 0. The types in endre
    // and the lists in endreVerdier follow the same numbering.
    sets_ = sets.join(QStringLiteral(", "));
    QStringList enkel;
    for (int k : skrevne_)
        enkel << kolonner_[k] + QStringLiteral(" = ?");
    enkelSets_ = enkel.join(QStringLiteral(", "));
    // Null-safe, because a plain = is never true against null: an item with one empty column would
    // then match no row and be reported as changed by someone else.
    for (int k = 0; k < kAntallKolonner; ++k)
        sjekker1_.push_back(d_.nullSafeEqual(kolonner_[k], QStringLiteral("?")));
    for (int k = 0; k < kAntallKolonner; ++k)
        sjekker_.push_back(d_.nullSafeEqual(tabell_ + QLatin1Char('.') + kolonner_[k],
                                            QStringLiteral("v.column") + QString::number(k + 2 + int(skrevne_.size()))));
    // The shown columns come first and the other new-record fields after them; settInnVerdier
    // supplies its values in this order.
    settInnKolonner_ = kolonner_;
    settInnTyper_ = typer_;
    for (const auto& [navn, verdi] : ny.ovrige) {
        settInnKolonner_ << d_.quoteIdentifier(navn);
        settInnTyper_ << d_.columnType(*def.field(navn));
        ovrige_.push_back(verdi);
    }
}

// Placeholders are bound in the order they stand in the text: new values, key and old values for a
// single item; for lists, the key list, new values, old values, the two ends of the key range and
// the key list once more.
QString Setninger::endre(int n) const
{
    if (!lister_) {
        Q_ASSERT(n == 1);
        QStringList where{rowKey_ + QStringLiteral(" = ?")};
        for (int k = 0; k < kAntallKolonner; ++k)
            where << sjekker1_[size_t(k)];
        return QStringLiteral("UPDATE ") + tabell_ + QStringLiteral(" SET ") + enkelSets_ + QStringLiteral(" WHERE ")
               + where.join(QStringLiteral(" AND ")) + QStringLiteral(" RETURNING ") + rowKey_;
    }
    QStringList typer{rowKeyType_};
    for (int k : skrevne_)
        typer << typer_[k];
    // All columns are listed again after the written ones, so a written column travels twice: once
    // with its new value and once with the value the row must still hold.
    typer << typer_;
    const QString key = tabell_ + QLatin1Char('.') + rowKey_;
    QStringList where{key + QStringLiteral(" = v.column1")};
    where.append(QStringList(sjekker_.begin(), sjekker_.end()));
    where << key + QStringLiteral(" BETWEEN ? AND ?");
    // The answer is the keys it did not change: none, when all went well,
    // instead of thousands to look through.
    return QStringLiteral("WITH endret AS (UPDATE ") + tabell_ + QStringLiteral(" SET ") + sets_ + QStringLiteral(" FROM ")
           + d_.listRows(typer) + QStringLiteral(" AS v(") + kolonnenavn(int(typer.size())) + QStringLiteral(") WHERE ")
           + where.join(QStringLiteral(" AND ")) + QStringLiteral(" RETURNING ") + key
           + QStringLiteral(") SELECT n.column1 FROM ") + d_.listRows({rowKeyType_})
           + QStringLiteral(" AS n(column1) WHERE NOT EXISTS (SELECT 1 FROM endret WHERE endret.") + rowKey_
           + QStringLiteral(" = n.column1)");
}

// The two forms of endre answer in opposite ways: the single update returns the key it changed, so
// an empty answer is the failure, while the list form returns the keys left unchanged, so an empty
// answer is success. The span must not be empty.
const Endring* Setninger::ikkeEndret(std::span<const Endring* const> e, const std::vector<qint64>& svar) const
{
    if (!lister_) // alone: the key came back once it was changed
        return svar.empty() ? e.front() : nullptr;
    if (svar.empty())
        return nullptr;
    for (const Endring* x : e)
        if (x->rad == svar.front())
            return x;
    return e.front(); // the server names only keys it was given
}

template <typename Items, typename Av>
void Setninger::kolonne(const Items& items, const Av& av, std::vector<Value>& ut) const
{
    ut.push_back(d_.listParameter(items.size(), [&](size_t i) { return av(items[i]); }));
}

// The pointers refer into endrede, which must stay alive and unmoved while they are used. Sorting
// makes the first and last of each batch its lowest and highest key, which endreVerdier binds as
// the range. With keys 7, 3, 9 unsorted the range would be 7 to 9, and item 3 would be reported as
// changed.
std::vector<const Endring*> Setninger::iNoekkelorden(const std::vector<Endring>& endrede)
{
    std::vector<const Endring*> ut;
    ut.reserve(endrede.size());
    for (const Endring& e : endrede)
        ut.push_back(&e);
    std::sort(ut.begin(), ut.end(), [](const Endring* a, const Endring* b) { return a->rad < b->rad; });
    return ut;
}

void Setninger::endreVerdier(std::span<const Endring* const> e, std::vector<Value>& ut) const
{
    if (!lister_) {
        // The written columns, then the row key and the columns as read.
        for (const Endring* x : e) {
            for (int k : skrevne_)
                ut.push_back(x->etter[size_t(k)]);
            ut.push_back(Value::integer(x->rad));
            ut.insert(ut.end(), x->foer.begin(), x->foer.end());
        }
        return;
    }
    // The values are appended, so the key list sits at the size ut had on entry, not necessarily
    // at 0; it is fetched from there for its second use.
    const size_t noekler = ut.size();
    kolonne(e, [](const Endring* x) { return Value::integer(x->rad); }, ut);
    for (int k : skrevne_)
        kolonne(e, [k](const Endring* x) { return x->etter[size_t(k)]; }, ut);
    for (int k = 0; k < kAntallKolonner; ++k)
        kolonne(e, [k](const Endring* x) { return x->foer[size_t(k)]; }, ut);
    // The stretch of the table the list covers, so that the server reads no
    // more of it; then the keys again, to answer with those not changed.
    ut.push_back(Value::integer(e.front()->rad));
    ut.push_back(Value::integer(e.back()->rad));
    const Value igjen = ut[noekler];
    ut.push_back(igjen);
}

// In list form the text does not depend on n; otherwise n = 3 gives IN (?, ?, ?), and
// finnesVerdier must be given exactly three items.
QString Setninger::finnes(int n) const
{
    const QString liste = lister_ ? QStringLiteral("SELECT column1 FROM ") + d_.listRows({typer_[KVarenr]})
                                        + QStringLiteral(" AS v(column1)")
                                  : rader(QStringLiteral("?"), n);
    return QStringLiteral("SELECT ") + kolonner_[KVarenr] + QStringLiteral(" FROM ") + tabell_ + QStringLiteral(" WHERE ")
           + kolonner_[KVarenr] + QStringLiteral(" IN (") + liste + QLatin1Char(')');
}

void Setninger::finnesVerdier(std::span<const Endring> nye, std::vector<Value>& ut) const
{
    if (lister_)
        return kolonne(nye, [](const Endring& x) { return x.etter[KVarenr]; }, ut);
    for (const Endring& x : nye)
        ut.push_back(x.etter[KVarenr]);
}

// SELECT * matches the columns by position alone, so the types, the column names and the lists
// from settInnVerdier must keep the same order.
QString Setninger::settInn(int n) const
{
    const QString kolonner = settInnKolonner_.join(QStringLiteral(", "));
    if (lister_)
        return QStringLiteral("INSERT INTO ") + tabell_ + QStringLiteral(" (") + kolonner + QStringLiteral(") SELECT * FROM ")
               + d_.listRows(settInnTyper_) + QStringLiteral(" AS v(") + kolonnenavn(int(settInnTyper_.size()))
               + QLatin1Char(')');
    return QStringLiteral("INSERT INTO ") + tabell_ + QStringLiteral(" (") + kolonner + QStringLiteral(") VALUES ")
           + rader(QLatin1Char('(') + rader(QStringLiteral("?"), int(settInnKolonner_.size())) + QLatin1Char(')'), n);
}

void Setninger::settInnVerdier(std::span<const Endring> nye, std::vector<Value>& ut) const
{
    if (lister_) {
        for (int k = 0; k < kAntallKolonner; ++k)
            kolonne(nye, [k](const Endring& x) { return x.etter[size_t(k)]; }, ut);
        // A new-record field has the same value for every item, but its list must be as long as
        // the others, so the value is repeated once per item.
        for (const Value& v : ovrige_)
            ut.push_back(d_.listParameter(nye.size(), [&v](size_t) { return v; }));
        return;
    }
    // Here the values go item by item, as the rows of VALUES read, not column by column as in the
    // lists.
    for (const Endring& x : nye) {
        ut.insert(ut.end(), x.etter.begin(), x.etter.end());
        ut.insert(ut.end(), ovrige_.begin(), ovrige_.end());
    }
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
    // Keeps each text by its batch size: 12000 changes in lists run as 5000, 5000 and 2000, and
    // build two texts. The reference returned points into the hash and is used at once, before
    // another insert could move it.
    auto setning = [](QHash<int, QString>& kjent, int n, const std::function<QString(int)>& lag) -> const QString& {
        auto it = kjent.find(n);
        if (it == kjent.end())
            it = kjent.insert(n, lag(n));
        return *it;
    };
    // Unchanged and rejected lines are not counted, as nothing is written for them.
    const int total = int(plan.endrede.size() + plan.nye.size());
    Transaction tx({&t});
    if (!tx.active()) {
        *feil = tx.error();
        return Utfall::Feilet;
    }
    tx.enlist(t);
    // Rolls back before reporting, so batches already sent disappear too. A cancel leaves by its
    // own path and does not set feil.
    auto mislykket = [&](const QString& tekst) {
        tx.rollback();
        *feil = tekst;
        return Utfall::Feilet;
    };
    int gjort = 0, meldt = 0;
    // Asked every so many items, not after each one: a window that shows
    // progress repaints each time it is told.
    auto videre = [&] {
        // With single updates and a total of 450, progress is asked at 200, 400 and 450; the last
        // call comes before the commit, so answering false even there cancels everything. A full
        // list of 5000 passes the limit each time.
        if (gjort - meldt < Setninger::kBunt && gjort < total)
            return true;
        meldt = gjort;
        return fremdrift(gjort, total);
    };
    std::vector<Value> params;
    QString err;
    const std::vector<const Endring*> endrede = Setninger::iNoekkelorden(plan.endrede);
    for (size_t fra = 0; fra < endrede.size(); fra += size_t(s.endreBunt())) {
        const std::span<const Endring* const> del(endrede.data() + fra,
                                                  std::min(endrede.size() - fra, size_t(s.endreBunt())));
        params.clear();
        s.endreVerdier(del, params);
        std::vector<qint64> svar;
        if (!c->query(setning(endreSql, int(del.size()), [&](int n) { return s.endre(n); }), params,
                      [&](const RowReader& r) { svar.push_back(r.integer(0)); return true; }, &err))
            return mislykket(QStringLiteral("Kan ikke oppdatere varene: ") + err);
        // One item that no longer holds what the plan read stops the whole import, including
        // batches that went through.
        if (const Endring* e = s.ikkeEndret(del, svar))
            return mislykket(endret(*e));
        gjort += int(del.size());
        if (!videre()) {
            tx.rollback();
            return Utfall::Avbrutt;
        }
    }
    const std::span<const Endring> nye(plan.nye);
    for (size_t fra = 0; fra < nye.size(); fra += size_t(s.nyeBunt())) {
        const std::span<const Endring> del = nye.subspan(fra, std::min(nye.size() - fra, size_t(s.nyeBunt())));
        params.clear();
        s.finnesVerdier(del, params);
        QString finnes;
        // One number found is enough to refuse the import, so the reader asks for no further rows.
        // The lookup runs before the insert so that the message can name the item.
        if (!c->query(setning(finnesSql, int(del.size()), [&](int n) { return s.finnes(n); }), params,
                      [&](const RowReader& r) { finnes = r.text(0); return false; }, &err))
            return mislykket(QStringLiteral("Kan ikke lese vareregisteret: ") + err);
        if (!finnes.isEmpty())
            return mislykket(QStringLiteral("Varen ") + finnes
                             + QStringLiteral(" er lagt til av en annen siden forhåndsvisningen. Ingenting er lagret;"
                                              " se forhåndsvisningen på nytt."));
        params.clear();
        s.settInnVerdier(del, params);
        if (!c->exec(setning(settInnSql, int(del.size()), [&](int n) { return s.settInn(n); }), params, &err))
            return mislykket(QStringLiteral("Kan ikke legge til nye varer: ") + err);
        gjort += int(del.size());
        if (!videre()) {
            tx.rollback();
            return Utfall::Avbrutt;
        }
    }
    if (!tx.commit()) {
        *feil = QStringLiteral("Kan ikke lagre importen: ") + tx.error();
        return Utfall::Feilet;
    }
    // The plan's sizes serve as the result because every batch has been confirmed by now; before a
    // successful commit the counts stay at zero.
    resultat->lagtTil = int(plan.nye.size());
    resultat->endret = int(plan.endrede.size());
    resultat->uendret = int(plan.uendrede.size());
    resultat->avvist = int(plan.avviste.size());
    // The window shows the prices as they now stand.
    resultat->vist = RereadTable(t);
    // The outcome is Lagret even when the reread fails, since the prices are already committed;
    // vist alone tells the caller that the window may show old ones.
    return Utfall::Lagret;
}

} // namespace prisfil
