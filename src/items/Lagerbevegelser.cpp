/*
 * Builds and runs a modal window with one item's stock changes over a range of days, and keeps the
 * list and its sums in step with the two date boxes. The constructor reads the history once to
 * find the first day, opens a read-only cursor of its own on that range, and connects the date
 * boxes last. From then on a changed date goes through Oppdater, which first refilters the cursor
 * in visUtvalg and then fetches new figures for visSummer. Printing and export work on that same
 * filtered cursor, while the stock check goes back to the register.
 */
#include "items/Lagerbevegelser.h"

#include "app/core/Dato.h"
#include "app/core/Tall.h"
#include "app/dialogs/MsgForm.h"
#include "app/kt_reg.h"
#include "data/Lagerbeholdning.h"
#include "data/engine/Field.h"
#include "data/schema/LagerbevegelseTabell.h"
#include "data/tabell/Tableuni.h"
#include "export/ExportSaveDialog.h"
#include "items/LagerbevegelserCsv.h"
#include "items/LagerbevegelserKontroll.h"
#include "print/TablePrint.h"
#include "widgets/DbGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// The sums and the two parts in the stock text pass through here, so they share two decimals and
// digit grouping and can be compared by eye.
QString figur(double x)
{
    return tall::tekst(x, 'f', 2, tall::Grupper::Ja);
}

// A text as the filter language quotes it.
QString sitert(const QString& text)
{
    // Doubling each quote keeps one inside an item number from ending the literal: A'1 becomes
    // 'A''1'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QDateEdit* datoBoks(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(dato::kFormat);
    return d;
}

} // namespace

// Item number and title are copied here, from the row the register stands on, so the window keeps
// to that item. An early return leaves bevegelser_ closed, which aapen() reports and
// VisLagerbevegelser takes as the sign not to run the window.
TLagerbevegelser::TLagerbevegelser(Table& items, QWidget* parent)
    : QDialog(parent), items_(items), bevegelser_(items.engine())
{
    setObjectName(QStringLiteral("Lagerbevegelser"));
    varenr_ = items.fieldByName(QStringLiteral("Varenr"))->asString();
    tittel_ = QStringLiteral("Lagerbevegelser ") + varenr_ + QStringLiteral("  ")
              + items.fieldByName(QStringLiteral("Tekst"))->asString();
    setWindowTitle(tittel_);
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    auto* meny = new QMenuBar(this);
    layout->setMenuBar(meny);
    QMenu* fil = meny->addMenu(QStringLiteral("&Fil"));
    fil->addAction(QStringLiteral("Skriv ut"), QKeySequence(Qt::CTRL | Qt::Key_P), this, [this] { SkrivUt(); });
    fil->addAction(QStringLiteral("Eksporter til regneark, csv"), this, [this] { EksporterTilRegneark(); });
    fil->addSeparator();
    fil->addAction(QStringLiteral("Lukk"), this, [this] { reject(); });
    QMenu* kontroll = meny->addMenu(QStringLiteral("&Kontroll"));
    kontroll->addAction(QStringLiteral("Kontroller lagerbeholdning"), this, [this] { KontrollerLagerbeholdning(); });

    auto* rad = new QHBoxLayout;
    FraDato = datoBoks(this, "FraDato");
    TilDato = datoBoks(this, "TilDato");
    rad->addWidget(new QLabel(QStringLiteral("Fra:"), this));
    rad->addWidget(FraDato);
    rad->addWidget(new QLabel(QStringLiteral("til og med:"), this));
    rad->addWidget(TilDato);
    rad->addStretch(1);
    layout->addLayout(rad);

    Grid = new DbGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditingAllowed(false);
    layout->addWidget(Grid, 1);
    SumLabel = new QLabel(this);
    SumLabel->setObjectName(QStringLiteral("SumLabel"));
    BeholdningLabel = new QLabel(this);
    BeholdningLabel->setObjectName(QStringLiteral("BeholdningLabel"));
    BeholdningLabel->setWordWrap(true);
    layout->addWidget(SumLabel);
    layout->addWidget(BeholdningLabel);

    // The range starts on the item's first change and ends today; its sums
    // are read with that first day.
    QString err;
    const QDate idag = QDate::currentDate();
    // The invalid QDate leaves the start open, since the first day is what this call is to find.
    const std::optional<lagerbevegelse::Utsnitt> utsnitt = lagerbevegelse::UtsnittAv(items_, varenr_, QDate(), idag, &err);
    if (!utsnitt) {
        TableError(0, QStringLiteral("Kan ikke lese lagerbevegelsene"), lagerbevegelse::kTabell, err);
        return;
    }
    // An item without changes gets today as its start. A first change dated after today is capped
    // to today, so the range never starts after its end.
    FraDato->setDate(utsnitt->forste.isValid() ? std::min(utsnitt->forste, idag) : idag);
    TilDato->setDate(idag);

    bevegelser_.databaseName = items.databaseName;
    bevegelser_.tableName = lagerbevegelse::kTabell;
    const std::optional<bool> rolle = lagerbevegelse::HarRolle(items_, &err);
    // Tests whether there is an answer at all, not the answer: a plain false is valid and picks
    // the definition without that column further down.
    if (!rolle) {
        TableError(0, QStringLiteral("Kan ikke lese lagerbevegelsene"), lagerbevegelse::kTabell, err);
        return;
    }
    bevegelser_.definition = &lagerbevegelse::Definisjon(*rolle);
    bevegelser_.readOnly = true;
    kilde_.setDataSet(&bevegelser_);
    if (!visUtvalg()) // opens the history on its first range
        return;
    visSummer(*utsnitt, err);
    // The item and register are the window's own: the title says them.
    for (const char* f : {"Varenr", "Register"})
        bevegelser_.fieldByName(QLatin1String(f))->setVisible(false);
    Grid->setDataSource(&kilde_);
    // Connected only now, so that the setDate calls above don't run Oppdater on a cursor that has
    // no table yet.
    connect(FraDato, &QDateEdit::dateChanged, this, [this] { Oppdater(); });
    connect(TilDato, &QDateEdit::dateChanged, this, [this] { Oppdater(); });
}

void TLagerbevegelser::Oppdater()
{
    if (!visUtvalg())
        return;
    QString err;
    // err is passed by reference, so visSummer sees what UtsnittAv wrote into it. A by-value
    // parameter could be copied before that call had run.
    visSummer(lagerbevegelse::UtsnittAv(items_, varenr_, FraDato->date(), TilDato->date(), &err), err);
}

// Puts the range in the dates into the cursor's filter, and opens the cursor the first time. Later
// calls find it open and change just the filter.
bool TLagerbevegelser::visUtvalg()
{
    const QDate fra = FraDato->date(), til = TilDato->date();
    // The end is the day after the last one, exclusive, because a change carries a time of day:
    // with 3 March as the last day the test is Tid < 4 March, and a change at 15:30 on the 3rd is
    // included.
    const QString filter = QStringLiteral("Varenr = ") + sitert(varenr_) + QStringLiteral(" AND Tid >= ")
                           + dato::tekst(fra) + QStringLiteral(" AND Tid < ") + dato::tekst(til.addDays(1));
    // The order matters: the filter is in place before the first opening, and a failed step stops
    // the ones after it.
    const bool ok = bevegelser_.setFilterText(filter) && bevegelser_.setFiltered(true)
                    && (bevegelser_.isOpen() || OpenTable(bevegelser_));
    if (!ok && bevegelser_.isOpen()) // a closed one has said why as it failed to open
        TableError(0, QStringLiteral("Kan ikke lese lagerbevegelsene"), bevegelser_.tableName, bevegelser_.lastError());
    return ok;
}

// The texts name the days in the date boxes, so u must have been read for that same range. err is
// used only when u is empty.
void TLagerbevegelser::visSummer(const std::optional<lagerbevegelse::Utsnitt>& u, const QString& err)
{
    // The range's sum is the stock at its end less the stock before it, both
    // looked up, where adding up every row of a long history took a scan.
    if (!u) {
        SumLabel->clear();
        BeholdningLabel->setText(QStringLiteral("Beholdningen kan ikke leses: ") + err);
        return;
    }
    const QDate fra = FraDato->date(), til = TilDato->date();
    const lagerbevegelse::Beholdning& b = u->slutt;
    // With 10 in stock before the range and 14 at its end, the sum shown is 4.
    SumLabel->setText(QStringLiteral("Sum endringer ") + dato::tekst(fra) + QStringLiteral(" – ")
                      + dato::tekst(til) + QStringLiteral(": ") + figur(b.sum() - u->foer.sum()));
    QString tekst = QStringLiteral("På lager ved slutten av ") + dato::tekst(til) + QStringLiteral(": ") + figur(b.sum());
    // A history that does not start from nothing starts from what its first change found.
    if (b.inngaaende != 0)
        tekst += QStringLiteral("  (") + figur(b.inngaaende) + QStringLiteral(" før første lagerbevegelse + ")
                 + figur(b.endringer) + QStringLiteral(" i endringer)");
    BeholdningLabel->setText(tekst);
}

void TLagerbevegelser::SkrivUt()
{
    const QString periode = QStringLiteral(" fra ") + dato::tekst(FraDato->date()) + QStringLiteral(" til ")
                            + dato::tekst(TilDato->date());
    QStringList summer;
    // SumLabel is empty when the figures could not be read. It is then left out of the print, and
    // the other label brings the reason.
    for (const QLabel* l : {SumLabel, BeholdningLabel})
        if (!l->text().isEmpty())
            summer << l->text();
    PrintTable(bevegelser_, tittel_, {tittel_ + periode}, summer);
}

void TLagerbevegelser::EksporterTilRegneark()
{
    // The file name is appended directly to the folder, which therefore has to end in a separator.
    const QString name = AskExportFileName(this, skarvonapath(QStringLiteral("export")) + QStringLiteral("lagerbevegelser.csv"),
                                           QStringLiteral("CSV-filer (*.csv)"), QStringLiteral("csv"));
    // An empty name writes nothing. The result is dropped because the export gives its own message
    // when it fails.
    if (!name.isEmpty())
        LagerbevegelserCsv(bevegelser_, name);
}

void TLagerbevegelser::KontrollerLagerbeholdning()
{
    // Gets the register, not the history cursor, so neither the item nor the dates shown here
    // limit the check.
    VisLagerkontroll(this, items_);
}

void VisLagerbevegelser(QWidget* parent, Table& items)
{
    // A row still being inserted is turned away like an empty register. isOpen comes first, so the
    // other tests are made on an open table.
    if (!items.isOpen() || items.isEmpty() || items.state() == Table::State::Insert) {
        MsgDialog(QStringLiteral("Ingen vare å vise lagerbevegelser for"), QString(), QString(), MsgInformation);
        return;
    }
    TLagerbevegelser w(items, parent);
    if (w.aapen())
        w.exec();
}
