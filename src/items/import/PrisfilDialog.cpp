/*
 * Shows what a price file would do to the item register, and writes it when the user asks. Data
 * runs one way: bytes to text, text to records, then records, mapping, choices and the register's
 * items to a plan that four list models show. A changed box restarts the chain at the step it
 * affects and always ends in a new plan. The boxes themselves hold the mapping, which is read back
 * from them when needed. Importing hands over the very plan on display, and the dialog closes only
 * once that is saved.
 */
#include "items/import/PrisfilDialog.h"

#include "app/IniStore.h"
#include "app/keys/PrisfilKeys.h"
#include "app/dialogs/MsgForm.h"
#include "data/engine/Table.h"
#include "items/import/OppsettGjetning.h"
#include "items/import/PrisSammendrag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace prisfil;

namespace {

constexpr qint64 kStandardMaksMB = 200;
constexpr double kStandardVarsel = 20;

const Tegnsett kTegnsett[] = {Tegnsett::Utf8, Tegnsett::Windows1252, Tegnsett::Utf16Le, Tegnsett::Utf16Be};
// In the order of the Skilletegn box's entries, since the box's index picks from this array.
const QChar kSkilletegn[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};

// Indexed together with the models, the tabs and the counts in lagPlan, so all of them must keep
// this order.
const char* const kListeTitler[] = {"Nye varer", "Endrede priser", "Uendrede", "Kan ikke leses"};

qint64 maksBytes()
{
    // Zero or less means the standard limit. The widening to 64 bits comes before the
    // multiplication: 2048 MB is 2147483648 bytes, one more than a 32-bit int holds.
    const qint32 mb = ReadIniInteger(ini::PrisfilMaksMB);
    return (mb > 0 ? qint64(mb) : kStandardMaksMB) * 1024 * 1024;
}

double varselProsent()
{
    const double p = ReadIniFloat(ini::PrisfilVarselProsent);
    // A setting of 0 gives the standard 20, not a mark on every change; 0 can still be chosen in
    // the box.
    return p > 0 ? p : kStandardVarsel;
}

QComboBox* combo(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

} // namespace

// Builds the boxes, fills them from the file, connects them, and only then reads the register and
// makes the first plan. The table is kept by reference and must outlive the dialog.
TPrisfilForm::TPrisfilForm(Table& varer, const QString& sti, QByteArray bytes, QWidget* parent)
    : QDialog(parent), varer_(varer), sti_(sti), bytes_(std::move(bytes))
{
    setWindowTitle(QStringLiteral("Importer prisfil"));
    resize(1040, 760);
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(new QLabel(QStringLiteral("Fil: ") + QFileInfo(sti).fileName() + QStringLiteral("   (")
                                    + QFileInfo(sti).absolutePath() + QStringLiteral(")   Register: ") + varer.databaseName,
                                this));

    auto* filBoks = new QGroupBox(QStringLiteral("Filen"), this);
    auto* filRad = new QHBoxLayout(filBoks);
    Tegnsett = combo(filBoks);
    // Inside the class the name Tegnsett means the combo box, so the enum needs its namespace.
    for (const prisfil::Tegnsett t : kTegnsett)
        Tegnsett->addItem(tegnsettNavn(t), int(t));
    Skilletegn = combo(filBoks);
    Skilletegn->addItems({QStringLiteral("; (semikolon)"), QStringLiteral("tabulator"), QStringLiteral(", (komma)")});
    Overskrift = new QCheckBox(QStringLiteral("Første linje er overskrift"), filBoks);
    filRad->addWidget(new QLabel(QStringLiteral("Tegnsett:"), filBoks));
    filRad->addWidget(Tegnsett);
    filRad->addSpacing(16);
    filRad->addWidget(new QLabel(QStringLiteral("Skilletegn:"), filBoks));
    filRad->addWidget(Skilletegn);
    filRad->addSpacing(16);
    filRad->addWidget(Overskrift);
    filRad->addStretch();
    hoved->addWidget(filBoks);

    auto* kolBoks = new QGroupBox(QStringLiteral("Kolonner"), this);
    auto* kol = new QGridLayout(kolBoks);
    OppsettNavn = combo(kolBoks);
    OppsettNavn->setEditable(true);
    // A typed name does not become an entry by itself; LagreOppsettClick adds it once the mapping
    // is saved.
    OppsettNavn->setInsertPolicy(QComboBox::NoInsert);
    OppsettNavn->setMinimumWidth(180);
    OppsettNavn->lineEdit()->setPlaceholderText(QStringLiteral("leverandørens navn"));
    OppsettNavn->addItems(lagredeOppsett());
    LagreOppsett = new QPushButton(QStringLiteral("&Lagre oppsett"), kolBoks);
    Noekkel = combo(kolBoks);
    Noekkel->addItem(feltNavn(Felt::Varenr), int(Felt::Varenr));
    Noekkel->addItem(feltNavn(Felt::LeverVarenr), int(Felt::LeverVarenr));
    Tallform = combo(kolBoks);
    // Before "::" only types and namespaces are looked up, so this finds the enum although the
    // combo box has the same name.
    Tallform->addItem(QStringLiteral("1 234,50"), int(Tallform::Komma));
    Tallform->addItem(QStringLiteral("1234.50"), int(Tallform::Punktum));
    kol->addWidget(new QLabel(QStringLiteral("Oppsett:"), kolBoks), 0, 0);
    kol->addWidget(OppsettNavn, 0, 1);
    kol->addWidget(LagreOppsett, 0, 2);
    kol->addWidget(new QLabel(QStringLiteral("Nøkkel:"), kolBoks), 0, 4);
    kol->addWidget(Noekkel, 0, 5);
    kol->addWidget(new QLabel(QStringLiteral("Tall:"), kolBoks), 0, 6);
    kol->addWidget(Tallform, 0, 7);
    for (int i = 0; i < kAntallFelt; ++i) {
        Kolonne[size_t(i)] = combo(kolBoks);
        // Four label and box pairs to a row, below the row of general settings: i = 5 gives row 2,
        // with the label in column 2 and the box in column 3.
        const int rad = 1 + i / 4, plass = (i % 4) * 2;
        kol->addWidget(new QLabel(feltNavn(Felt(i)) + QLatin1Char(':'), kolBoks), rad, plass);
        kol->addWidget(Kolonne[size_t(i)], rad, plass + 1);
    }
    hoved->addWidget(kolBoks);

    auto* valgBoks = new QGroupBox(QStringLiteral("Valg"), this);
    auto* valg = new QGridLayout(valgBoks);
    LeggTilNye = new QCheckBox(QStringLiteral("Legg til nye varer"), valgBoks);
    LeggTilNye->setChecked(true);
    OppdaterTekst = new QCheckBox(QStringLiteral("Oppdater varetekster"), valgBoks);
    BeregnPriser = new QRadioButton(QStringLiteral("Behold påslaget og beregn kostpris og utpris"), valgBoks);
    BeregnPriser->setChecked(true);
    BareInnpris = new QRadioButton(QStringLiteral("Lagre bare innprisen"), valgBoks);
    Varsel = new QDoubleSpinBox(valgBoks);
    Varsel->setRange(0, 1000);
    Varsel->setDecimals(0);
    Varsel->setSuffix(QStringLiteral(" %"));
    Varsel->setValue(varselProsent());
    valg->addWidget(LeggTilNye, 0, 0);
    valg->addWidget(OppdaterTekst, 1, 0);
    valg->addWidget(BeregnPriser, 0, 1);
    valg->addWidget(BareInnpris, 1, 1);
    valg->addWidget(new QLabel(QStringLiteral("Marker endringer over:"), valgBoks), 0, 2);
    valg->addWidget(Varsel, 0, 3);
    valg->setColumnStretch(4, 1);
    hoved->addWidget(valgBoks);

    Lister = new QTabWidget(this);
    const PlanModell::Liste lister[] = {PlanModell::Liste::Nye, PlanModell::Liste::Endrede, PlanModell::Liste::Uendrede,
                                       PlanModell::Liste::Avviste};
    // One model and one tab for each list. The Endrede model must stay at index 1, where the
    // Varsel connection below expects it.
    for (size_t i = 0; i < modeller_.size(); ++i) {
        modeller_[i] = new PlanModell(lister[i], this);
        modeller_[i]->setVarselProsent(Varsel->value());
        auto* view = new QTableView(Lister);
        view->setModel(modeller_[i]);
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setColumnWidth(0, 60);
        view->setColumnWidth(1, lister[i] == PlanModell::Liste::Avviste ? 700 : 130);
        view->setColumnWidth(2, 280);
        Lister->addTab(view, QString::fromUtf8(kListeTitler[i]));
    }
    hoved->addWidget(Lister, 1);

    Status = new QLabel(this);
    Status->setWordWrap(true);
    hoved->addWidget(Status);
    auto* knapper = new QDialogButtonBox(this);
    // The accept role closes nothing here, as the button box's accepted signal is not connected.
    // Importer calls accept() itself, so a cancelled or failed import leaves the dialog open.
    ImporterKnapp = knapper->addButton(QStringLiteral("&Importer"), QDialogButtonBox::AcceptRole);
    knapper->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    hoved->addWidget(knapper);

    // What the file itself says, before any box is connected.
    oppdaterer_ = true;
    // The order matters from here on: the separator is guessed from decoded text, the header from
    // split records, and the mapping from both.
    Tegnsett->setCurrentIndex(Tegnsett->findData(int(finnTegnsett(bytes_))));
    lesTekst();
    const QChar sep = finnSkilletegn(tekst_);
    // finnSkilletegn returns one of these three, so the search always finds it.
    Skilletegn->setCurrentIndex(int(std::find(std::begin(kSkilletegn), std::end(kSkilletegn), sep) - std::begin(kSkilletegn)));
    delOpp();
    Overskrift->setChecked(harOverskrift(poster_));
    visKolonner();
    Prisoppsett start = gjettOppsett(poster_, Overskrift->isChecked());
    const QString sist = sistBrukteOppsett();
    // The mapping last used wins over the guess. If it cannot be read, the guess stands.
    if (Prisoppsett lagret; !sist.isEmpty() && lesOppsett(sist, &lagret)) {
        start = lagret;
        OppsettNavn->setCurrentText(lagret.navn);
    } else {
        // Filling an empty combo box selects its first entry. Without this, a guessed mapping
        // would carry the name of a saved one.
        OppsettNavn->setCurrentText(QString());
    }
    // Must follow visKolonner, which makes the column entries that are selected here.
    visOppsett(start);
    ny_ = nyVare(varer_);
    oppdaterer_ = false;

    // activated comes only from the user's choice, so filling the boxes in code does not start
    // this. The separator and the header tick are kept as they stand, not guessed again.
    connect(Tegnsett, &QComboBox::activated, this, [this] {
        lesTekst();
        delOpp();
        visKolonner();
        lagPlan();
    });
    connect(Skilletegn, &QComboBox::activated, this, [this] {
        delOpp();
        visKolonner();
        lagPlan();
    });
    // The header tick changes which records are data, not how the text is split, so delOpp is not
    // needed.
    connect(Overskrift, &QCheckBox::toggled, this, [this] {
        visKolonner();
        lagPlan();
    });
    connect(OppsettNavn, &QComboBox::activated, this, [this](int i) { velgOppsett(OppsettNavn->itemText(i)); });
    connect(LagreOppsett, &QPushButton::clicked, this, &TPrisfilForm::LagreOppsettClick);
    // currentIndexChanged also fires when code changes a box. That is why visKolonner and
    // visOppsett set oppdaterer_ while they work.
    for (QComboBox* c : Kolonne)
        connect(c, &QComboBox::currentIndexChanged, this, &TPrisfilForm::lagPlan);
    connect(Noekkel, &QComboBox::currentIndexChanged, this, &TPrisfilForm::lagPlan);
    connect(Tallform, &QComboBox::currentIndexChanged, this, &TPrisfilForm::lagPlan);
    // BareInnpris needs no connection: the two radio buttons share a parent and exclude each
    // other, so choosing it toggles BeregnPriser.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{LeggTilNye, OppdaterTekst, BeregnPriser})
        connect(b, &QAbstractButton::toggled, this, &TPrisfilForm::lagPlan);
    // The limit only affects how changes are marked, so the model is told and the plan is left
    // alone.
    connect(Varsel, &QDoubleSpinBox::valueChanged, this, [this](double v) { modeller_[1]->setVarselProsent(v); });
    connect(ImporterKnapp, &QPushButton::clicked, this, &TPrisfilForm::Importer);
    connect(knapper, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (lesRegister())
        lagPlan();
}

TPrisfilForm::~TPrisfilForm() = default;

void TPrisfilForm::lesTekst()
{
    // Decodes from the original bytes each time, so a wrong encoding tried first loses nothing.
    tekst_ = dekod(bytes_, prisfil::Tegnsett(Tegnsett->currentData().toInt()));
}

void TPrisfilForm::delOpp()
{
    // With nothing selected the index is -1, and ";" is used.
    poster_ = prisfil::delOpp(tekst_, kSkilletegn[std::max(0, Skilletegn->currentIndex())]);
}

void TPrisfilForm::visKolonner()
{
    // The first line that reads names the columns: by its titles, or by what it holds.
    const Post* forste = nullptr;
    for (const Post& p : poster_)
        if (p.grunn.isEmpty()) {
            forste = &p;
            break;
        }
    const int antall = forste ? int(forste->felt.size()) : 0;
    // The old value is put back at the end instead of false, because the constructor calls this
    // with the flag already set and needs it to stay set.
    const bool gammel = oppdaterer_;
    oppdaterer_ = true;
    for (QComboBox* c : Kolonne) {
        // The entries carry the column counted from 0, with -1 for none, while the text shown
        // counts from 1. A box not filled before has no data and gives -1.
        const int valgt = c->currentData().isValid() ? c->currentData().toInt() : -1;
        c->clear();
        c->addItem(QStringLiteral("(ikke i filen)"), -1);
        for (int k = 0; k < antall; ++k) {
            QString vis = forste->felt[k].trimmed();
            if (vis.size() > 18)
                vis = vis.left(18) + QStringLiteral("…");
            c->addItem(QString::number(k + 1) + QStringLiteral(": ") + vis, k);
        }
        // A column the file no longer has stays chosen, so another separator
        // or encoding tried and taken back leaves the mapping as it was.
        if (valgt >= antall)
            c->addItem(QString::number(valgt + 1) + QStringLiteral(": (ikke i filen)"), valgt);
        c->setCurrentIndex(std::max(0, c->findData(valgt)));
    }
    oppdaterer_ = gammel;
}

void TPrisfilForm::visOppsett(const Prisoppsett& o)
{
    const bool gammel = oppdaterer_;
    oppdaterer_ = true;
    Noekkel->setCurrentIndex(Noekkel->findData(int(o.noekkel)));
    Tallform->setCurrentIndex(Tallform->findData(int(o.tallform)));
    for (int i = 0; i < kAntallFelt; ++i) {
        QComboBox* c = Kolonne[size_t(i)];
        const int k = o.kolonne[size_t(i)];
        // A saved mapping may point past this file's columns. The entry is added so that oppsett()
        // reads back the same column instead of -1.
        if (k >= 0 && c->findData(k) < 0)
            c->addItem(QString::number(k + 1) + QStringLiteral(": (ikke i filen)"), k);
        c->setCurrentIndex(std::max(0, c->findData(k)));
    }
    oppdaterer_ = gammel;
}

// Builds the mapping from the boxes on each call, so it always matches what is on screen. The
// choices below the mapping are not part of it.
Prisoppsett TPrisfilForm::oppsett() const
{
    Prisoppsett o;
    o.navn = OppsettNavn->currentText().trimmed();
    o.noekkel = Felt(Noekkel->currentData().toInt());
    o.tallform = prisfil::Tallform(Tallform->currentData().toInt());
    for (int i = 0; i < kAntallFelt; ++i)
        o.kolonne[size_t(i)] = Kolonne[size_t(i)]->currentData().isValid() ? Kolonne[size_t(i)]->currentData().toInt() : -1;
    return o;
}

void TPrisfilForm::velgOppsett(const QString& navn)
{
    Prisoppsett o;
    // A mapping that cannot be read leaves the boxes and the plan as they were.
    if (!lesOppsett(navn, &o))
        return;
    visOppsett(o);
    // visOppsett holds back the plans its box changes would start, so a single one is made here.
    lagPlan();
}

void TPrisfilForm::LagreOppsettClick()
{
    QString feil;
    const Prisoppsett o = oppsett();
    if (!lagreOppsett(o, &feil)) {
        MsgDialog(QStringLiteral("Kan ikke lagre oppsettet"), feil, QString(), MsgError);
        return;
    }
    // MatchFixedString ignores case, so saving "bolt" when "Bolt" is listed adds no second entry.
    if (OppsettNavn->findText(o.navn, Qt::MatchFixedString) < 0)
        OppsettNavn->addItem(o.navn);
    Status->setText(QStringLiteral("Oppsettet «") + o.navn + QStringLiteral("» er lagret."));
}

bool TPrisfilForm::lesRegister()
{
    QString feil;
    if (!lesVarer(varer_, &register_, &feil)) {
        // Items and plan are emptied together, so the lists do not show changes worked out from an
        // earlier reading of the register.
        register_.clear();
        plan_ = {};
        for (PlanModell* m : modeller_)
            m->setPlan(&plan_);
        ImporterKnapp->setEnabled(false);
        // The label shows this as rich text, so the error is escaped; a "<" in it would otherwise
        // be taken for markup.
        Status->setText(QStringLiteral("<font color=\"#b00000\">Kan ikke lese vareregisteret: ") + feil.toHtmlEscaped()
                        + QStringLiteral("</font>"));
        return false;
    }
    return true;
}

// Makes the whole plan anew from the boxes and the items already in memory, without reading the
// table's records again. A mapping that lacks something gives an empty plan, the reason in red and
// a disabled button.
void TPrisfilForm::lagPlan()
{
    if (oppdaterer_)
        return;
    const Prisoppsett o = oppsett();
    const QString mangel = o.mangel();
    plan_ = {};
    if (mangel.isEmpty() && varer_.def()) {
        Valg v;
        v.leggTilNye = LeggTilNye->isChecked();
        v.oppdaterTekst = OppdaterTekst->isChecked();
        v.beregnPriser = BeregnPriser->isChecked();
        std::span<const Post> data(poster_);
        // The check for an empty list is needed, as subspan(1) on an empty span is undefined. Each
        // record carries its own line number, so leaving out the header does not shift the lines
        // reported.
        if (Overskrift->isChecked() && !data.empty())
            data = data.subspan(1);
        plan_ = prisfil::lagPlan(data, o, v, register_, ny_, *varer_.def());
    }
    // The models are given the plan again after each change to it, also when it has become empty.
    for (PlanModell* m : modeller_)
        m->setPlan(&plan_);
    const size_t antall[] = {plan_.nye.size(), plan_.endrede.size(), plan_.uendrede.size(), plan_.avviste.size()};
    for (int i = 0; i < Lister->count(); ++i)
        Lister->setTabText(i, QString::fromUtf8(kListeTitler[i]) + QStringLiteral(" (") + QString::number(antall[i])
                                  + QLatin1Char(')'));
    // Unchanged items and refused lines give nothing to write, so they alone do not enable the
    // button.
    ImporterKnapp->setEnabled(mangel.isEmpty() && (!plan_.nye.empty() || !plan_.endrede.empty()));
    if (!mangel.isEmpty()) {
        Status->setText(QStringLiteral("<font color=\"#b00000\">") + mangel.toHtmlEscaped() + QStringLiteral("</font>"));
        return;
    }
    QString tekst = QStringLiteral("%1 nye, %2 endrede og %3 uendrede varer; %4 %5 kan ikke leses.")
                        .arg(antall[0])
                        .arg(antall[1])
                        .arg(antall[2])
                        .arg(antall[3])
                        .arg(antall[3] == 1 ? QStringLiteral("linje") : QStringLiteral("linjer"));
    if (plan_.nyeIkkeLagtTil > 0)
        tekst += QStringLiteral(" %1 varer som ikke finnes i registeret legges ikke til.").arg(plan_.nyeIkkeLagtTil);
    Status->setText(tekst.toHtmlEscaped());
}

void TPrisfilForm::Importer()
{
    // Only new and changed items are written, so they make up the length of the progress bar. The
    // method is public and may be called without the button, hence the test for 0.
    const int total = int(plan_.nye.size() + plan_.endrede.size());
    if (total == 0)
        return;
    QProgressDialog fremdrift(QStringLiteral("Importerer priser ..."), QStringLiteral("Avbryt"), 0, total, this);
    fremdrift.setWindowTitle(QStringLiteral("Importer prisfil"));
    fremdrift.setWindowModality(Qt::WindowModal);
    fremdrift.setMinimumDuration(400);
    // The end reached clears no "Avbryt" given at the last ask.
    fremdrift.setAutoReset(false);
    fremdrift.setValue(0);
    Resultat r;
    QString feil;
    // Passes the same plan and new-item values that the preview was made from. The callback's
    // return value tells utfoerPlan whether to go on; false means the user has cancelled.
    const Utfall u = utfoerPlan(varer_, plan_, ny_, [&](int gjort, int alle) {
        fremdrift.setValue(gjort);
        // An import that asks more than once is up from its first ask, and
        // hears "Avbryt" at each one, the one that shows it included.
        if (gjort < alle)
            fremdrift.show();
        // Events are handled only while the progress window is visible. Being window modal, it
        // then blocks the boxes behind it, so the user cannot change them and replace plan_ during
        // the write.
        if (fremdrift.isVisible())
            QCoreApplication::processEvents();
        return !fremdrift.wasCanceled();
    }, &r, &feil);
    // Takes the progress window away before a message box opens. What happened is judged by the
    // returned Utfall, not by the window.
    fremdrift.reset();
    switch (u) {
    case Utfall::Lagret: {
        QString tekst = sammendragTekst(r);
        if (!r.vist)
            tekst += QStringLiteral("\n\nVareregisteret kan ikke leses på nytt og viser de gamle prisene til det oppdateres.");
        // The import is saved either way; only the choice offered next time is lost.
        if (const Prisoppsett o = oppsett(); !o.navn.isEmpty() && !merkBruktOppsett(o.navn))
            tekst += QStringLiteral("\n\nKan ikke lagre i brukerens innstillinger at oppsettet ") + o.navn
                     + QStringLiteral(" ble brukt sist.");
        if (MsgDialog(QStringLiteral("Importen er ferdig"), tekst, QStringLiteral("Vil du skrive ut sammendraget?"),
                      MsgQuestion))
            skrivUtSammendrag(r, plan_, sti_, varer_.databaseName);
        // Closes whether or not the summary was printed.
        accept();
        return;
    }
    // The dialog stays open with its plan intact, so the import can be started again.
    case Utfall::Avbrutt:
        MsgDialog(QStringLiteral("Importen er avbrutt"), QStringLiteral("Ingenting er endret i vareregisteret."), QString(),
                  MsgInformation);
        return;
    case Utfall::Feilet:
        MsgDialog(QStringLiteral("Importen kunne ikke lagres"), feil, QStringLiteral("Ingenting er endret i vareregisteret."),
                  MsgError);
        // The register as it now stands, for a new look before another try.
        if (lesRegister())
            lagPlan();
        return;
    }
}

void ImporterPrisfil(QWidget* parent, Table& varer, const QString& sti)
{
    QString feil;
    // The file is read before any window is made, so one that cannot be read gives just the
    // message.
    std::optional<QByteArray> bytes = lesPrisfil(sti, maksBytes(), &feil);
    if (!bytes) {
        MsgDialog(QStringLiteral("Kan ikke importere prisfilen"), feil, QString(), MsgError);
        return;
    }
    // The bytes are moved, not copied, as the file may be large. exec() returns only when the
    // dialog is closed, so the table reference is needed no longer than this call.
    TPrisfilForm form(varer, sti, std::move(*bytes), parent);
    form.exec();
}

void ImporterPrisfil(QWidget* parent, Table& varer)
{
    const QString sti = QFileDialog::getOpenFileName(parent, QStringLiteral("Importer prisfil"), QString(),
                                                     QStringLiteral("Prisfiler (*.csv *.txt *.tsv *.skv);;Alle filer (*)"));
    // A cancelled file dialog returns an empty path, and then nothing happens.
    if (!sti.isEmpty())
        ImporterPrisfil(parent, varer, sti);
}
