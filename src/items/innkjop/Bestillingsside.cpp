/*
 * Builds the order page of the item editor's tabs and keeps its list of open orders in step with
 * the current item. The three boxes carry field names and a data source name, while the list is
 * read from the register table through BestilltAvVare. The lines read stay in the page with their
 * item number, and the table, the preview and the CSV are all made from that one copy. A read
 * happens when the page is shown, and when the item source reports a record change while the page
 * is visible.
 */
#include "items/innkjop/Bestillingsside.h"

#include "app/core/Tall.h"
#include "data/datafile.h"
#include "data/engine/DataSource.h"
#include "data/engine/Field.h"
#include "data/tabell/Tableuni.h"
#include "items/VareFormSkjema.h"
#include "items/innkjop/Bestillinger.h"
#include "items/innkjop/InnkjopCsv.h"
#include "items/innkjop/InnkjopUtskrift.h"
#include "items/innkjop/Lister.h"
#include "widgets/DbEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>

namespace innkjop {
namespace {

const QString kKilde = QStringLiteral("BestillingsdataSource");

// Reads what is on order of the item the editor stands on, while the page is shown.
class Side : public QWidget {
public:
    explicit Side(QWidget* parent) : QWidget(parent) {}
    QTableWidget* tabell = nullptr;
    QLabel* feil = nullptr;
    std::vector<PaaBestilling> paa;
    QString varenr;

    Table* varer() const
    {
        TDataFiler* d = DataFiler();
        return d ? d->table(QStringLiteral("VareRegister")) : nullptr;
    }
    // Empties the table, the kept lines and the message before anything can return, so a closed or
    // empty register, an item being inserted or a failed read leaves no lines of the item before.
    void fyll()
    {
        Table* t = varer();
        tabell->setRowCount(0);
        paa.clear();
        feil->clear();
        if (!t || !t->isOpen() || t->isEmpty() || t->state() == Table::State::Insert)
            return;
        varenr = t->fieldByName(QStringLiteral("Varenr"))->asString();
        QString err;
        const auto lest = BestilltAvVare(*t, varenr, &err);
        if (!lest) {
            feil->setText(QStringLiteral("Kan ikke lese bestillingene: ") + err);
            return;
        }
        paa = *lest;
        VisListe(tabell, BestilltListe(varenr, paa));
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        // This table is opened the first time the page is shown, not when the page is built; one
        // already open is left as it is.
        if (TDataFiler* d = DataFiler())
            if (Table* t = d->table(QStringLiteral("BestillingsdataTable")); t && !t->isOpen())
                OpenTable(*t);
        fyll();
    }
};

DbEdit* boks(QWidget* p, const char* felt, const char* navn)
{
    auto* e = new DbEdit(p);
    e->setObjectName(QLatin1String(navn));
    e->setDataField(QLatin1String(felt));
    e->setProperty("datakilde", kKilde);
    e->setFixedWidth(vareskjema::kNumberWidth);
    return e;
}

} // namespace

QWidget* LagBestillingsside(QTabWidget* tabs)
{
    auto* s = new Side(tabs);
    s->setObjectName(QStringLiteral("BestillingSide"));
    tabs->addTab(s, QStringLiteral("Bestilling"));
    QGridLayout* g = vareskjema::pageGrid(s);
    // r is the row that the rest of the page counts from: heading at r, list at r + 1, message at
    // r + 2, buttons at r + 3.
    const int r = vareskjema::numberColumn(g, 0, {{"Bestillingsnivå", boks(s, "Bestillingsnivaa", "DBEBestillingsnivaa")},
                                                  {"Minste antall", boks(s, "MinsteAntall", "DBEMinsteAntall")},
                                                  {"Pakning", boks(s, "Pakning", "DBEPakning")}});
    auto* forklaring = new QLabel(QStringLiteral("Forslaget tar med varen når på lager og i bestilling er på eller under"
                                                 " \"Minimum\", og foreslår det som fyller opp til bestillingsnivået,"
                                                 " minst \"Minste antall\" og i hele pakninger (i leverandørens enhet)."),
                                  s);
    forklaring->setWordWrap(true);
    g->addWidget(forklaring, 0, 3, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("I bestilling nå:"), s), r, 0, 1, 2);
    s->tabell = new QTableWidget(s);
    s->tabell->setObjectName(QStringLiteral("IBestillingNaa"));
    VisListe(s->tabell, BestilltListe({}, {}));
    s->tabell->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s->tabell->verticalHeader()->hide();
    g->addWidget(s->tabell, r + 1, 0, 1, 4);
    s->feil = new QLabel(s);
    g->addWidget(s->feil, r + 2, 0, 1, 4);
    auto* knapper = new QHBoxLayout;
    auto* vis = new QPushButton(QStringLiteral("Forhåndsvis"), s);
    vis->setObjectName(QStringLiteral("IBestillingVis"));
    auto* csv = new QPushButton(QStringLiteral("CSV ..."), s);
    csv->setObjectName(QStringLiteral("IBestillingCsv"));
    // In a dialog a push button is auto-default, and Enter in one of the boxes could press it.
    for (QPushButton* b : {vis, csv}) {
        b->setAutoDefault(false);
        knapper->addWidget(b);
    }
    knapper->addStretch(1);
    g->addLayout(knapper, r + 3, 0, 1, 4);
    // The list is made at the click from what fyll last kept, without a new read.
    QObject::connect(vis, &QPushButton::clicked, s, [s] { ForhaandsvisListe(BestilltListe(s->varenr, s->paa)); });
    QObject::connect(csv, &QPushButton::clicked, s, [s] {
        ListeTilRegneark(s, BestilltListe(s->varenr, s->paa), QStringLiteral("i-bestilling.csv"));
    });
    // A hidden page skips the read, since showEvent reads again when it comes up. s is the context
    // object, so the connection ends with the page.
    if (TDataFiler* d = DataFiler())
        if (DataSource* items = d->source(QStringLiteral("VareRegisterSource")))
            QObject::connect(items, &DataSource::recordChanged, s, [s] {
                if (s->isVisible())
                    s->fyll();
            });
    g->setColumnStretch(3, 1);
    g->setRowStretch(r + 1, 1);
    return s;
}

} // namespace innkjop
