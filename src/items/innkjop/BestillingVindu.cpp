/*
 * Shows one order in a modal window and passes the user's changes on to the functions that store
 * it. b_ is the order as last read or saved: an edit is made on a copy, and lagre takes the copy
 * over only when it was stored. vis redraws the whole window from b_ and lets the status decide
 * which controls can be used. When saving, sending or closing the order is refused, it is read
 * again, so that the window shows what is stored.
 */
#include "items/innkjop/BestillingVindu.h"
#include "items/innkjop/Visning.h"

#include "app/core/Tall.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/MsgForm.h"
#include "data/engine/Table.h"
#include "items/innkjop/InnkjopCsv.h"
#include "items/innkjop/InnkjopUtskrift.h"
#include "items/innkjop/Mottak.h"
#include "items/innkjop/MottakVindu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace innkjop {
namespace {

// The header labels in the constructor and the list of cell texts in vis follow this order. The
// columns from KAntall on, except KEnhet, are numbers and are aligned right by that rule, so a new
// text column among them needs an exception too.
enum Kolonne { KVarenr, KLeverVarenr, KTekst, KAntall, KEnhet, KPris, KSum, KMottatt, KRest, KAntallKolonner };

// A quantity typed by the user: the strict form of a booking, above 0.
std::optional<double> lesAntall(const QString& tekst)
{
    const std::optional<double> x = tall::les(tekst.trimmed());
    if (!x) {
        // The message is shown here, so a caller that gets nullopt just stops.
        MsgDialog(QStringLiteral("\"") + tekst.trimmed() + QStringLiteral("\" er ikke et tall"), QString(), QString(), MsgError);
        return std::nullopt;
    }
    if (*x <= 0) {
        MsgDialog(QStringLiteral("Antallet må være større enn 0"), QString(), QString(), MsgError);
        return std::nullopt;
    }
    return x;
}

} // namespace

// Keeps a reference to the table, which must outlive the window, but owns its order.
TBestilling::TBestilling(Table& items, Bestilling b, QWidget* parent) : QDialog(parent), items_(items), b_(std::move(b))
{
    setObjectName(QStringLiteral("Bestilling"));
    auto* l = new QVBoxLayout(this);
    Hode = new QLabel(this);
    Hode->setObjectName(QStringLiteral("BestillingHode"));
    l->addWidget(Hode);
    Linjer = new QTableWidget(0, KAntallKolonner, this);
    Linjer->setObjectName(QStringLiteral("BestillingLinjer"));
    Linjer->setHorizontalHeaderLabels({QStringLiteral("Varenr"), QStringLiteral("Lev. varenr"), QStringLiteral("Tekst"),
                                       QStringLiteral("Antall"), QStringLiteral("Enhet"), QStringLiteral("Pris"),
                                       QStringLiteral("Sum"), QStringLiteral("Mottatt"), QStringLiteral("Rest")});
    Linjer->setSelectionBehavior(QAbstractItemView::SelectRows);
    Linjer->verticalHeader()->hide();
    Linjer->horizontalHeader()->setSectionResizeMode(KTekst, QHeaderView::Stretch);
    // The header items exist because setHorizontalHeaderLabels made them above; before that call
    // horizontalHeaderItem would return null.
    for (int k = KAntall; k < KAntallKolonner; ++k)
        if (k != KEnhet)
            Linjer->horizontalHeaderItem(k)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(Linjer, 1);
    auto* ny = new QHBoxLayout;
    ny->addWidget(new QLabel(QStringLiteral("Varenr:"), this));
    NyVarenr = new QLineEdit(this);
    NyVarenr->setObjectName(QStringLiteral("NyVarenr"));
    ny->addWidget(NyVarenr);
    ny->addWidget(new QLabel(QStringLiteral("Antall:"), this));
    NyAntall = new QLineEdit(this);
    NyAntall->setObjectName(QStringLiteral("NyAntall"));
    NyAntall->setFixedWidth(80);
    ny->addWidget(NyAntall);
    LeggTilKnapp = knapp(this, QStringLiteral("Legg &til"), "LeggTil");
    FjernKnapp = knapp(this, QStringLiteral("&Fjern linje"), "FjernLinje");
    ny->addWidget(LeggTilKnapp);
    ny->addWidget(FjernKnapp);
    ny->addStretch(1);
    l->addLayout(ny);
    auto* knapper = new QHBoxLayout;
    SendKnapp = knapp(this, QStringLiteral("&Send"), "Send");
    ForhaandsvisKnapp = knapp(this, QStringLiteral("Forhånds&vis"), "Forhaandsvis");
    SkrivUtKnapp = knapp(this, QStringLiteral("Skriv &ut"), "SkrivUt");
    CsvKnapp = knapp(this, QStringLiteral("&CSV ..."), "Csv");
    MottakKnapp = knapp(this, QStringLiteral("Vare&mottak"), "Varemottak");
    AvsluttKnapp = knapp(this, QStringLiteral("&Avslutt resten"), "AvsluttResten");
    SlettKnapp = knapp(this, QStringLiteral("S&lett"), "Slett");
    QPushButton* lukk = knapp(this, QStringLiteral("Lu&kk"), "Lukk");
    for (QPushButton* k : {SendKnapp, ForhaandsvisKnapp, SkrivUtKnapp, CsvKnapp, MottakKnapp, AvsluttKnapp, SlettKnapp})
        knapper->addWidget(k);
    knapper->addStretch(1);
    knapper->addWidget(lukk);
    l->addLayout(knapper);

    connect(LeggTilKnapp, &QPushButton::clicked, this, &TBestilling::LeggTil);
    connect(NyAntall, &QLineEdit::returnPressed, this, &TBestilling::LeggTil);
    // Enter in the item number moves on to the quantity, and Enter there adds the line, so lines
    // can be typed in without the mouse.
    connect(NyVarenr, &QLineEdit::returnPressed, NyAntall, [this] { NyAntall->setFocus(Qt::TabFocusReason); });
    connect(FjernKnapp, &QPushButton::clicked, this, &TBestilling::Fjern);
    connect(SendKnapp, &QPushButton::clicked, this, &TBestilling::Send);
    connect(AvsluttKnapp, &QPushButton::clicked, this, &TBestilling::AvsluttResten);
    // The list is made from b_ at the click, so it includes the changes saved since the window was
    // opened.
    connect(ForhaandsvisKnapp, &QPushButton::clicked, this, [this] { ForhaandsvisListe(BestillingListe(b_)); });
    connect(SkrivUtKnapp, &QPushButton::clicked, this, [this] { SkrivUtListe(BestillingListe(b_)); });
    connect(CsvKnapp, &QPushButton::clicked, this, [this] {
        ListeTilRegneark(this, BestillingListe(b_), QStringLiteral("bestilling-%1.csv").arg(b_.nr));
    });
    // The receiving window gets only the order's number, not b_. What it stores is seen here first
    // when the order is read again.
    connect(MottakKnapp, &QPushButton::clicked, this, [this] {
        VisVaremottak(this, items_, b_.nr);
        lesPaaNytt();
    });
    connect(SlettKnapp, &QPushButton::clicked, this, [this] {
        if (!JaNei(QStringLiteral("Slette bestilling %1?").arg(b_.nr), false))
            return;
        QString err;
        // On success the window closes, as the order it shows is gone. On failure it stays open
        // with b_ unchanged.
        if (!SlettBestilling(items_, b_, &err))
            MsgDialog(QStringLiteral("Kan ikke slette bestillingen"), err, QString(), MsgError);
        else
            accept();
    });
    connect(lukk, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before the first vis, so filling the table already sends this signal; fyller_
    // keeps it from being taken for typing.
    connect(Linjer, &QTableWidget::cellChanged, this, &TBestilling::antallEndret);
    vis();
    resize(900, 480);
}

void TBestilling::vis()
{
    // Setting the items below sends cellChanged. Without this flag antallEndret would take each
    // quantity filled in for one typed by the user, and save the order.
    fyller_ = true;
    setWindowTitle(QStringLiteral("Bestilling %1").arg(b_.nr));
    const QString naar = b_.sendt.isValid() ? QLatin1Char(' ') + b_.sendt.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                            : QString();
    // The label shows rich text, so the supplier's name is escaped; an & or < in it would
    // otherwise be read as markup. The four texts are given in one arg call, so a "%3" within the
    // name is not replaced in turn.
    Hode->setText(QStringLiteral("<b>Bestilling %1</b> til %2 &nbsp;&nbsp; status: <b>%3</b>%4 &nbsp;&nbsp; sum: %5")
                      .arg(b_.nr)
                      .arg(LeverandoerNavn(b_.levernr, b_.leverNavn).toHtmlEscaped(), b_.status, naar, beloep(b_.sum())));
    // New orders can be edited, sent and deleted; sent ones can be received or have their rest
    // closed. With any other status only preview, print, CSV and the close button remain.
    const bool ny = b_.status == status::kNy, sendt = b_.status == status::kSendt;
    Linjer->setRowCount(int(b_.linjer.size()));
    for (int r = 0; r < int(b_.linjer.size()); ++r) {
        const Linje& x = b_.linjer[size_t(r)];
        const QStringList celler{x.varenr, x.leverVarenr, x.tekst, antall(x.antall), x.enhet, beloep(x.pris),
                                 beloep(x.sum()), antall(x.mottatt), antall(x.rest())};
        for (int k = 0; k < KAntallKolonner; ++k) {
            auto* it = new QTableWidgetItem(celler[k]);
            Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (ny && k == KAntall)
                f |= Qt::ItemIsEditable;
            it->setFlags(f);
            if (k >= KAntall && k != KEnhet)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one that stood in the cell.
            Linjer->setItem(r, k, it);
        }
    }
    // The text column is left out because it stretches to fill the width.
    for (int k = 0; k < KAntallKolonner; ++k)
        if (k != KTekst)
            Linjer->resizeColumnToContents(k);
    Linjer->resizeRowsToContents();
    for (QWidget* w : std::initializer_list<QWidget*>{NyVarenr, NyAntall, LeggTilKnapp, FjernKnapp, SendKnapp, SlettKnapp})
        w->setEnabled(ny);
    MottakKnapp->setEnabled(sendt);
    AvsluttKnapp->setEnabled(sendt);
    // Cleared last, after everything that changes a cell.
    fyller_ = false;
}

// ny is the edited copy. LagreLinjer gives it its new version and the lines as stored, and it then
// replaces b_; keeping the old b_ would make the next save fail on its version.
bool TBestilling::lagre(Bestilling ny)
{
    QString err;
    if (!LagreLinjer(items_, ny, &err)) {
        MsgDialog(QStringLiteral("Kan ikke lagre bestillingen"), err, QString(), MsgError);
        // The edit is dropped. If another machine had changed the order, b_ now has that change
        // and its version, and the user can make the edit again on top of it.
        lesPaaNytt();
        return false;
    }
    b_ = std::move(ny);
    vis();
    return true;
}

// If the order cannot be read, b_ stays as it was. vis runs in both cases, which also takes a
// rejected quantity out of its cell.
void TBestilling::lesPaaNytt()
{
    QString err;
    if (std::optional<Bestilling> b = LesBestilling(items_, b_.nr, &err))
        b_ = std::move(*b);
    vis();
}

void TBestilling::LeggTil()
{
    const std::optional<double> x = lesAntall(NyAntall->text());
    if (!x)
        return;
    QString err;
    const std::optional<QString> varenr = FinnVarenr(items_, NyVarenr->text(), &err);
    // The item is looked up only when its number was found, so err holds the message of whichever
    // step failed.
    std::optional<Linje> l = varenr ? LinjeAvVare(items_, *varenr, *x, &err) : std::nullopt;
    if (!l) {
        MsgDialog(QStringLiteral("Kan ikke legge til varen"), err, QString(), MsgError);
        return;
    }
    Bestilling ny = b_;
    ny.linjer.push_back(*l);
    // The fields are emptied only after a successful save; after a failure the user can correct
    // what was typed.
    if (lagre(std::move(ny))) {
        NyVarenr->clear();
        NyAntall->clear();
        NyVarenr->setFocus();
    }
}

void TBestilling::Fjern()
{
    // currentRow is -1 when no row is chosen. A row's number is also the line's index, since vis
    // fills the table in the order of b_.linjer; sorting the table would break this.
    const int r = Linjer->currentRow();
    if (r < 0 || r >= int(b_.linjer.size()))
        return;
    Bestilling ny = b_;
    ny.linjer.erase(ny.linjer.begin() + r);
    lagre(std::move(ny));
}

void TBestilling::antallEndret(int row, int column)
{
    if (fyller_ || column != KAntall || row < 0 || row >= int(b_.linjer.size()))
        return;
    const std::optional<double> x = lesAntall(Linjer->item(row, column)->text());
    if (!x) {
        // Puts the old quantity back in the cell, as b_ was never changed.
        vis();
        return;
    }
    Bestilling ny = b_;
    ny.linjer[size_t(row)].antall = *x;
    // Redraws on success and failure alike, so the line's sum and the order's total follow the
    // quantity shown.
    lagre(std::move(ny));
}

void TBestilling::Send()
{
    if (!JaNei(QStringLiteral("Sende bestilling %1 til %2? \"I bestilling\" økes med antallene.")
                   .arg(b_.nr)
                   .arg(LeverandoerNavn(b_.levernr, b_.leverNavn)),
               true))
        return;
    QString err;
    // Takes b_ itself and not a copy: SendBestilling changes it only after everything is stored.
    // AvsluttRest below is used in the same way.
    if (!SendBestilling(items_, b_, &err)) {
        MsgDialog(QStringLiteral("Kan ikke sende bestillingen"), err, QString(), MsgError);
        lesPaaNytt();
        return;
    }
    vis();
}

void TBestilling::AvsluttResten()
{
    if (!JaNei(QStringLiteral("Avslutte bestilling %1? Det som ikke er kommet, trekkes fra \"I bestilling\".").arg(b_.nr), false))
        return;
    QString err;
    if (!AvsluttRest(items_, b_, &err)) {
        MsgDialog(QStringLiteral("Kan ikke avslutte bestillingen"), err, QString(), MsgError);
        lesPaaNytt();
        return;
    }
    vis();
}

void VisBestilling(QWidget* parent, Table& items, int nr)
{
    QString err;
    std::optional<Bestilling> b = LesBestilling(items, nr, &err);
    if (!b) {
        MsgDialog(QStringLiteral("Kan ikke åpne bestillingen"), err, QString(), MsgError);
        return;
    }
    TBestilling w(items, std::move(*b), parent);
    // exec returns when the window is closed, so the window and its order can live on the stack.
    w.exec();
}

} // namespace innkjop
