/*
 * A dialog that receives goods one line at a time, typed or scanned, against a chosen order or
 * none. The button, Enter in the code box and the scan filter all end in Motta, which reads the
 * quantity, looks up the item, calls MottaVare and tells the result in the status line. b_ holds
 * the chosen order as last read and is empty without one; its version goes with the receipt, so
 * velg reads the order again after a receipt is saved or refused.
 */
#include "items/innkjop/MottakVindu.h"
#include "items/innkjop/Visning.h"

#include "app/core/Tall.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/MsgForm.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "items/SkanneFilter.h"
#include "items/innkjop/Mottak.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace innkjop {

TVaremottak::TVaremottak(Table& items, int nr, QWidget* parent) : QDialog(parent), items_(items)
{
    setObjectName(QStringLiteral("Varemottak"));
    setWindowTitle(QStringLiteral("Varemottak: ") + items.databaseName);
    auto* l = new QVBoxLayout(this);
    auto* topp = new QHBoxLayout;
    topp->addWidget(new QLabel(QStringLiteral("Bestilling:"), this));
    Bestillinger = new QComboBox(this);
    Bestillinger->setObjectName(QStringLiteral("MottakBestilling"));
    topp->addWidget(Bestillinger, 1);
    l->addLayout(topp);
    Linjer = new QTableWidget(0, 6, this);
    Linjer->setObjectName(QStringLiteral("MottakLinjer"));
    Linjer->setHorizontalHeaderLabels({QStringLiteral("Varenr"), QStringLiteral("Tekst"), QStringLiteral("Bestilt"),
                                       QStringLiteral("Mottatt"), QStringLiteral("Rest"), QStringLiteral("Enhet")});
    Linjer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Linjer->setSelectionBehavior(QAbstractItemView::SelectRows);
    Linjer->setFocusPolicy(Qt::NoFocus);
    Linjer->verticalHeader()->hide();
    Linjer->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int k = 2; k <= 4; ++k)
        Linjer->horizontalHeaderItem(k)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(Linjer, 1);
    auto* inn = new QHBoxLayout;
    inn->addWidget(new QLabel(QStringLiteral("Varenr / strekkode:"), this));
    Kode = new QLineEdit(this);
    Kode->setObjectName(QStringLiteral("MottakKode"));
    inn->addWidget(Kode, 1);
    inn->addWidget(new QLabel(QStringLiteral("Antall:"), this));
    Antall = new QLineEdit(QStringLiteral("1"), this);
    Antall->setObjectName(QStringLiteral("MottakAntall"));
    Antall->setFixedWidth(80);
    inn->addWidget(Antall);
    MottaKnapp = new QPushButton(QStringLiteral("&Motta"), this);
    MottaKnapp->setObjectName(QStringLiteral("Motta"));
    // An auto-default button would be clicked by Enter in a text box: this one would receive the
    // goods a second time after returnPressed, and the close button below would shut the window.
    MottaKnapp->setAutoDefault(false);
    inn->addWidget(MottaKnapp);
    l->addLayout(inn);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("MottakStatus"));
    Status->setWordWrap(true);
    l->addWidget(Status);
    Mottatt = new QListWidget(this);
    Mottatt->setObjectName(QStringLiteral("MottattNaa"));
    Mottatt->setMaximumHeight(110);
    l->addWidget(Mottatt);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch(1);
    auto* lukk = new QPushButton(QStringLiteral("Lu&kk"), this);
    lukk->setObjectName(QStringLiteral("LukkMottak"));
    lukk->setAutoDefault(false);
    knapper->addWidget(lukk);
    l->addLayout(knapper);

    connect(lukk, &QPushButton::clicked, this, &QDialog::accept);
    connect(MottaKnapp, &QPushButton::clicked, this, [this] { Motta(Kode->text()); });
    connect(Kode, &QLineEdit::returnPressed, this, [this] { Motta(Kode->text()); });
    // The quantity first, then the code: Enter goes on to the code.
    connect(Antall, &QLineEdit::returnPressed, Kode, [this] { Kode->setFocus(Qt::TabFocusReason); });
    setTabOrder(Bestillinger, Antall);
    setTabOrder(Antall, Kode);
    setTabOrder(Kode, MottaKnapp);
    // activated comes only from the user's own choice; fyllBestillinger changes the index in code
    // and therefore calls velg itself.
    connect(Bestillinger, &QComboBox::activated, this, &TVaremottak::velg);
    // A scan is received at once, whichever box has the focus.
    skanner_ = std::make_unique<SkanneFilter>(SkannerMaksPause(), [this](const QString& kode) {
        Kode->setText(kode);
        Motta(kode);
    });
    // Keys go to whichever child has the focus, so the filter has to sit on each of them; a widget
    // added after this loop would miss scans.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    fyllBestillinger(nr);
    resize(760, 520);
    Kode->setFocus(Qt::OtherFocusReason);
}

// Defined here, where SkanneFilter is a complete type; the header only declares it, and unique_ptr
// must be able to delete it.
TVaremottak::~TVaremottak() = default;

bool TVaremottak::eventFilter(QObject* watched, QEvent* event)
{
    // A key the scan filter takes stops here and does not reach the box; releases are passed to it
    // as well as presses.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && skanner_
        && skanner_->tast(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Lists only the orders that are sent, since MottaVare refuses a new one, and chooses velgNr. When
// that order is not in the list, or the reading fails, the choice falls back to the first entry,
// whose number 0 means no order.
void TVaremottak::fyllBestillinger(int velgNr)
{
    Bestillinger->clear();
    Bestillinger->addItem(QStringLiteral("Uten bestilling"), 0);
    QString err;
    if (const auto aapne = AapneBestillinger(items_, &err)) {
        for (const Bestilling& b : *aapne)
            if (b.status == status::kSendt)
                Bestillinger->addItem(QStringLiteral("%1  %2  (sendt %3)")
                                          .arg(b.nr)
                                          .arg(LeverandoerNavn(b.levernr, b.leverNavn), b.sendt.toString(QStringLiteral("dd.MM.yyyy"))),
                                      b.nr);
    } else {
        melding(QStringLiteral("Kan ikke lese bestillingene: ") + err, false);
    }
    const int i = Bestillinger->findData(velgNr);
    Bestillinger->setCurrentIndex(i < 0 ? 0 : i);
    velg();
}

void TVaremottak::velg()
{
    const int nr = Bestillinger->currentData().toInt();
    b_.reset();
    if (nr) {
        QString err;
        b_ = LesBestilling(items_, nr, &err);
        if (!b_)
            melding(err, false);
    }
    visLinjer();
}

void TVaremottak::visLinjer()
{
    const int n = b_ ? int(b_->linjer.size()) : 0;
    Linjer->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const Linje& x = b_->linjer[size_t(r)];
        const QStringList celler{x.varenr, x.tekst, antall(x.antall), antall(x.mottatt), antall(x.rest()), x.enhet};
        for (int k = 0; k < celler.size(); ++k) {
            auto* it = new QTableWidgetItem(celler[k]);
            if (k >= 2 && k <= 4)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Linjer->setItem(r, k, it);
        }
    }
    for (int k : {0, 2, 3, 4, 5})
        Linjer->resizeColumnToContents(k);
    Linjer->resizeRowsToContents();
    Linjer->setEnabled(n > 0);
}

void TVaremottak::melding(const QString& tekst, bool lagret)
{
    Status->setText(tekst);
    Status->setStyleSheet(lagret ? QString() : QStringLiteral("color: #b00000"));
}

// Returns true only when the receipt is saved. After a refusal the code stays in its box, to be
// corrected or tried again.
bool TVaremottak::Motta(const QString& kode)
{
    const QString antallTekst = Antall->text().trimmed();
    const std::optional<double> x = tall::les(antallTekst);
    if (!x) {
        melding(QStringLiteral("\"") + antallTekst + QStringLiteral("\" er ikke et tall. Ingenting er lagret."), false);
        return false;
    }
    QString err;
    const std::optional<QString> varenr = FinnVarenr(items_, kode, &err);
    if (!varenr) {
        melding(err + QStringLiteral(". Ingenting er lagret."), false);
        return false;
    }
    // Number and version 0 stand for no order; overTillatt stays false, so the first try stops at
    // a surplus and asks.
    Mottak m{b_ ? b_->nr : 0, b_ ? b_->versjon : 0, *varenr, *x};
    MottakSvar s = MottaVare(items_, m, KostprisFraOppsett());
    if (s.utfall == MottakSvar::Utfall::Over) {
        if (!JaNei(s.melding, false)) {
            melding(QStringLiteral("Ikke mottatt: ") + *varenr, false);
            return false;
        }
        // The first call saved nothing, so the second does the whole receipt, checks included; it
        // can still be refused if the order changed while the question stood open.
        m.overTillatt = true;
        s = MottaVare(items_, m, KostprisFraOppsett());
    }
    if (s.utfall != MottakSvar::Utfall::Lagret) {
        // The message stays through velg, which writes to the status line only when reading fails;
        // the version velg fetches is what a new try needs.
        melding(s.melding, false);
        // What another machine changed shows at once.
        if (b_)
            velg();
        return false;
    }
    // The unit of the order's line, or without an order the item's own.
    QString enhet = QStringLiteral(" (varens enhet)");
    if (b_)
        for (const Linje& l : b_->linjer)
            if (l.varenr == *varenr) {
                enhet = l.enhet.isEmpty() ? QString() : QLatin1Char(' ') + l.enhet;
                break;
            }
    // Built while b_ still has the order, because the reloading below replaces it.
    const QString tekst = QStringLiteral("Mottatt %1%2 av %3").arg(antall(*x), enhet, *varenr)
                          + (b_ ? QStringLiteral(" på bestilling %1").arg(b_->nr) : QString())
                          + (s.lukket ? QStringLiteral(". Alt er kommet: bestillingen er lukket.") : QString());
    melding(tekst, true);
    Mottatt->insertItem(0, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss  ")) + tekst);
    // The quantity is left as it stands for the next code.
    Kode->clear();
    Kode->setFocus();
    // MottaVare has raised the order's version, so velg must fetch it or the next receipt would be
    // refused as changed by others. A closed order no longer belongs in the list, which is built
    // anew with none chosen.
    if (b_) {
        if (s.lukket)
            fyllBestillinger(0);
        else
            velg();
    }
    return true;
}

void VisVaremottak(QWidget* parent, Table& items, int nr)
{
    if (!PostRecord(items))
        return;
    // exec returns when the window is closed, so the rereading below runs once, also when nothing
    // was received.
    TVaremottak w(items, nr, parent);
    w.exec();
    // The register's windows show the stock as it now stands.
    RereadTable(items);
}

} // namespace innkjop
