/*
 * Times the import of a price file in two cases, planning it and writing the plan, each beside
 * plain code doing comparable work. The register is first given values through SQL, and two files
 * with different prices for the known items are written to a temporary directory. forhaandsvis
 * turns one file into a Plan and a NyVare, which the write case hands to utfoerPlan on one side
 * and skrivPlain on the other. Both sides write to the same register, so forbered removes the new
 * items and plans from the other file before each timed write.
 */
#include "ImportBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "data/datafile.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "items/import/PrisImport.h"
#include "items/import/PrisfilTekst.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

using namespace bench;
using namespace prisfil;

namespace {

constexpr int kKjente = 90000, kNye = 10000;

// The file of one round: every known item's price moves with the round, so
// each round changes them all.
QByteArray lagPrisfil(int runde)
{
    QByteArray b = "Varenr;Tekst;Innpris\r\n";
    b.reserve(3 * 1024 * 1024);
    // The price is 10 + i % 90 + runde with a decimal comma: i = 95 gives 15,50 in round 0 and
    // 16,50 in round 1. Files of two different rounds therefore disagree on every known item.
    for (int i = 0; i < kKjente; ++i)
        b += benchdata::itemNumber(i).toUtf8() + ";Vare;" + QByteArray::number(10 + i % 90 + runde) + ",50\r\n";
    // Padded to six digits, as in IMP000042. RunImportCases deletes by the pattern IMP%, so the
    // prefix must be the same in both places.
    for (int i = 0; i < kNye; ++i)
        b += "IMP" + QByteArray::number(i).rightJustified(6, '0') + ";Ny vare " + QByteArray::number(i) + ";12,25\r\n";
    return b;
}

// Maps fields to zero-based columns in the order of the heading lagPrisfil writes; a column moved
// there has to move here too.
Prisoppsett oppsett()
{
    Prisoppsett o;
    o[Felt::Varenr] = 0;
    o[Felt::Tekst] = 1;
    o[Felt::Innpris] = 2;
    return o;
}

// The preview's work, from the file on disk to the plan.
bool forhaandsvis(Table& items, const QString& fil, Plan* plan, NyVare* ny)
{
    // plan and ny are assigned only after both the file and the register have been read, so a
    // false return leaves the caller's earlier values in them.
    QString feil;
    const std::optional<QByteArray> bytes = lesPrisfil(fil, qint64(200) * 1024 * 1024, &feil);
    if (!bytes) {
        std::fprintf(stderr, "import: %s\n", qPrintable(feil));
        return false;
    }
    const QString tekst = dekod(*bytes, finnTegnsett(*bytes));
    const std::vector<Post> poster = delOpp(tekst, finnSkilletegn(tekst));
    std::span<const Post> data(poster);
    if (harOverskrift(poster))
        data = data.subspan(1);
    std::vector<Vare> varer;
    if (!lesVarer(items, &varer, &feil)) {
        std::fprintf(stderr, "import: %s\n", qPrintable(feil));
        return false;
    }
    *ny = nyVare(items);
    *plan = lagPlan(data, oppsett(), Valg{}, varer, *ny, *items.def());
    return true;
}

// A value as the plain side binds it: the database's text, NULL as null.
QByteArray tekst(const Base& base, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return {};
    // The text for true is derived from the base's text for false: f goes with t, anything else
    // with 1.
    case Value::Kind::Boolean: return v.toBoolean() ? (base.falseText() == "f" ? "t" : "1") : base.falseText();
    case Value::Kind::Float: return QByteArray::number(v.toFloat(), 'g', 17);
    default: return v.toText().toUtf8();
    }
}

// The program's statement in the plain side's placeholders.
QByteArray plain(const Base& base, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 2);
    int n = 0;
    // Placeholders count from 1, so the first ? becomes base.placeholder(1) and the next
    // base.placeholder(2). A ? inside a quoted literal would be replaced and counted too, so the
    // statements must hold none there.
    for (const char c : utf8)
        if (c == '?')
            out += base.placeholder(++n);
        else
            out += c;
    return out;
}

// The plain statements of every size an import of the plan sends, made
// before the clock starts.
struct PlainSetninger {
    std::map<int, QByteArray> endre, finnes, settInn;
    PlainSetninger(const Base& base, const Setninger& s, const Plan& plan)
    {
        // A full batch and one remainder are the only sizes skrivPlain asks for: 90,000 changed
        // items in batches of 700, say, need statements for 700 and for 400. A remainder of 0
        // means the last batch is full, and no statement is made for it.
        for (const size_t n : {size_t(s.endreBunt()), plan.endrede.size() % size_t(s.endreBunt())})
            if (n > 0)
                endre[int(n)] = plain(base, s.endre(int(n)));
        for (const size_t n : {size_t(s.nyeBunt()), plan.nye.size() % size_t(s.nyeBunt())})
            if (n > 0) {
                finnes[int(n)] = plain(base, s.finnes(int(n)));
                settInn[int(n)] = plain(base, s.settInn(int(n)));
            }
    }
};

// The import's statements, sent as plain ones in one transaction, as many
// items to a statement as the import puts in one.
void skrivPlain(Base& base, const Setninger& s, const PlainSetninger& sql, const Plan& plan)
{
    base.run(base.beginText(), {});
    std::vector<QByteArray> p;
    std::vector<Value> verdier;
    // Empties verdier once its values are copied to p, so the next batch starts with no values
    // left over.
    const auto send = [&](const QByteArray& setning) {
        p.clear();
        for (const Value& v : verdier)
            p.push_back(tekst(base, v));
        verdier.clear();
        base.run(setning, p);
    };
    const std::vector<const Endring*> endrede = Setninger::iNoekkelorden(plan.endrede);
    const std::span<const Endring> nye(plan.nye);
    for (size_t fra = 0; fra < endrede.size(); fra += size_t(s.endreBunt())) {
        // The last batch is cut to what is left, which is the remainder size PlainSetninger
        // prepared. at() throws for any other size, so sql must come from this same plan and s.
        const std::span<const Endring* const> del(endrede.data() + fra, std::min(endrede.size() - fra, size_t(s.endreBunt())));
        s.endreVerdier(del, verdier);
        send(sql.endre.at(int(del.size())));
    }
    for (size_t fra = 0; fra < nye.size(); fra += size_t(s.nyeBunt())) {
        const std::span<const Endring> del = nye.subspan(fra, std::min(nye.size() - fra, size_t(s.nyeBunt())));
        s.finnesVerdier(del, verdier);
        send(sql.finnes.at(int(del.size())));
        s.settInnVerdier(del, verdier);
        send(sql.settInn.at(int(del.size())));
    }
    base.run("COMMIT", {});
}

// The plainest reader of the same file: decoded (UTF-8, else Windows-1252,
// whose letters this file shares with Latin-1), split into fields, each
// price parsed and each line's item found among the register's columns that
// the plan reads. The number of lines whose item is known.
int lesPlain(const Run& run, const QString& fil)
{
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoding happens when the result becomes a QString, so hasError() tells about the file
    // only after this line.
    QString tekst = utf8(bytes);
    if (utf8.hasError())
        tekst = QString::fromLatin1(bytes);
    QHash<QString, Base::Row> varer;
    // Rows are keyed by r[1], the Varenr column; a later row with the same number replaces the
    // earlier one.
    run.base.rows("SELECT \"_rowkey\", \"Varenr\", \"LeverVarenr\", \"Tekst\", \"LeverInnpris\", \"Innpris\", \"Rabatt\","
                  " \"Enhet\", \"LeverEnhet\", \"Variabel\", \"Gruppe\", \"Levernr\", \"Direktekost\", \"Paaslag\","
                  " \"PaaslagProsent\", \"IBestilling\", \"InklMva\", \"Fraktpris\", \"Kostpris\", \"Utpris\","
                  " \"LeverKostpris\", \"LeverUtpris\" FROM " + run.items(),
                  {}, [&](const Base::Row& r) { varer.insert(QString::fromUtf8(r[1]), r); });
    const QLocale norsk(QLocale::NorwegianBokmal);
    int kjente = 0;
    double sum = 0;
    bool overskrift = true;
    for (QStringView linje : QStringView(tekst).split(u'\n')) {
        if (linje.endsWith(u'\r'))
            linje.chop(1);
        // exchange stands first so that it runs for every line: it gives true once, for the
        // heading, and false from then on. The empty piece after the final line break is dropped
        // by isEmpty().
        if (std::exchange(overskrift, false) || linje.isEmpty())
            continue;
        const QList<QStringView> felt = linje.split(u';');
        if (felt.size() < 3)
            continue;
        bool ok = false;
        sum += norsk.toDouble(felt[2], &ok);
        kjente += varer.contains(felt[0].toString()) ? 1 : 0;
    }
    sink = sum;
    return kjente;
}

} // namespace

void RunImportCases(const Run& run, TDataFiler& module)
{
    if (!run.wants("import_preview") && !run.wants("import_apply"))
        return;
    Table& items = *module.table(QStringLiteral("VareRegister"));
    SqlConnection& c = *items.connection();
    const QString varer = items.sqlNameOf(items.tableName);
    QString err;
    // The register as a firm keeps it: every column the import reads has a value.
    if (!c.exec(QStringLiteral("UPDATE ") + varer
                    + QStringLiteral(" SET \"LeverVarenr\" = \"Varenr\", \"Innpris\" = \"Kostpris\", \"LeverInnpris\" = 0,"
                                     " \"Rabatt\" = 0, \"LeverEnhet\" = 'stk', \"Variabel\" = 0, \"Gruppe\" = 'A', \"Levernr\" = 1,"
                                     " \"Direktekost\" = 0, \"Paaslag\" = 100, \"PaaslagProsent\" = TRUE, \"IBestilling\" = FALSE,"
                                     " \"InklMva\" = 0, \"Fraktpris\" = 0, \"LeverKostpris\" = 0, \"LeverUtpris\" = 0"),
                {}, &err)
        || !items.refresh()) {
        std::fprintf(stderr, "%s.import: %s\n", run.name, qPrintable(err));
        return;
    }
    QTemporaryDir dir;
    const QString filer[2] = {dir.filePath(QStringLiteral("pris0.csv")), dir.filePath(QStringLiteral("pris1.csv"))};
    for (int i = 0; i < 2; ++i) {
        QFile f(filer[i]);
        // flush() pushes buffered data out here, where a write error can still be reported;
        // closing in the destructor would not tell.
        if (!f.open(QIODevice::WriteOnly) || f.write(lagPrisfil(i)) < 0 || !f.flush()) {
            std::fprintf(stderr, "%s.import: cannot write %s\n", run.name, qPrintable(filer[i]));
            return;
        }
    }
    Plan plan;
    NyVare ny;
    if (run.wants("import_preview")) {
        const double ours = medianMs([&] { forhaandsvis(items, filer[0], &plan, &ny); }, 5);
        const double base = medianMs([&] { sink = double(lesPlain(run, filer[0])); }, 5);
        report(run.name, "import_preview", ours, base,
               (" (100,000 lines against 100,000 items: " + QByteArray::number(plan.endrede.size()) + " changed, "
                + QByteArray::number(plan.nye.size()) + " new; the plain side decodes and splits the file, parses its prices and finds each line's item among the register's rows)")
                   .constData());
    }
    if (!run.wants("import_apply"))
        return;
    // Each round undoes the last one's new items (untimed) and plans from the other file.
    int runde = 0;
    // runde is raised before it picks the file, so the first call plans from pris1.csv, the second
    // from pris0.csv, and so on. Planning from the file just written would find its prices already
    // in the register. The refresh follows the DELETE because that went to the database as direct
    // SQL, past the table object.
    auto forbered = [&] {
        if (!c.exec(QStringLiteral("DELETE FROM ") + varer + QStringLiteral(" WHERE \"Varenr\" LIKE 'IMP%'"), {}, &err))
            std::fprintf(stderr, "%s.import: %s\n", run.name, qPrintable(err));
        items.refresh();
        forhaandsvis(items, filer[++runde % 2], &plan, &ny);
    };
    bool feilet = false;
    forbered(); // the statements are made for the register as a round leaves it
    // Needs ny as forbered has just filled it, and serves every plain round after that. The counts
    // in the note below also come from that first plan, as the note is built before compareInTurn
    // starts.
    const Setninger s(items, ny);
    // Made anew before each plain write, since the remainder sizes follow the number of changed
    // and new items in the current plan.
    std::unique_ptr<PlainSetninger> sql;
    compareInTurn(run.name, "import_apply", {forbered, [&] {
        Resultat r;
        if (utfoerPlan(items, plan, ny, [](int, int) { return true; }, &r, &err) != Utfall::Lagret)
            feilet = true;
    }}, {[&] {
        forbered();
        sql = std::make_unique<PlainSetninger>(run.base, s, plan);
    }, [&] { skrivPlain(run.base, s, *sql, plan); }},
                  (" (" + QByteArray::number(plan.endrede.size()) + " changed and " + QByteArray::number(plan.nye.size())
                   + " new items in one transaction)")
                      .constData(),
                  3, 1);
    if (feilet)
        std::fprintf(stderr, "%s.import_apply: %s\n", run.name, qPrintable(err));
    // Takes out the last round's IMP items; the changed prices stay.
    forbered();
}
