/*
 * Builds the lists of open orders, of an article on order and of a day's receipts, and runs the
 * windows for the first and the last. A Liste holds finished text, so the same value serves the
 * table on screen, the preview, the printer and the CSV file. The buttons ask for their list at
 * each click. The window of orders reads everything again with fyll() when an order or receipt
 * window it opened has closed.
 */
#include "items/innkjop/Lister.h"
#include "items/innkjop/Visning.h"

#include "app/core/Dato.h"
#include "app/core/Tall.h"
#include "app/dialogs/MsgForm.h"
#include "data/engine/IsoDateTime.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/Table.h"
#include "data/schema/LagerbevegelseTabell.h"
#include "items/innkjop/BestillingVindu.h"
#include "items/innkjop/InnkjopCsv.h"
#include "items/innkjop/MottakVindu.h"
#include "items/innkjop/Tabeller.h"

#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace innkjop {
namespace {

// Preview, print and CSV of a list, on a row of buttons.
void listeknapper(QHBoxLayout* rad, QWidget* parent, std::function<std::optional<Liste>()> liste, QString fil)
{
    // Each handler keeps its own copy of liste and calls it at the click. No value means there is
    // nothing to show and liste has told the user why, so the click ends quietly.
    QPushButton* vis = knapp(parent, QStringLiteral("Forhånds&vis"), "ListeForhaandsvis");
    QPushButton* skriv = knapp(parent, QStringLiteral("Skriv &ut"), "ListeSkrivUt");
    QPushButton* csv = knapp(parent, QStringLiteral("&CSV ..."), "ListeCsv");
    QObject::connect(vis, &QPushButton::clicked, parent, [liste] {
        if (const auto l = liste())
            ForhaandsvisListe(*l);
    });
    QObject::connect(skriv, &QPushButton::clicked, parent, [liste] {
        if (const auto l = liste())
            SkrivUtListe(*l);
    });
    QObject::connect(csv, &QPushButton::clicked, parent, [liste, parent, fil] {
        if (const auto l = liste())
            ListeTilRegneark(parent, *l, fil);
    });
    for (QPushButton* b : {vis, skriv, csv})
        rad->addWidget(b);
}

// Supplier number and name for an order made by hand; nullopt when cancelled.
std::optional<std::pair<int, QString>> spoerLeverandoer(QWidget* parent)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("NyBestilling"));
    d.setWindowTitle(QStringLiteral("Ny bestilling"));
    auto* f = new QFormLayout(&d);
    auto* nr = new QLineEdit(&d);
    nr->setObjectName(QStringLiteral("NyLevernr"));
    auto* navn = new QLineEdit(&d);
    navn->setObjectName(QStringLiteral("NyLeverNavn"));
    navn->setMaxLength(30);
    f->addRow(QStringLiteral("Leverandørnr:"), nr);
    f->addRow(QStringLiteral("Navn:"), navn);
    auto* rad = new QHBoxLayout;
    QPushButton* ok = knapp(&d, QStringLiteral("O&k"), "NyOk");
    QPushButton* avbryt = knapp(&d, QStringLiteral("&Avbryt"), "NyAvbryt");
    ok->setDefault(true);
    rad->addStretch(1);
    rad->addWidget(ok);
    rad->addWidget(avbryt);
    f->addRow(rad);
    QObject::connect(avbryt, &QPushButton::clicked, &d, &QDialog::reject);
    // The references hold because the handler runs only inside exec() below. " 42 " passes as 42;
    // "4a", "0" or a blank name give a message and keep the dialog open. 0 is refused, as it
    // stands for no supplier in the proposal.
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        bool lest = false;
        const int n = nr->text().trimmed().toInt(&lest);
        if (!lest || n <= 0) {
            MsgDialog(QStringLiteral("Leverandørnummeret må være et helt tall over 0"), QString(), QString(), MsgError);
            return;
        }
        if (navn->text().trimmed().isEmpty()) {
            MsgDialog(QStringLiteral("Skriv leverandørens navn"), QString(), QString(), MsgError);
            return;
        }
        d.accept();
    });
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{nr->text().trimmed().toInt(), navn->text().trimmed()};
}

// Open orders as rows under their supplier. aapne_ holds the orders as last read; preview, print
// and CSV are made from it, not from the tree and not by a new read.
class TBestillinger : public QDialog {
public:
    TBestillinger(Table& items, QWidget* parent) : QDialog(parent), items_(items)
    {
        setObjectName(QStringLiteral("Bestillinger"));
        setWindowTitle(QStringLiteral("Bestillinger: ") + items.databaseName);
        auto* l = new QVBoxLayout(this);
        liste_ = new QTreeWidget(this);
        liste_->setObjectName(QStringLiteral("AapneBestillinger"));
        liste_->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Dato"), QStringLiteral("Status"), QStringLiteral("Linjer"),
                                 QStringLiteral("Ikke kommet"), QStringLiteral("Sum")});
        for (int k : {3, 4, 5})
            liste_->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(liste_, 1);
        auto* rad = new QHBoxLayout;
        QPushButton* aapne = knapp(this, QStringLiteral("Å&pne"), "AapneBestilling");
        QPushButton* ny = knapp(this, QStringLiteral("&Ny bestilling ..."), "NyBestillingKnapp");
        QPushButton* mottak = knapp(this, QStringLiteral("Vare&mottak"), "ListeVaremottak");
        for (QPushButton* b : {aapne, ny, mottak})
            rad->addWidget(b);
        listeknapper(rad, this, [this]() -> std::optional<Liste> { return AapneBestillingerListe(aapne_); },
                     QStringLiteral("bestillinger.csv"));
        rad->addStretch(1);
        QPushButton* lukk = knapp(this, QStringLiteral("Lu&kk"), "LukkBestillinger");
        rad->addWidget(lukk);
        l->addLayout(rad);
        connect(lukk, &QPushButton::clicked, this, &QDialog::accept);
        connect(aapne, &QPushButton::clicked, this, [this] { aapneValgt(); });
        connect(liste_, &QTreeWidget::itemDoubleClicked, this, [this] { aapneValgt(); });
        // The current order's number goes along, or 0 when no order row is current. Receiving
        // goods can change what the rows show, hence the new read.
        connect(mottak, &QPushButton::clicked, this, [this] {
            VisVaremottak(this, items_, valgt());
            fyll();
        });
        connect(ny, &QPushButton::clicked, this, [this] {
            const auto lev = spoerLeverandoer(this);
            if (!lev)
                return;
            QString err;
            // The order is made without lines and opened at once; fyll() then shows it as that
            // window left it.
            const std::optional<int> nr = NyBestilling(items_, lev->first, lev->second, {}, &err);
            if (!nr) {
                MsgDialog(QStringLiteral("Kan ikke lage bestillingen"), err, QString(), MsgError);
                return;
            }
            VisBestilling(this, items_, *nr);
            fyll();
        });
        fyll();
        resize(720, 460);
    }

private:
    // The order's number is read back from the first column of its row. Supplier rows have no
    // parent and give 0, as does a tree without a current row; aapneValgt() then does nothing.
    int valgt() const
    {
        const QTreeWidgetItem* it = liste_->currentItem();
        return it && it->parent() ? it->text(0).toInt() : 0;
    }
    void aapneValgt()
    {
        if (const int nr = valgt()) {
            VisBestilling(this, items_, nr);
            fyll();
        }
    }
    // The rows are built anew each time, so the current row is lost and valgt() gives 0 until one
    // is chosen again.
    void fyll()
    {
        liste_->clear();
        QString err;
        std::optional<std::vector<Bestilling>> b = AapneBestillinger(items_, &err);
        if (!b) {
            MsgDialog(QStringLiteral("Kan ikke lese bestillingene"), err, QString(), MsgError);
            return;
        }
        aapne_ = std::move(*b);
        QTreeWidgetItem* lev = nullptr;
        for (const Bestilling& x : aapne_) {
            const QString navn = LeverandoerNavn(x.levernr, x.leverNavn);
            // Only the row before is compared, so a supplier's orders must come one after another:
            // A, A, B gives two supplier rows, but A, B, A would give three.
            if (!lev || lev->text(0) != navn) {
                lev = new QTreeWidgetItem(liste_, {navn});
                lev->setFirstColumnSpanned(true);
                lev->setExpanded(true);
            }
            auto* it = new QTreeWidgetItem(lev, {QString::number(x.nr), dato::tekst(x.dato.date()), x.status,
                                                 QString::number(x.linjer.size()), QString::number(x.linjerIgjen()),
                                                 beloep(x.sum())});
            for (int k : {3, 4, 5})
                it->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
        }
        for (int k = 0; k < 6; ++k)
            liste_->resizeColumnToContents(k);
    }

    Table& items_;
    QTreeWidget* liste_;
    std::vector<Bestilling> aapne_;
};

} // namespace

// Follows the print's rule for uneven rows: cells past the last column are dropped, and a row of
// one cell fills just the first column. The table takes over the items. An empty Liste leaves no
// rows and no columns.
void VisListe(QTableWidget* tabell, const Liste& liste)
{
    // Going down to 0 rows deletes the old cells; otherwise a short row could still show what an
    // earlier list had there.
    tabell->setRowCount(0);
    tabell->setColumnCount(int(liste.kolonner.size()));
    for (int k = 0; k < int(liste.kolonner.size()); ++k) {
        auto* tittel = new QTableWidgetItem(liste.kolonner[size_t(k)].tittel);
        if (liste.kolonner[size_t(k)].hoeyre)
            tittel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tabell->setHorizontalHeaderItem(k, tittel);
    }
    // The size must be set before the cells, as setItem() ignores a place outside the table.
    tabell->setRowCount(int(liste.rader.size()));
    for (int r = 0; r < int(liste.rader.size()); ++r)
        for (int k = 0; k < liste.rader[size_t(r)].size() && k < int(liste.kolonner.size()); ++k) {
            auto* it = new QTableWidgetItem(liste.rader[size_t(r)][k]);
            if (liste.kolonner[size_t(k)].hoeyre)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabell->setItem(r, k, it);
        }
    tabell->resizeColumnsToContents();
    tabell->resizeRowsToContents();
}

// The supplier's name stands on each row instead of on a group row, so a row keeps its meaning
// alone in a spreadsheet. Two orders of 1000 and 250 give a sum line of 1250.
Liste AapneBestillingerListe(const std::vector<Bestilling>& bestillinger)
{
    Liste l;
    l.tittel = QStringLiteral("ÅPNE BESTILLINGER");
    l.undertitler << QStringLiteral("Dato: ") + dato::tekst(QDate::currentDate());
    l.kolonner = {{QStringLiteral("Leverandør"), 50}, {QStringLiteral("Nr"), 15, true}, {QStringLiteral("Dato"), 25},
                  {QStringLiteral("Status"), 18}, {QStringLiteral("Linjer"), 16, true}, {QStringLiteral("Ikke kommet"), 24, true},
                  {QStringLiteral("Sum"), 28, true}};
    double total = 0;
    for (const Bestilling& b : bestillinger) {
        l.rader.push_back({LeverandoerNavn(b.levernr, b.leverNavn), QString::number(b.nr),
                           dato::tekst(b.dato.date()), b.status, QString::number(b.linjer.size()), QString::number(b.linjerIgjen()),
                           beloep(b.sum())});
        total += b.sum();
    }
    l.summer << QStringLiteral("Sum åpne bestillinger: ") + beloep(total);
    return l;
}

// The article is common to the rows and so stands under the title, not in a column. With nothing
// on order the list has its titles and no rows.
Liste BestilltListe(const QString& varenr, const std::vector<PaaBestilling>& paa)
{
    Liste l;
    l.tittel = QStringLiteral("I BESTILLING");
    l.undertitler << QStringLiteral("Vare: ") + varenr;
    l.kolonner = {{QStringLiteral("Nr"), 15, true}, {QStringLiteral("Leverandør"), 42}, {QStringLiteral("Dato"), 25},
                  {QStringLiteral("Status"), 18}, {QStringLiteral("Bestilt"), 22, true}, {QStringLiteral("Mottatt"), 22, true},
                  {QStringLiteral("Rest"), 22, true}, {QStringLiteral("Enhet"), 12}};
    for (const PaaBestilling& p : paa)
        l.rader.push_back({QString::number(p.nr), LeverandoerNavn(p.levernr, p.leverNavn), dato::tekst(p.dato.date()), p.status, antall(p.antall),
                           antall(p.mottatt), antall(p.rest), p.enhet});
    return l;
}

// Lists the stock movements of one day whose reason is "mottak". error is written to without a
// test and must not be null. No value means that the register is not open or the query failed; a
// day without receipts is a list with no rows.
std::optional<Liste> MottakListe(Table& items, QDate dag, QString* error)
{
    const Sql s(items);
    if (!s.ok()) {
        *error = QStringLiteral("Vareregisteret er ikke åpent");
        return std::nullopt;
    }
    Liste l;
    l.tittel = QStringLiteral("VAREMOTTAK");
    l.undertitler << QStringLiteral("Dag: ") + dato::tekst(dag) + QStringLiteral("    Register: ") + items.databaseName;
    l.kolonner = {{QStringLiteral("Tid"), 18}, {QStringLiteral("Varenr"), 28}, {QStringLiteral("Tekst"), 62},
                  {QStringLiteral("Antall"), 20, true}, {QStringLiteral("Bestilling"), 22, true}, {QStringLiteral("Bruker"), 24}};
    const QString h = items.sqlNameOf(lagerbevegelse::kTabell);
    // The text comes from a subquery, not a join: a receipt stays in the list when its article is
    // gone, and LIMIT 1 keeps it to one row. The row function below reads by position: 0 Tid, 1
    // Varenr, 2 Tekst, 3 Endring, 4 Linje, 5 Bruker. DESC applies to the row key only, so times
    // rise through the day and among equal times the highest key comes first.
    const QString sql = QStringLiteral("SELECT ") + s.q("Tid", "h") + QStringLiteral(", ") + s.q("Varenr", "h") + QStringLiteral(", (SELECT ")
                        + s.q("Tekst", "v") + QStringLiteral(" FROM ") + s.varer() + QStringLiteral(" v WHERE ") + s.q("Varenr", "v")
                        + QStringLiteral(" = ") + s.q("Varenr", "h") + QStringLiteral(" LIMIT 1), ") + s.q("Endring", "h")
                        + QStringLiteral(", ") + s.q("Linje", "h") + QStringLiteral(", ") + s.q("Bruker", "h")
                        + QStringLiteral(" FROM ") + h + QStringLiteral(" h WHERE ") + s.q("Aarsak", "h") + QStringLiteral(" = ? AND ")
                        + s.q("Tid", "h") + QStringLiteral(" >= ? AND ") + s.q("Tid", "h") + QStringLiteral(" < ? ORDER BY ")
                        + s.q("Tid", "h") + QStringLiteral(", h.") + s.rowKey() + QStringLiteral(" DESC");
    // The values follow the order of the question marks. The day runs from its midnight up to, but
    // not including, the next: 23:59:30 is in, 00:00 of the day after is not, so no receipt falls
    // on two days.
    if (!s.c().query(sql,
                     {Value::text(QStringLiteral("mottak")), Value::dateTime(LocalDateTime::from(dag, QTime(0, 0))),
                      Value::dateTime(LocalDateTime::from(dag.addDays(1), QTime(0, 0)))},
                     [&](const RowReader& r) {
                         // A time that cannot be read leaves its cell empty but keeps the row; a
                         // null Linje does the same.
                         const QByteArray t = r.text(0).toUtf8();
                         const auto tid = isodatetime::parse(t.constData(), t.size());
                         l.rader.push_back({tid ? tid->toDateTime().toString(QStringLiteral("HH:mm")) : QString(), r.text(1),
                                            r.text(2), antall(r.real(3)), r.isNull(4) ? QString() : r.text(4), r.text(5)});
                         return true;
                     },
                     error))
        return std::nullopt;
    l.summer << QStringLiteral("Mottak: %1 linjer").arg(l.rader.size());
    return l;
}

// SikreTabeller() must succeed before the window is built, because the constructor reads the
// orders at once.
void VisBestillinger(QWidget* parent, Table& items)
{
    QString err;
    if (!SikreTabeller(items, &err)) {
        MsgDialog(QStringLiteral("Kan ikke åpne bestillingene"), err, QString(), MsgError);
        return;
    }
    TBestillinger w(items, parent);
    w.exec();
}

// Starts with today and reads again when the date changes. The handlers may hold items by
// reference, since the dialog and its connections end when this function returns.
void VisDagensMottak(QWidget* parent, Table& items)
{
    QDialog d(parent);
    d.setObjectName(QStringLiteral("DagensMottak"));
    d.setWindowTitle(QStringLiteral("Varemottak for en dag"));
    auto* l = new QVBoxLayout(&d);
    auto* topp = new QHBoxLayout;
    topp->addWidget(new QLabel(QStringLiteral("Dag:"), &d));
    auto* dag = new QDateEdit(QDate::currentDate(), &d);
    dag->setObjectName(QStringLiteral("MottakDag"));
    dag->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dag->setCalendarPopup(true);
    topp->addWidget(dag);
    topp->addStretch(1);
    l->addLayout(topp);
    auto* tabell = new QTableWidget(&d);
    tabell->setObjectName(QStringLiteral("MottakRader"));
    tabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabell->verticalHeader()->hide();
    l->addWidget(tabell, 1);
    // Reports its own failure, as listeknapper() expects. The table and each button call it anew,
    // so a print can hold a receipt that came after the table was filled.
    auto hent = [&items, dag]() -> std::optional<Liste> {
        QString err;
        std::optional<Liste> liste = MottakListe(items, dag->date(), &err);
        if (!liste)
            MsgDialog(QStringLiteral("Kan ikke lese varemottaket"), err, QString(), MsgError);
        return liste;
    };
    auto vis = [tabell, hent] {
        const std::optional<Liste> liste = hent();
        // A failed read empties the table, so the rows of another day do not stay under the new
        // date.
        VisListe(tabell, liste.value_or(Liste{}));
    };
    QObject::connect(dag, &QDateEdit::dateChanged, &d, vis);
    auto* rad = new QHBoxLayout;
    listeknapper(rad, &d, hent, QStringLiteral("varemottak.csv"));
    rad->addStretch(1);
    QPushButton* lukk = knapp(&d, QStringLiteral("Lu&kk"), "LukkDagensMottak");
    rad->addWidget(lukk);
    l->addLayout(rad);
    QObject::connect(lukk, &QPushButton::clicked, &d, &QDialog::accept);
    // dateChanged comes only with a change, so the first day is fetched here.
    vis();
    d.resize(760, 420);
    d.exec();
}

} // namespace innkjop
