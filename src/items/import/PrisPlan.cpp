#include "items/import/PrisPlan.h"

#include "app/core/cp1252.h"
#include "data/engine/FieldFormat.h"
#include "data/engine/TableDef.h"
#include "items/import/PrisBeregning.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace prisfil {
namespace {

// These fields go through lesTall and the mapping's number form; the others reach the fitting as
// text.
bool erTall(Felt f)
{
    return f == Felt::LeverInnpris || f == Felt::Innpris || f == Felt::Rabatt || f == Felt::Variabel || f == Felt::Levernr;
}

// Quotes a value for a refusal message, cut to 40 characters and an ellipsis so that one long
// field does not swamp the reason.
QString sitat(const QString& s)
{
    return QStringLiteral("«") + (s.size() > 40 ? s.left(40) + QStringLiteral("…") : s) + QStringLiteral("»");
}

// The register's fields of the columns, looked up once: by name, a lookup
// costs more than the fitting itself.
struct Felter {
    // Null where the table has no such field: lesVerdier then refuses a value given for it, and
    // etter skips the fitting.
    std::array<const FieldDef*, kAntallKolonner> av{};
    explicit Felter(const TableDef& def)
    {
        for (int k = 0; k < kAntallKolonner; ++k)
            av[size_t(k)] = def.field(kolonneNavn(k));
    }
};

// QString::simplified copies even a text that is simple already, as nearly
// every field of a price file is.
QString forenklet(const QString& s)
{
    const auto rom = [](QChar c) { return c.isSpace(); };
    bool enkel = s.isEmpty() || (!rom(s.front()) && !rom(s.back()));
    for (qsizetype i = 0; enkel && i < s.size(); ++i)
        if (rom(s[i]) && (s[i] != QLatin1Char(' ') || rom(s[i + 1])))
            enkel = false;
    return enkel ? s : s.simplified();
}

// The file's values of one line, fitted to their fields; an empty field is
// not given. False with grunn when a value does not read or fit. A text
// that the register cannot hold refuses its line, but the item text only
// where it is written: its reason is left in tekstGrunn. The item text is
// cut to its field, as the preview shows it; the other texts are not shown
// there, and a number cut to fit would be another item's number.
bool lesVerdier(const Post& p, const Prisoppsett& o, const Felter& felter, std::array<Value, kAntallFelt>& verdi,
                QString& grunn, QString& tekstGrunn)
{
    for (int i = 0; i < kAntallFelt; ++i) {
        const Felt f = Felt(i);
        const int k = o[f];
        if (k < 0)
            continue;
        // A text broken over lines in the file is one line in the register.
        const bool noekkel = f == Felt::Varenr || f == Felt::LeverVarenr;
        const QString tekst = noekkel ? p.felt[k].trimmed() : forenklet(p.felt[k]);
        if (tekst.isEmpty())
            continue;
        const FieldDef* fd = felter.av[size_t(i)];
        Value v = Value::text(tekst);
        if (erTall(f)) {
            const auto tall = lesTall(tekst, o.tallform);
            if (!tall) {
                grunn = sitat(tekst) + QStringLiteral(" i kolonne ") + QString::number(k + 1) + QStringLiteral(" (")
                        + feltNavn(f) + QStringLiteral(") er ikke et tall");
                return false;
            }
            v = Value::real(*tall);
        } else if (fd) {
            const QString tegn = cp1252::firstMissing(tekst);
            const bool forLang = tekst.size() > fd->stringSize();
            const auto hvorfor = [&] {
                return feltNavn(f) + QStringLiteral(" ") + sitat(tekst)
                       + (!tegn.isEmpty() ? QStringLiteral(" har tegnet «") + tegn
                                                + QStringLiteral("», som registeret ikke kan lagre")
                                          : QStringLiteral(" er lengre enn ") + QString::number(fd->stringSize())
                                                + QStringLiteral(" tegn"));
            };
            if (f == Felt::Tekst) {
                if (!tegn.isEmpty()) {
                    tekstGrunn = hvorfor();
                    continue;
                }
                if (forLang)
                    v = Value::text(tekst.left(fd->stringSize()));
            } else if (!tegn.isEmpty() || forLang) {
                grunn = hvorfor();
                return false;
            }
        }
        const std::optional<Value> passet = fd ? fieldformat::coerce(*fd, v) : std::nullopt;
        if (!passet) {
            grunn = sitat(tekst) + QStringLiteral(" passer ikke i feltet ") + feltNavn(f);
            return false;
        }
        verdi[size_t(i)] = *passet;
    }
    return true;
}

// Only writable columns count: a difference in a column that is not written does not make an item
// changed.
bool likeSkrevne(const Verdier& a, const Verdier& b)
{
    for (int k = 0; k < kAntallKolonner; ++k)
        if (skrivbar(k) && a[size_t(k)] != b[size_t(k)])
            return false;
    return true;
}

// The item after the line: the file's values over the item's, then the prices.
Verdier etter(const Verdier& foer, const std::array<Value, kAntallFelt>& verdi, const Valg& valg, bool nyVare,
              int prisfelt, const Felter& felter)
{
    // Starting from the old values keeps every column the file does not give.
    Verdier v = foer;
    for (int i = 0; i < kAntallFelt; ++i) {
        // An existing item keeps its own number even when it was found by LeverVarenr and the file
        // gives another. Its text is replaced only when that is chosen; a new item takes both from
        // the file.
        if (verdi[size_t(i)].isNull() || (i == KVarenr && !nyVare) || (i == KTekst && !nyVare && !valg.oppdaterTekst))
            continue;
        v[size_t(i)] = verdi[size_t(i)];
    }
    // Must follow the copying above, as the calculation starts from the file's price in prisfelt.
    beregnPriser(v, prisfelt, valg.beregnPriser);
    // Fitted as the editor's fields fit what is written to them; what the
    // register gave fits already.
    for (int k = 0; k < kAntallKolonner; ++k)
        if (const FieldDef* fd = felter.av[size_t(k)]; fd && !v[size_t(k)].isNull() && v[size_t(k)] != foer[size_t(k)])
            if (const auto passet = fieldformat::coerce(*fd, v[size_t(k)]))
                v[size_t(k)] = *passet;
    return v;
}

// The size of a change whatever its direction; a change without a percentage counts as infinite.
// NaN itself would break the ordering the sort needs.
double sorteringsNoekkel(const Endring& e)
{
    const double p = e.prosent();
    return std::isnan(p) ? std::numeric_limits<double>::infinity() : std::abs(p);
}

} // namespace

double Endring::prosent() const
{
    const double gammel = gammelPris();
    // Both cases would leave nothing to divide by.
    if (foer[size_t(prisfelt)].isNull() || gammel == 0)
        return std::numeric_limits<double>::quiet_NaN();
    // Divided by the size of the old price, so the sign tells the direction even for a negative
    // price: 80 to 100 gives 25, and -50 to -40 gives 20.
    return (nyPris() - gammel) / std::abs(gammel) * 100;
}

Plan lagPlan(std::span<const Post> poster, const Prisoppsett& o, const Valg& valg, const std::vector<Vare>& varer,
             const NyVare& ny, const TableDef& def)
{
    Plan plan;
    const Felter felter(def);
    const int noekkel = int(o.noekkel);
    const int prisfelt = int(o.prisfelt());
    const int trengs = o.feltTrengs();
    // The items of each key: the first in the hash, the others chained in
    // their order (a supplier's number may stand on several items).
    QHash<QString, size_t> iRegisteret;
    iRegisteret.reserve(qsizetype(varer.size()));
    std::vector<size_t> neste(varer.size(), varer.size());
    std::vector<size_t> sisteAv(varer.size());
    for (size_t i = 0; i < varer.size(); ++i)
        if (const QString k = varer[i].v[size_t(noekkel)].toText(); !k.isEmpty()) {
            const auto at = iRegisteret.constFind(k);
            if (at == iRegisteret.constEnd()) {
                iRegisteret.insert(k, i);
                sisteAv[i] = i;
            } else {
                neste[sisteAv[*at]] = i;
                sisteAv[*at] = i;
            }
        }
    QHash<QString, int> sett; // key -> the line that gave it
    sett.reserve(qsizetype(poster.size()));
    for (const Post& p : poster) {
        auto avvis = [&](const QString& grunn) { plan.avviste.push_back({p.linje, grunn}); };
        if (!p.grunn.isEmpty()) {
            avvis(p.grunn);
            continue;
        }
        if (p.felt.size() < trengs) {
            avvis(QStringLiteral("linjen har ") + QString::number(p.felt.size()) + QStringLiteral(" felt, oppsettet bruker ")
                  + QString::number(trengs));
            continue;
        }
        std::array<Value, kAntallFelt> verdi;
        QString grunn, tekstGrunn;
        if (!lesVerdier(p, o, felter, verdi, grunn, tekstGrunn)) {
            avvis(grunn);
            continue;
        }
        const QString key = verdi[size_t(noekkel)].toText();
        if (key.isEmpty()) {
            avvis(feltNavn(o.noekkel) + QStringLiteral(" mangler"));
            continue;
        }
        if (verdi[size_t(prisfelt)].isNull()) {
            avvis(QStringLiteral("innprisen mangler"));
            continue;
        }
        const auto forrige = sett.constFind(key);
        if (forrige != sett.constEnd()) {
            avvis(feltNavn(o.noekkel) + QStringLiteral(" ") + sitat(key) + QStringLiteral(" står også på linje ")
                  + QString::number(*forrige) + QStringLiteral(", som gjelder"));
            continue;
        }
        sett.insert(key, p.linje);
        const auto treff = iRegisteret.constFind(key);
        if (treff == iRegisteret.constEnd()) {
            if (!valg.leggTilNye) {
                ++plan.nyeIkkeLagtTil;
                continue;
            }
            if (verdi[KVarenr].isNull()) {
                avvis(QStringLiteral("ny vare uten varenr (filen gir bare LeverVarenr)"));
                continue;
            }
            if (!tekstGrunn.isEmpty()) {
                avvis(tekstGrunn);
                continue;
            }
            Endring e{p.linje, 0, ny.v, {}, prisfelt};
            e.etter = etter(ny.v, verdi, valg, true, prisfelt, felter);
            plan.nye.push_back(std::move(e));
            continue;
        }
        if (valg.oppdaterTekst && !tekstGrunn.isEmpty()) {
            avvis(tekstGrunn);
            continue;
        }
        for (size_t i = *treff; i < varer.size(); i = neste[i]) {
            const Vare* v = &varer[i];
            Endring e{p.linje, v->rad, v->v, {}, prisfelt};
            e.etter = etter(v->v, verdi, valg, false, prisfelt, felter);
            (likeSkrevne(e.foer, e.etter) ? plan.uendrede : plan.endrede).push_back(std::move(e));
        }
    }
    // Each key worked out once, not at every comparison.
    std::vector<std::pair<double, size_t>> orden;
    orden.reserve(plan.endrede.size());
    for (size_t i = 0; i < plan.endrede.size(); ++i)
        orden.emplace_back(-sorteringsNoekkel(plan.endrede[i]), i);
    std::stable_sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Endring> sortert;
    sortert.reserve(orden.size());
    for (const auto& [noekkel, i] : orden)
        sortert.push_back(std::move(plan.endrede[i]));
    plan.endrede = std::move(sortert);
    return plan;
}

} // namespace prisfil
