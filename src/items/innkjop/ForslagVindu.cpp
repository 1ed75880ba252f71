/*
 * Shows proposed order lines in a tree by supplier and turns the lines taken into orders. fyll()
 * builds the tree from linjer_; from then on an edit goes through endret() into linjer_, and
 * visSummer() writes the sums back. The orders are made from linjer_, not from what the tree
 * shows. Rows find their line by position or stored index, so tree, grupper_ and linjer_ must keep
 * the order fyll() gave them. fyller_ is up while the code itself writes to the tree, as such
 * writes also raise itemChanged.
 */
#include "items/innkjop/ForslagVindu.h"
#include "items/innkjop/Visning.h"

#include "app/WindowSystem.h"
#include "app/core/Tall.h"
#include "app/dialogs/MsgForm.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "items/innkjop/Bestillinger.h"
#include "items/innkjop/Lister.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace innkjop {
namespace {

// Same order as the header labels in the constructor; KAntallKolonner stays last so that it equals
// the count, now 10. KVarenr also carries the line's box, its index and, on a supplier's row, the
// name.
enum Kolonne { KVarenr, KLeverVarenr, KTekst, KPaaLager, KBestillt, KMinimum, KAntall, KEnhet, KPris, KSum, KAntallKolonner };
constexpr int kLinjeRolle = Qt::UserRole + 1;

QString leverandoer(const Leverandoer& g)
{
    if (g.levernr == 0)
        return QStringLiteral("Uten leverandør (velg leverandør i varedata)");
    return LeverandoerNavn(g.levernr, g.navn);
}

} // namespace

// The table is only referred to and must outlive the window. fyll() comes after the widgets it
// fills; endret() is connected by then, and fyller_ keeps it out.
TBestillingsforslag::TBestillingsforslag(Table& items, std::vector<ForslagLinje> linjer, QWidget* parent)
    : QDialog(parent), items_(items), linjer_(std::move(linjer))
{
    setObjectName(QStringLiteral("Bestillingsforslag"));
    setWindowTitle(QStringLiteral("Bestillingsforslag: ") + items.databaseName);
    auto* l = new QVBoxLayout(this);
    Linjer = new QTreeWidget(this);
    Linjer->setObjectName(QStringLiteral("ForslagLinjer"));
    Linjer->setColumnCount(KAntallKolonner);
    Linjer->setHeaderLabels({QStringLiteral("Varenr"), QStringLiteral("Lev. varenr"), QStringLiteral("Tekst"),
                             QStringLiteral("På lager"), QStringLiteral("I bestilling"), QStringLiteral("Minimum"),
                             QStringLiteral("Antall"), QStringLiteral("Enhet"), QStringLiteral("Pris"), QStringLiteral("Sum")});
    Linjer->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    Linjer->setAlternatingRowColors(true);
    // The text takes the room; the numbers keep to their width, to the right as in the columns.
    Linjer->header()->setStretchLastSection(false);
    Linjer->header()->setSectionResizeMode(KTekst, QHeaderView::Stretch);
    for (int k : {KPaaLager, KBestillt, KMinimum, KAntall, KPris, KSum})
        Linjer->headerItem()->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(Linjer, 1);
    SumLabel = new QLabel(this);
    SumLabel->setObjectName(QStringLiteral("ForslagSum"));
    QFont bold = SumLabel->font();
    bold.setBold(true);
    SumLabel->setFont(bold);
    l->addWidget(SumLabel);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch(1);
    LagKnapp = new QPushButton(QStringLiteral("&Lag bestillinger"), this);
    LagKnapp->setObjectName(QStringLiteral("LagBestillinger"));
    LukkKnapp = new QPushButton(QStringLiteral("Lu&kk"), this);
    LukkKnapp->setObjectName(QStringLiteral("LukkForslag"));
    for (QPushButton* b : {LagKnapp, LukkKnapp}) {
        // Buttons in a dialog are auto-default, so Enter could press one; with this off, Enter in
        // the tree does not make orders.
        b->setAutoDefault(false);
        knapper->addWidget(b);
    }
    l->addLayout(knapper);
    connect(LagKnapp, &QPushButton::clicked, this, &TBestillingsforslag::LagBestillinger);
    connect(LukkKnapp, &QPushButton::clicked, this, &QDialog::reject);
    connect(Linjer, &QTreeWidget::itemChanged, this, &TBestillingsforslag::endret);
    fyll();
    resize(980, 560);
}

void TBestillingsforslag::fyll()
{
    fyller_ = true;
    Linjer->clear();
    grupper_ = Grupper(linjer_);
    for (const Leverandoer& g : grupper_) {
        auto* topp = new QTreeWidgetItem(Linjer);
        topp->setText(KVarenr, leverandoer(g));
        // The first column must not span the row, or the supplier's total in KSum would be hidden.
        topp->setFirstColumnSpanned(false);
        QFont bold = topp->font(KVarenr);
        bold.setBold(true);
        for (int k = 0; k < KAntallKolonner; ++k)
            topp->setFont(k, bold);
        for (size_t i = g.fra; i < g.til; ++i) {
            const ForslagLinje& f = linjer_[i];
            auto* it = new QTreeWidgetItem(topp);
            it->setData(KVarenr, kLinjeRolle, qulonglong(i));
            it->setText(KVarenr, f.varenr);
            it->setText(KLeverVarenr, f.leverVarenr);
            it->setText(KTekst, f.tekst);
            it->setText(KPaaLager, antall(f.paaLager));
            it->setText(KBestillt, antall(f.bestillt));
            it->setText(KMinimum, antall(f.minimum));
            it->setText(KAntall, antall(f.antall));
            it->setText(KEnhet, f.enhet);
            it->setText(KPris, beloep(f.pris));
            for (int k : {KPaaLager, KBestillt, KMinimum, KAntall, KPris, KSum})
                it->setTextAlignment(k, Qt::AlignRight | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
            // Without a supplier there is no one to order from.
            if (g.levernr != 0)
                flags |= Qt::ItemIsUserCheckable;
            it->setFlags(flags);
            // Qt draws a box only once a check state is set, so lines without a supplier show
            // none.
            if (g.levernr != 0)
                it->setCheckState(KVarenr, f.med ? Qt::Checked : Qt::Unchecked);
        }
        topp->setExpanded(true);
    }
    fyller_ = false;
    visSummer();
    for (int k = 0; k < KAntallKolonner; ++k)
        if (k != KTekst)
            Linjer->resizeColumnToContents(k);
}

// Supplier rows have no parent and no line behind them, so they are passed by. fyller_ stays up
// through the messages and the writes back to the row.
void TBestillingsforslag::endret(QTreeWidgetItem* item, int column)
{
    if (fyller_ || !item->parent())
        return;
    ForslagLinje& f = linjer_[size_t(item->data(KVarenr, kLinjeRolle).toULongLong())];
    fyller_ = true;
    if (column == KAntall) {
        const QString tekst = item->text(KAntall).trimmed();
        const std::optional<double> x = tall::les(tekst);
        if (!x)
            MsgDialog(QStringLiteral("\"") + tekst + QStringLiteral("\" er ikke et tall"), QString(), QString(), MsgError);
        else if (*x <= 0)
            MsgDialog(QStringLiteral("Antallet må være større enn 0"),
                      QStringLiteral("Fjern krysset ved varen for å la den være ute av bestillingen"), QString(), MsgError);
        else {
            f.antall = *x;
            if (item->flags() & Qt::ItemIsUserCheckable)
                item->setCheckState(KVarenr, Qt::Checked);
        }
        // Runs for good and bad input alike: with 5 stored, a refused "abc" or 0 puts 5 back, and
        // an accepted number is shown in the common format.
        item->setText(KAntall, antall(f.antall));
    } else if (column == KVarenr && (item->flags() & Qt::ItemIsUserCheckable)) {
        // A line is taken only with a quantity above 0. Ticking one with 0 leaves med false and
        // removes the tick again; with 4 med becomes true.
        f.med = item->checkState(KVarenr) == Qt::Checked && f.antall > 0;
        if (item->checkState(KVarenr) == Qt::Checked && f.antall <= 0) {
            item->setCheckState(KVarenr, Qt::Unchecked);
            MsgDialog(QStringLiteral("Skriv antallet som skal bestilles av ") + f.varenr + QStringLiteral(" først"), QString(),
                      QString(), MsgInformation);
        }
    }
    // Only the quantity and the box are the user's: other columns show what the line holds.
    item->setText(KVarenr, f.varenr);
    item->setText(KLeverVarenr, f.leverVarenr);
    item->setText(KTekst, f.tekst);
    fyller_ = false;
    visSummer();
}

// Top row g belongs to grupper_[g] and its child i to line fra + i. A line left out gets an empty
// sum, not 0.
void TBestillingsforslag::visSummer()
{
    fyller_ = true;
    for (int g = 0; g < Linjer->topLevelItemCount(); ++g) {
        QTreeWidgetItem* topp = Linjer->topLevelItem(g);
        const Leverandoer& lev = grupper_[size_t(g)];
        for (int i = 0; i < topp->childCount(); ++i) {
            const ForslagLinje& f = linjer_[lev.fra + size_t(i)];
            topp->child(i)->setText(KSum, f.med ? beloep(f.sum()) : QString());
        }
        topp->setText(KSum, beloep(Sum(linjer_, lev.fra, lev.til)));
        topp->setTextAlignment(KSum, Qt::AlignRight | Qt::AlignVCenter);
    }
    fyller_ = false;
    SumLabel->setText(QStringLiteral("Sum alle leverandører: ") + beloep(Sum(linjer_, 0, linjer_.size())));
}

// Works supplier by supplier and stops at the first order that fails; those already made stay and
// are named in the message. The window closes by itself only when at least one order was made and
// none failed.
void TBestillingsforslag::LagBestillinger()
{
    QStringList laget;
    for (const Leverandoer& g : grupper_) {
        if (g.levernr == 0)
            continue;
        std::vector<Linje> linjer;
        for (size_t i = g.fra; i < g.til; ++i) {
            const ForslagLinje& f = linjer_[i];
            // med alone is not enough: endret() ties it to a quantity above 0, but lines as they
            // came in have not been through endret().
            if (!f.med || f.antall <= 0)
                continue;
            Linje l;
            l.varenr = f.varenr;
            l.leverVarenr = f.leverVarenr;
            l.tekst = f.tekst;
            l.enhet = f.enhet;
            l.faktor = f.faktor;
            l.antall = f.antall;
            l.pris = f.pris;
            linjer.push_back(l);
        }
        // Also the case for a supplier whose order was made by an earlier press that failed
        // further down, since its lines were set to left out.
        if (linjer.empty())
            continue;
        QString err;
        const std::optional<int> nr = NyBestilling(items_, g.levernr, g.navn, linjer, &err);
        if (!nr) {
            MsgDialog(QStringLiteral("Kan ikke lage bestillingen til ") + leverandoer(g), err,
                      laget.isEmpty() ? QString() : QStringLiteral("Laget: ") + laget.join(QStringLiteral(", ")), MsgError);
            return;
        }
        // laget_ gathers the orders of every press, the local laget only those of this one.
        laget_.push_back(*nr);
        laget << QString::number(*nr) + QStringLiteral(" (") + leverandoer(g) + QLatin1Char(')');
        // What is ordered is left out of the proposal, so it is not ordered twice.
        for (size_t i = g.fra; i < g.til; ++i)
            linjer_[i].med = false;
    }
    if (laget.isEmpty()) {
        MsgDialog(QStringLiteral("Ingen linjer er tatt med"), QStringLiteral("Kryss av varene som skal bestilles"), QString(),
                  MsgInformation);
        return;
    }
    MsgDialog(QStringLiteral("Bestillinger laget: ") + laget.join(QStringLiteral(", ")),
              QStringLiteral("De sendes fra \"Bestillinger\"; \"I bestilling\" økes når de sendes."), QString(), MsgInformation);
    accept();
}

void VisBestillingsforslag(QWidget* parent, Table& items)
{
    if (!PostRecord(items))
        return;
    QString err;
    std::optional<std::vector<ForslagLinje>> linjer;
    {
        // The block ends the busy cursor before a message or the window opens.
        BusyCursor busy;
        linjer = LagForslag(items, &err);
    }
    // No value means the proposal failed and err says why; an empty one means there is nothing to
    // order.
    if (!linjer) {
        MsgDialog(QStringLiteral("Kan ikke lage bestillingsforslaget"), err, QString(), MsgError);
        return;
    }
    if (linjer->empty()) {
        MsgDialog(QStringLiteral("Ingen varer er under bestillingsnivået"),
                  QStringLiteral("Varene som vises, med det som er i bestilling, er over \"Minimum\""), QString(), MsgInformation);
        return;
    }
    TBestillingsforslag w(items, std::move(*linjer), parent);
    // Closing with "Lu&kk" is a reject, so the list of orders does not open then, even if a partly
    // failed run made some.
    if (w.exec() == QDialog::Accepted && !w.laget().empty())
        VisBestillinger(parent, items);
}

} // namespace innkjop
