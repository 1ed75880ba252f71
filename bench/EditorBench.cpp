#include "EditorBench.h"

#include "BenchData.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "PlainWindows.h"
#include "data/datafile.h"
#include "data/schema/Schema.h"
#include "data/tabell/Tableuni.h"
#include "items/VareForm.h"
#include "items/VarePris.h"
#include "widgets/DbEdit.h"
#include "widgets/FieldLink.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

using namespace bench;

namespace {

constexpr int kOpened = benchdata::kItems / 2; // editor_open shows this item and the next in turn
constexpr int kRuns = 7;
constexpr int kSteps = 50;                     // steps of one timed run of editor_next
constexpr int kStretch = (kRuns + 1) * kSteps; // items one side steps over, its warm-up included
// Each side steps over items of its own that no price update has touched, so
// every step writes.
constexpr int kOurStart = kOpened + 100;
constexpr int kBaseStart = kOurStart + kStretch + 100;

QByteArray nr(int i)
{
    return benchdata::itemNumber(i).toUtf8();
}

bool isTrue(const QByteArray& v)
{
    return v == "1" || v == "t";
}

// The editor's fields page by page; the first is the main panel above the
// pages. The register holds no pictures, so the picture page is left out.
struct Page {
    const char* title;
    bool varer2; // fields of the additional record
    std::vector<const char*> fields;
};
const Page kPages[] = {
    {nullptr, false, {"Varenr", "LeverVarenr", "Tekst", "Interntekst", "LeverNavn", "Levernr", "Arbeid", "PaaslagProsent",
                      "IBestilling", "Innpris", "Rabatt", "Direktekost", "Kostpris", "Paaslag", "Utpris", "Enhet"}},
    {"Lagerdata", false, {"Iordre", "PaaLager", "Bestillt", "Minimum", "Gruppe", "Posisjon", "SistInn", "SistUt"}},
    {"Inn enhet", false, {"Variabel", "LeverInnpris", "LeverEnhet", "LeverPaalager", "LeverVarenr", "Rabatt", "InklMva",
                          "LeverKostpris", "Fraktpris", "LeverUtpris"}},
    {"Notat", false, {"Notat"}},
    {"Teknisk", true, {"VendorID", "VendorNR", "Standard", "KomponentID", "KomponentNR"}},
    {"Mål/vekt", true, {"Vekt", "Volum", "Lengde", "Høyde", "Bredde"}},
    {"Mappe", true, {"Tegningsfil", "Mappe"}},
    {"Diverse", false, {"Egenproduksjon", "Flagg"}},
};

// What the two price updates write, in this order.
constexpr std::array<const char*, 8> kPriceFields = {"LeverKostpris", "LeverUtpris", "Paaslag", "Innpris",
                                                     "Direktekost",   "Kostpris",    "Utpris",  "PaaLager"};
using Prices = std::array<double, kPriceFields.size()>;

// The plain side of a step: the editor's fields page by page on plain widgets,
// each box filled from one column of a row that joins the item with its
// additional record.
class PlainForm : public QWidget {
public:
    PlainForm()
    {
        names_.push_back("_rowkey");
        columns_ << "v.\"_rowkey\"";
        auto* layout = new QVBoxLayout(this);
        auto* tabs = new QTabWidget(this);
        for (const Page& page : kPages) {
            auto* panel = new QWidget(page.title ? static_cast<QWidget*>(tabs) : this);
            auto* grid = new QGridLayout(panel);
            const TableDef* def = SuiteCatalog().find(QLatin1String(page.varer2 ? "Varer2" : "Varer"));
            const int rows = page.fields.size() > 5 ? int(page.fields.size() + 1) / 2 : int(page.fields.size());
            for (int i = 0; i < int(page.fields.size()); ++i) {
                const FieldDef* f = def->field(QString::fromUtf8(page.fields[size_t(i)]));
                Box box{addColumn(page.varer2, page.fields[size_t(i)]), Kind::Text, -1, nullptr};
                if (f->type == FieldType::Boolean) {
                    box.kind = Kind::Check;
                    box.widget = new QCheckBox(f->displayLabel(), panel);
                } else if (f->type == FieldType::Memo) {
                    box.kind = Kind::Memo;
                    box.widget = new QPlainTextEdit(panel);
                } else {
                    auto* edit = new QLineEdit(panel);
                    if (f->type == FieldType::Float) {
                        box.kind = Kind::Number;
                        const qsizetype dot = f->displayFormat.indexOf(QLatin1Char('.'));
                        box.decimals = dot < 0 ? -1 : int(f->displayFormat.size() - dot - 1);
                    }
                    if (f->isNumber())
                        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    box.widget = edit;
                }
                grid->addWidget(new QLabel(f->displayLabel(), panel), i % rows, i / rows * 2);
                grid->addWidget(box.widget, i % rows, i / rows * 2 + 1);
                boxes_.push_back(box);
            }
            if (page.title)
                tabs->addTab(panel, QString::fromUtf8(page.title));
            else
                layout->addWidget(panel);
        }
        layout->addWidget(tabs, 1);
    }

    // The select list that fill reads, in its order.
    QByteArray columns() const { return columns_.join(", "); }
    // The place of a field in the select list: "v.Innpris" of the item, "w.Vekt" of its additional record.
    size_t column(const QByteArray& name) const
    {
        return size_t(std::find(names_.begin(), names_.end(), name) - names_.begin());
    }

    void fill(const Base::Row& r)
    {
        for (const Box& b : boxes_) {
            const QByteArray& v = r[b.column];
            switch (b.kind) {
            case Kind::Check: static_cast<QCheckBox*>(b.widget)->setChecked(isTrue(v)); break;
            case Kind::Memo: static_cast<QPlainTextEdit*>(b.widget)->setPlainText(QString::fromUtf8(v)); break;
            case Kind::Number:
                static_cast<QLineEdit*>(b.widget)->setText(
                    v.isEmpty() ? QString()
                    : b.decimals < 0 ? locale_.toString(v.toDouble())
                                     : locale_.toString(v.toDouble(), 'f', b.decimals));
                break;
            case Kind::Text: static_cast<QLineEdit*>(b.widget)->setText(QString::fromUtf8(v)); break;
            }
        }
        setWindowTitle(QString::fromUtf8(r[column("v.Varenr")] + ' ' + r[column("v.Tekst")]));
    }

private:
    enum class Kind { Text, Number, Check, Memo };
    struct Box {
        size_t column;
        Kind kind;
        int decimals; // of a number; -1: as the locale writes it
        QWidget* widget;
    };

    // Fields shown twice (the discount, the supplier's item number) read one column.
    size_t addColumn(bool varer2, const char* field)
    {
        const QByteArray name = QByteArray(varer2 ? "w." : "v.") + field;
        const size_t at = size_t(std::find(names_.begin(), names_.end(), name) - names_.begin());
        if (at == names_.size()) {
            names_.push_back(name);
            columns_ << QByteArray(varer2 ? "w.\"" : "v.\"") + field + '"';
        }
        return at;
    }

    std::vector<QByteArray> names_; // "v.Innpris", and "_rowkey" first
    QByteArrayList columns_;
    std::vector<Box> boxes_;
    QLocale locale_ = QLocale::system();
};

// Shows the window and waits until it is the active one, as a user's is: the
// supplier unit's price update runs only then.
bool activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    const QDeadlineTimer until(2000);
    while (!w.isActiveWindow() && !until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return w.isActiveWindow();
}

struct Case {
    const char* name;
    Base& base;
    QByteArray items, items2;
    PlainForm& plain;
    QByteArray p(int n) const { return base.placeholder(n); }
    size_t column(const char* field) const { return plain.column(QByteArray("v.") + field); }
    // The items that the clause picks, each with its additional record. The
    // items are picked first: a join over a range lets the server plan it as
    // a walk of every additional record from the start.
    QByteArray select(const QByteArray& clause) const
    {
        return "SELECT " + plain.columns() + " FROM (SELECT * FROM " + items + " " + clause + ") v LEFT JOIN " + items2
               + " w ON w.\"Varenr\" = v.\"Varenr\"";
    }

    // Two items in three get their additional record; the stretches that the
    // editor steps over get prices that differ from one item to the next (every
    // third in a supplier unit of ten) and cost and sales prices that no
    // update has worked out yet.
    bool prepare()
    {
        return base.run("INSERT INTO " + items2 + " (\"Varenr\", \"Vekt\", \"Volum\", \"Lengde\", \"Bredde\", \"Høyde\", "
                        "\"Tegningsfil\", \"Mappe\", \"VendorID\", \"VendorNR\", \"KomponentID\", \"KomponentNR\", \"Standard\") "
                        "SELECT \"Varenr\", 0.5 + \"_rowkey\" % 20, \"_rowkey\" % 7, 100 + \"_rowkey\" % 50, 20, 10, "
                        "'tegninger/' || \"Varenr\" || '.pdf', 'mapper/' || \"Varenr\", 1 + \"_rowkey\" % 30, \"_rowkey\", 7, "
                        "\"_rowkey\" % 1000, 'NS-EN 1057' FROM " + items + " WHERE \"_rowkey\" % 3 <> 0", {})
               && base.run("ANALYZE " + items2, {})
               && base.run("UPDATE " + items + " SET \"Innpris\" = 50 + \"_rowkey\" % 97, \"Rabatt\" = \"_rowkey\" % 11, "
                           "\"Direktekost\" = \"_rowkey\" % 5, \"Paaslag\" = 20 + \"_rowkey\" % 30, "
                           "\"PaaslagProsent\" = (\"_rowkey\" % 2 = 0), \"IBestilling\" = (\"_rowkey\" % 5 = 0), "
                           "\"Variabel\" = CASE WHEN \"_rowkey\" % 3 = 0 THEN 10 ELSE 1 END, "
                           "\"LeverInnpris\" = 2 + \"_rowkey\" % 13, \"InklMva\" = \"_rowkey\" % 4, "
                           "\"Fraktpris\" = 10 + \"_rowkey\" % 40, \"LeverPaalager\" = 30 + \"_rowkey\" % 20, "
                           "\"LeverEnhet\" = 'm', \"LeverVarenr\" = 'L' || \"Varenr\", \"LeverNavn\" = 'Rørgrossisten AS', "
                           "\"Levernr\" = 1 + \"_rowkey\" % 40, \"Gruppe\" = 'VVS', \"Posisjon\" = 'H-12', "
                           "\"Notat\" = 'Leveres i kartong på 10. Sjekk datoen ved mottak.', \"Kostpris\" = -1, "
                           "\"Utpris\" = -1, \"LeverKostpris\" = -1, \"LeverUtpris\" = -1 WHERE \"Varenr\" >= " + p(1)
                               + " AND \"Varenr\" <= " + p(2),
                           {nr(kOurStart), nr(kBaseStart + kStretch)});
    }

    // What both price updates make of a record as read, in kPriceFields order.
    Prices newPrices(const Base::Row& r) const
    {
        auto num = [&](const char* f) { return r[column(f)].toDouble(); };
        auto on = [&](const char* f) { return isTrue(r[column(f)]); };
        const varepris::Hoved h{num("Innpris"), num("Rabatt"), num("Direktekost"), num("Paaslag"),
                                on("PaaslagProsent"), on("IBestilling")};
        const varepris::InnEnhetPriser e = varepris::beregn(varepris::InnEnhet{
            num("Variabel"), num("LeverInnpris"), h.rabatt, num("InklMva"), num("Fraktpris"), num("LeverPaalager"),
            h.prosent, h.avrund, h});
        if (e.omregnet)
            return {e.leverKostpris, e.leverUtpris, e.paaslag, e.innpris, e.direktekost, e.kostpris, e.utpris, e.paaLager};
        const varepris::HovedPriser m = varepris::beregn(h);
        return {num("LeverKostpris"), num("LeverUtpris"), h.paaslag, h.innpris, h.direktekost, m.kostpris, m.utpris,
                num("PaaLager")};
    }

    // The items from first to last whose stored prices are not what both
    // updates make of them; nullopt when they cannot be read.
    std::optional<int> unsaved(int first, int last) const
    {
        int wrong = 0, seen = 0;
        const bool read = base.rows(select("WHERE \"Varenr\" >= " + p(1) + " AND \"Varenr\" <= " + p(2)),
                                    {nr(first), nr(last)}, [&](const Base::Row& r) {
            ++seen;
            const Prices want = newPrices(r);
            for (size_t i = 0; i < want.size(); ++i) {
                if (std::fabs(r[column(kPriceFields[i])].toDouble() - want[i]) > 1e-6 * std::max(1.0, std::fabs(want[i]))) {
                    ++wrong;
                    break;
                }
            }
        });
        if (!read)
            return std::nullopt;
        return wrong + (last - first + 1 - seen);
    }

    void checkSaved(const char* side, int first, int last) const
    {
        const std::optional<int> wrong = unsaved(first, last);
        if (!wrong)
            std::fprintf(stderr, "%s.editor_next: the %s side's prices cannot be read back\n", name, side);
        else if (*wrong > 0)
            std::fprintf(stderr, "%s.editor_next: %d of %d items on the %s side lack their new prices\n", name, *wrong,
                         last - first + 1, side);
    }

    // The editor shown on an item in the middle of the register and painted,
    // against a plain dialog with as many line edits as the editor shows boxes,
    // filled by one select of the item (with its additional record where the
    // boxes show it) through Qt SQL, and its paint, of the editor's size. Both
    // windows are made once, as the program makes the editor once; each run
    // shows one of two neighbours, so every box changes.
    void open(const Run& run, TVareForm& form, double formMade)
    {
        int turn = 0, wrong = 0;
        const double ours = medianPreparedMs([&] { form.hide(); }, [&] {
            const QString wanted = benchdata::itemNumber(kOpened + turn++ % 2);
            if (!DataFiler()->FinnVareNr(wanted))
                ++wrong;
            form.show();
            form.grab();
            if (form.DBEVarenr->text() != wanted)
                ++wrong;
        }, kRuns);
        form.hide();
        std::vector<PlainEditor::Box> boxes;
        for (DbEdit* e : form.findChildren<DbEdit*>()) {
            const Table* t = e->link()->table();
            const FieldDef* f = t && t->def() ? t->def()->field(e->dataField()) : nullptr;
            if (f && e->isVisibleTo(&form))
                boxes.push_back({t->tableName.compare(QLatin1String("Varer2"), Qt::CaseInsensitive) == 0, f->name,
                                 f->displayLabel()});
        }
        std::unique_ptr<PlainEditor> plain;
        const double plainMade = elapsedMs([&] {
            plain = std::make_unique<PlainEditor>(boxes, items, items2, QSqlDatabase::database(run.qt, false));
        });
        plain->resize(form.size());
        const double plainMs = medianPreparedMs([&] { plain->hide(); }, [&] {
            if (!plain->fill(benchdata::itemNumber(kOpened + turn++ % 2)))
                ++wrong;
            plain->show();
            plain->grab();
        }, kRuns);
        plain->hide();
        if (wrong > 0)
            std::fprintf(stderr, "%s.editor_open: %d runs did not show their item\n", name, wrong);
        report(name, "editor_open", ours, plainMs,
               qPrintable(QStringLiteral(" (100,000 items, %1 boxes shown; the windows made once beforehand in %2 ms and %3 ms)")
                              .arg(boxes.size())
                              .arg(formMade, 0, 'f', 1)
                              .arg(plainMade, 0, 'f', 1)));
    }

    // One step to the next item in the active editor, with the main panel's
    // price update and the supplier unit's (both buttons), against the update of the record left, one select of the next and the
    // prices worked out in plain C++. Per step.
    void next(TVareForm& form, Table& t)
    {
        if (!DataFiler()->FinnVareNr(benchdata::itemNumber(kOurStart))) {
            std::fprintf(stderr, "%s.editor_next: the first item is missing\n", name);
            return;
        }
        if (!activate(form)) {
            std::fprintf(stderr, "%s.editor_next: the editor cannot be made the active window\n", name);
            form.hide();
            return;
        }
        int moved = 0, unwritten = 0;
        const double ours = medianMs([&] {
            for (int i = 0; i < kSteps; ++i) {
                // Moving on saves the record left and changes nothing of the next.
                form.NestePost();
                if (t.state() != Table::State::Browse)
                    ++moved;
                // The updates put the record in edit; the next step saves it.
                if (!form.OppdaterPriser(true) || !form.OppdaterInnUtEnhet())
                    ++unwritten;
            }
        }, kRuns) / kSteps;
        const bool there = t.fieldByName(QStringLiteral("Varenr"))->asString() == benchdata::itemNumber(kOurStart + kStretch);
        const bool saved = PostRecord(t);
        form.hide();
        if (moved > 0 || unwritten > 0 || !there || !saved)
            std::fprintf(stderr, "%s.editor_next: %d steps that changed the item shown, %d without both updates, %s, %s\n",
                         name, moved, unwritten, there ? "on the last item" : "not on the last item",
                         saved ? "saved" : "not saved");
        checkSaved("editor's", kOurStart + 1, kOurStart + kStretch);

        const QByteArray nextSql = select("WHERE \"Varenr\" > " + p(1) + " ORDER BY \"Varenr\" LIMIT 1");
        QByteArray updateSql = "UPDATE " + items + " SET ";
        for (size_t i = 0; i < kPriceFields.size(); ++i)
            updateSql += QByteArray(i ? ", \"" : "\"") + kPriceFields[i] + "\" = " + p(int(i) + 1);
        updateSql += " WHERE \"_rowkey\" = " + p(int(kPriceFields.size()) + 1);
        // The record left, with the prices worked out for it.
        std::optional<std::pair<QByteArray, Prices>> left;
        auto write = [&] {
            std::vector<QByteArray> params;
            for (double v : left->second)
                params.push_back(QByteArray::number(v, 'g', 17));
            params.push_back(left->first);
            left.reset();
            return base.run(updateSql, params);
        };
        QByteArray key = nr(kBaseStart);
        int failed = 0;
        plain.show();
        const double plainMs = medianMs([&] {
            for (int i = 0; i < kSteps; ++i) {
                if (left && !write())
                    ++failed;
                if (!base.rows(nextSql, {key}, [&](const Base::Row& r) {
                        const Prices prices = newPrices(r);
                        Base::Row shown = r;
                        for (size_t f = 0; f < kPriceFields.size(); ++f)
                            shown[column(kPriceFields[f])] = QByteArray::number(prices[f], 'g', 17);
                        plain.fill(shown);
                        key = r[column("Varenr")];
                        left.emplace(r[0], prices);
                    }) || !left)
                    ++failed;
            }
        }, kRuns) / kSteps;
        if (left && !write())
            ++failed;
        plain.hide();
        if (failed > 0)
            std::fprintf(stderr, "%s.editor_next: %d plain steps failed\n", name, failed);
        checkSaved("plain", kBaseStart + 1, kBaseStart + kStretch);
        report(name, "editor_next", ours, plainMs, " (per step, both price updates writing; 100,000 items)");
    }
};

} // namespace

void RunEditorCases(const Run& run)
{
    const char* name = run.name;
    TDataFiler* d = DataFiler();
    Table& t = *d->table(QStringLiteral("VareRegister"));
    Table& t2 = *d->table(QStringLiteral("VareTable2"));
    // The additional record lives beside the register, as the table groups put it.
    t2.databaseName = t.databaseName;
    PlainForm plain;
    Case c{name, run.base, run.items(), run.items2(), plain};
    if (!OpenTable(t2) || !c.prepare() || !t.refresh() || !t2.refresh()) {
        std::fprintf(stderr, "%s: the editor's items cannot be made ready\n", name);
        return;
    }
    std::unique_ptr<TVareForm> form;
    const double formMade = elapsedMs([&] { form = std::make_unique<TVareForm>(); });
    if (run.wants("editor_open"))
        c.open(run, *form, formMade);
    if (run.wants("editor_next"))
        c.next(*form, t);
}
