/*
 * Runs the calculator window, where entries gather in a checkable list and the checked rows are
 * added up. A number arrives by Enter in eInn or by dropping a figure label on it; SettInnTall
 * evaluates it against listSum_ and puts it in row 0. SummerListe then derives the sum, count,
 * average, second calculation and tax from the rows' texts and marks. Code that sets marks blocks
 * the list's signals, so the summing is done once after the last change. The constructor restores
 * the saved panels and list, closing saves them, and Kalkulator() keeps a pointer to the window.
 */
#include "tools/KalkulatorUnit.h"
#include "app/dialogs/TitleBar.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/dialogs/MsgForm.h"
#include "app/Updater.h"
#include "app/kt_reg.h"
#include "app/textfil.h"
#include "info/ModuleName.h"
#include "info/isysinfo.h"
#include "tools/KalkulatorTall.h"
#include "tools/KalkulatorWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace {

const QString kWindowName = QStringLiteral("KalkulatorForm");
// The figures from kInnHeight to kSnittHeight are in pixels. layoutPanels takes the panel heights
// from them instead of asking the contents, so a panel that gets one more row needs a larger
// figure here.
constexpr int kInnHeight = 30;
constexpr int kKnappHeight = 24;
constexpr int kMvaHeight = 58;
constexpr int kSumHeight = 22;
constexpr int kRegneHeight = 30;
constexpr int kSnittHeight = 70;
// Longest line taken from the list file, counting the check mark in front, so 254 characters are
// left for the text.
constexpr int kMaxLine = 255;

// Windows' sky blue and money green.
const QColor kSkyBlue(166, 202, 240);
const QColor kMoneyGreen(192, 220, 192);

QString WithoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

QGridLayout* FigureGrid(QWidget* panel)
{
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// The order matters. restoreState sets controls that buildPanels and buildMenus create, and it
// runs before connectHandlers so that setting them does not start the handlers. The window is
// entered in Kalkulator() last, when it is complete; a newer window replaces an older one there.
TKalkulatorForm::TKalkulatorForm(QWidget* parent)
    : QMainWindow(parent, TitleBar(Qt::Window, TitleButtons::MinimiseClose))
{
    setObjectName(QStringLiteral("KalkulatorForm"));
    setWindowTitle(QStringLiteral("Kalkulator"));
    ClaimModuleName(QStringLiteral("Kalkulator"));
    buildPanels();
    buildMenus();
    // Narrow by design; a user may widen it for long figures.
    setMinimumWidth(kVenstreWidth);
    resize(kVenstreWidth, kDesignHeight);
    restoreState();
    connectHandlers();
    Kalkulator().form = this;
}

// A closed window has already saved itself in closeEvent, so only a visible one saves here. The
// pointer is cleared only if it still names this window, since a newer one may have taken its
// place.
TKalkulatorForm::~TKalkulatorForm()
{
    // The run may end with the calculator still open; its list must not be lost.
    if (isVisible())
        saveState();
    if (Kalkulator().form == this)
        Kalkulator().form = nullptr;
}

// Creates the panels and their contents. Venstrepanel has no layout of its own: the panels
// directly in it are placed by layoutPanels, while the inside of each is laid out by Qt.
void TKalkulatorForm::buildPanels()
{
    Venstrepanel = new TKalkPanel(QStringLiteral("Venstrepanel"), this);
    Venstrepanel->setFrameShape(QFrame::NoFrame);
    setCentralWidget(Venstrepanel);
    Venstrepanel->installEventFilter(this);

    const QFont fixed = [] {
        QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSize(8);
        return f;
    }();
    QFont small = font();
    small.setPointSize(7);

    // Entry.
    InnPanel = new TKalkPanel(QStringLiteral("InnPanel"), Venstrepanel);
    auto* inn = new QHBoxLayout(InnPanel);
    inn->setContentsMargins(3, 3, 3, 3);
    inn->setSpacing(3);
    eInn = new QLineEdit(InnPanel);
    eInn->setObjectName(QStringLiteral("eInn"));
    eInn->setFont(fixed);
    eInn->setAlignment(Qt::AlignRight);
    eInn->installEventFilter(this);
    CKnapp = new QPushButton(QStringLiteral("C"), InnPanel);
    CKnapp->setObjectName(QStringLiteral("CKnapp"));
    CKnapp->setFixedSize(26, kKnappHeight);
    CKnapp->setFocusPolicy(Qt::NoFocus);
    inn->addWidget(eInn, 1);
    inn->addWidget(CKnapp);

    // Number list and its buttons.
    ListePanel = new TKalkPanel(QStringLiteral("ListePanel"), Venstrepanel);
    auto* liste = new QVBoxLayout(ListePanel);
    liste->setContentsMargins(0, 0, 0, 0);
    liste->setSpacing(0);
    TallListe = new QListWidget(ListePanel);
    TallListe->setObjectName(QStringLiteral("TallListe"));
    TallListe->setFont(fixed);
    TallListe->setItemDelegate(new TKalkItemDelegate(kItemHeight, TallListe));
    TallListe->setUniformItemSizes(true);
    TallListe->setMinimumHeight(0);
    Panel1 = new TKalkPanel(QStringLiteral("Panel1"), ListePanel);
    Panel1->setFixedHeight(kKnappHeight + 4);
    auto* knapper = new QHBoxLayout(Panel1);
    knapper->setContentsMargins(1, 2, 1, 2);
    knapper->setSpacing(1);
    const auto knapp = [&](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, Panel1);
        b->setObjectName(name);
        b->setFont(small);
        b->setToolTip(hint);
        // Lets the buttons become narrower than their text in a narrow window. The stretch factor
        // below is the text width plus 8, so the five share the row in proportion to their
        // captions.
        b->setMinimumWidth(1);
        b->setFixedHeight(kKnappHeight);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::NoFocus);
        knapper->addWidget(b, QFontMetrics(small).horizontalAdvance(text) + 8);
        return b;
    };
    AlleKnapp = knapp(QStringLiteral("AlleKnapp"), QStringLiteral("&Alle"), QStringLiteral("Merk alle"));
    InverterKnapp = knapp(QStringLiteral("InverterKnapp"), QStringLiteral("&Inverter"), QString());
    LagreKnapp = knapp(QStringLiteral("LagreKnapp"), QStringLiteral("&Lagre"), QString());
    HentKnapp = knapp(QStringLiteral("HentKnapp"), QStringLiteral("&Hent"), QString());
    SlettKnapp = knapp(QStringLiteral("SlettKnapp"), QStringLiteral("&Slett"),
                       QStringLiteral("Slett alle som ikke er merket"));
    liste->addWidget(TallListe, 1);
    liste->addWidget(Panel1);

    // The name matters: droppedLabel finds a dragged label by it. The flag is true for figures and
    // false for captions.
    const auto label = [](const QString& name, const QString& text, bool value, QWidget* parent) {
        return new TKalkLabel(name, text, value, parent);
    };
    // SummerListe leaves the labels alone for an empty list, so a new window without a saved list
    // shows this starting text.
    const QString zero = KalkFigureText(0.0);

    // Value added tax.
    mvaPanel = new TKalkPanel(QStringLiteral("mvaPanel"), Venstrepanel);
    mvaPanel->setColor(kSkyBlue);
    mvaPanel->setToolTip(QStringLiteral("Dobbelklikk for å hente et tall til utklippstavlen."));
    auto* mva = FigureGrid(mvaPanel);
    mvaTekst = label(QStringLiteral("mvaTekst"), QStringLiteral("mva"), false, mvaPanel);
    mvaLabel = label(QStringLiteral("mvaLabel"), zero, true, mvaPanel);
    mva2label = label(QStringLiteral("mva2label"), QStringLiteral("inkl. mva"), false, mvaPanel);
    inklmvalabel = label(QStringLiteral("inklmvalabel"), zero, true, mvaPanel);
    mvacheck = new QCheckBox(QStringLiteral("mva er inkludert i sum"), mvaPanel);
    mvacheck->setObjectName(QStringLiteral("mvacheck"));
    mvacheck->setFont(small);
    mvacheck->setFocusPolicy(Qt::NoFocus);
    mva->addWidget(mvaTekst, 0, 0);
    mva->addWidget(mvaLabel, 0, 1);
    mva->addWidget(mva2label, 1, 0);
    mva->addWidget(inklmvalabel, 1, 1);
    mva->addWidget(mvacheck, 2, 0, 1, 2);

    // Sum.
    SumPanel = new TKalkPanel(QStringLiteral("SumPanel"), Venstrepanel);
    SumPanel->setColor(QApplication::palette().color(QPalette::Dark));
    SumPanel->setToolTip(QStringLiteral("Dobbelklikk for å hente sum til utklippstavlen."));
    auto* sum = FigureGrid(SumPanel);
    SumTekst = label(QStringLiteral("SumTekst"), QStringLiteral("Sum:"), false, SumPanel);
    ListeSumLabel = label(QStringLiteral("ListeSumLabel"), zero, true, SumPanel);
    QFont bold = ListeSumLabel->font();
    bold.setBold(true);
    SumTekst->setFont(bold);
    ListeSumLabel->setFont(bold);
    KlippEdit = new QLineEdit(SumPanel);
    KlippEdit->setObjectName(QStringLiteral("KlippEdit"));
    KlippEdit->hide();
    sum->addWidget(SumTekst, 0, 0);
    sum->addWidget(ListeSumLabel, 0, 1);

    // The second calculation.
    Regnepanel = new TKalkPanel(QStringLiteral("Regnepanel"), Venstrepanel);
    auto* regne = new QHBoxLayout(Regnepanel);
    regne->setContentsMargins(3, 3, 4, 3);
    regne->setSpacing(3);
    RegneCombo = new QComboBox(Regnepanel);
    RegneCombo->setObjectName(QStringLiteral("RegneCombo"));
    // The order is fixed by its use: SummerListe switches on the index, and the same index is
    // saved with the window.
    RegneCombo->addItems({QStringLiteral("%"), QStringLiteral("/"), QStringLiteral("*")});
    RegneCombo->setFixedWidth(40);
    RegneCombo->setFocusPolicy(Qt::ClickFocus);
    RegneTall = new QLineEdit(Regnepanel);
    RegneTall->setObjectName(QStringLiteral("RegneTall"));
    RegneTall->setFixedWidth(46);
    RegneSum = label(QStringLiteral("RegneSum"), zero, true, Regnepanel);
    regne->addWidget(RegneCombo);
    regne->addWidget(RegneTall);
    regne->addWidget(RegneSum, 1);

    // Count, average, root and square.
    SnittPanel = new TKalkPanel(QStringLiteral("SnittPanel"), Venstrepanel);
    SnittPanel->setColor(kMoneyGreen);
    auto* snitt = FigureGrid(SnittPanel);
    AntallTekst = label(QStringLiteral("AntallTekst"), QStringLiteral("Antall"), false, SnittPanel);
    ListeAntallLabel = label(QStringLiteral("ListeAntallLabel"), QStringLiteral("0"), true, SnittPanel);
    SnittTekst = label(QStringLiteral("SnittTekst"), QStringLiteral("Snitt"), false, SnittPanel);
    ListeSnittLabel = label(QStringLiteral("ListeSnittLabel"), zero, true, SnittPanel);
    KvadratrotTekst = label(QStringLiteral("KvadratrotTekst"), QStringLiteral("Kvadratrot"), false, SnittPanel);
    Kvadratrot = label(QStringLiteral("Kvadratrot"), zero, true, SnittPanel);
    KvadratTekst = label(QStringLiteral("KvadratTekst"), QStringLiteral("Kvadrat"), false, SnittPanel);
    Kvadrat = label(QStringLiteral("Kvadrat"), zero, true, SnittPanel);
    snitt->addWidget(AntallTekst, 0, 0);
    snitt->addWidget(ListeAntallLabel, 0, 1);
    snitt->addWidget(SnittTekst, 1, 0);
    snitt->addWidget(ListeSnittLabel, 1, 1);
    snitt->addWidget(KvadratrotTekst, 2, 0);
    snitt->addWidget(Kvadratrot, 2, 1);
    snitt->addWidget(KvadratTekst, 3, 0);
    snitt->addWidget(Kvadrat, 3, 1);

    InnPanel->raise(); // the entry stays on top when the window is too short for all
}

void TKalkulatorForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Narrow items, so that "Normal" too fits the narrow window.
    bar->setStyleSheet(QStringLiteral("QMenuBar { spacing: 1px; } QMenuBar::item { padding: 2px 4px; }"));
    const auto checkable = [](QMenu* menu, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setCheckable(true);
        return a;
    };

    VisMenu = bar->addMenu(QStringLiteral("Vis"));
    VisSnitt = checkable(VisMenu, QStringLiteral("Snitt"));
    VisMva = checkable(VisMenu, QStringLiteral("Mva"));
    VisAndre = checkable(VisMenu, QStringLiteral("Andre utregning"));
    VisMenu->addSeparator();
    VisJuster = checkable(VisMenu, QStringLiteral("Juster vindu etter antall"));
    VisAlltidOverst = checkable(VisMenu, QStringLiteral("Alltid øverst"));

    ListeMenu = bar->addMenu(QStringLiteral("Liste"));
    MerkAlle = ListeMenu->addAction(QStringLiteral("Merk alle"));
    MerkIngen = ListeMenu->addAction(QStringLiteral("Merk ingen"));
    InverterMerker = ListeMenu->addAction(QStringLiteral("Inverter listemerker"));
    MerkMinMax = ListeMenu->addAction(QStringLiteral("Merk min og max"));
    ListeMenu->addSeparator();
    SlettUmerkede = ListeMenu->addAction(QStringLiteral("Slett umerkede"));
    SlettHele = ListeMenu->addAction(QStringLiteral("Slett hele listen"));
    ListeMenu->addSeparator();
    MsModus = checkable(ListeMenu, QStringLiteral("Microsoft Kalkulator modus"));

    HjelpMenu = bar->addMenu(QStringLiteral("Hjelp"));
    HjelpMenu->addAction(QStringLiteral("Systeminformasjon"), this, [] { ShowSystemInfo(); });
    Oppdater = HjelpMenu->addAction(QStringLiteral("Oppdater direkte fra internett"));

    MiniAction = bar->addAction(QStringLiteral("Mini"));
}

// Several signals end in SummerListe, which recomputes everything from the controls, so an extra
// call changes nothing. mvacheck and the menu items use clicked and triggered, which setChecked
// does not emit, so refreshing the marks when the menu opens starts no handler.
void TKalkulatorForm::connectHandlers()
{
    connect(CKnapp, &QPushButton::clicked, this, &TKalkulatorForm::CKnappClick);
    connect(AlleKnapp, &QPushButton::clicked, this, &TKalkulatorForm::MerkAlleClick);
    connect(InverterKnapp, &QPushButton::clicked, this, &TKalkulatorForm::InverterClick);
    connect(LagreKnapp, &QPushButton::clicked, this, &TKalkulatorForm::LagreListe);
    connect(HentKnapp, &QPushButton::clicked, this, &TKalkulatorForm::HentListe);
    connect(SlettKnapp, &QPushButton::clicked, this, &TKalkulatorForm::SlettUmerkedeClick);

    connect(TallListe, &QListWidget::itemChanged, this, &TKalkulatorForm::SummerListe);
    connect(TallListe, &QListWidget::itemClicked, this, &TKalkulatorForm::SummerListe);
    connect(RegneCombo, &QComboBox::currentIndexChanged, this, &TKalkulatorForm::SummerListe);
    connect(RegneTall, &QLineEdit::textChanged, this, &TKalkulatorForm::SummerListe);
    connect(mvacheck, &QCheckBox::clicked, this, &TKalkulatorForm::SummerListe);

    connect(VisMenu, &QMenu::aboutToShow, this, &TKalkulatorForm::VisMenuPopup);
    connect(VisSnitt, &QAction::triggered, this, [this](bool on) { showPanel(SnittPanel, on); });
    connect(VisMva, &QAction::triggered, this, [this](bool on) { showPanel(mvaPanel, on); });
    connect(VisAndre, &QAction::triggered, this, [this](bool on) { showPanel(Regnepanel, on); });
    connect(VisAlltidOverst, &QAction::triggered, this, &TKalkulatorForm::AlltidOverstClick);
    connect(MerkAlle, &QAction::triggered, this, &TKalkulatorForm::MerkAlleClick);
    connect(MerkIngen, &QAction::triggered, this, &TKalkulatorForm::MerkIngenClick);
    connect(InverterMerker, &QAction::triggered, this, &TKalkulatorForm::InverterClick);
    connect(MerkMinMax, &QAction::triggered, this, &TKalkulatorForm::MerkMinMaxClick);
    connect(SlettUmerkede, &QAction::triggered, this, &TKalkulatorForm::SlettUmerkedeClick);
    connect(SlettHele, &QAction::triggered, this, &TKalkulatorForm::SlettHeleClick);
    connect(Oppdater, &QAction::triggered, this, &TKalkulatorForm::OppdaterClick);
    connect(MiniAction, &QAction::triggered, this, &TKalkulatorForm::MiniClick);

    connect(SumTekst, &TKalkLabel::doubleClicked, this, &TKalkulatorForm::CopySum);
    connect(ListeSumLabel, &TKalkLabel::doubleClicked, this, &TKalkulatorForm::CopySum);
    connect(mva2label, &TKalkLabel::doubleClicked, this, &TKalkulatorForm::CopyGrossOrNet);
    connect(inklmvalabel, &TKalkLabel::doubleClicked, this, &TKalkulatorForm::CopyGrossOrNet);
    connect(mvaLabel, &TKalkLabel::doubleClicked, this, &TKalkulatorForm::CopyVat);

    for (TKalkPanel* panel : {Venstrepanel, InnPanel, ListePanel, Panel1, mvaPanel, SumPanel, Regnepanel, SnittPanel})
        connect(panel, &TKalkPanel::clicked, this, [this, panel] { PanelClick(panel); });
}

// ---- Saved state ----

void TKalkulatorForm::restoreState()
{
    const KalkulatorOppsett o =
        KalkParseExtraText(LoadWindowPos(this, kWindowName, kKalkExtraMax), RegneCombo->count());
    SnittPanel->setVisible(o.snitt);
    mvaPanel->setVisible(o.mva);
    Regnepanel->setVisible(o.regne);
    mvacheck->setChecked(o.mvaIncluded);
    RegneCombo->setCurrentIndex(o.regneIndex);
    MsModus->setChecked(o.msMode);
    VisAlltidOverst->setChecked(o.onTop);
    setWindowFlag(Qt::WindowStaysOnTopHint, o.onTop);
    RegneTall->setText(o.regneTall);
    layoutPanels();
    // Comes last, so that its summing sees the restored operator, number and tax box. VisJuster is
    // still unchecked at this point, so loading the rows does not change the restored height.
    HentListe();
}

QString TKalkulatorForm::extraText() const
{
    KalkulatorOppsett o;
    // isHidden tells whether the panel itself was turned off. isVisible would also be false for
    // every panel while the window is hidden, and the choice would be lost.
    o.snitt = !SnittPanel->isHidden();
    o.mva = !mvaPanel->isHidden();
    o.regne = !Regnepanel->isHidden();
    o.mvaIncluded = mvacheck->isChecked();
    o.regneIndex = RegneCombo->currentIndex();
    o.msMode = MsModus->isChecked();
    o.onTop = VisAlltidOverst->isChecked();
    o.regneTall = RegneTall->text();
    return KalkBuildExtraText(o);
}

// Leaves mini mode before the place is stored, so the window opens next time at its normal height
// and not as the small strip.
void TKalkulatorForm::saveState()
{
    const QString extra = extraText();
    if (inMiniMode())
        MiniClick();
    SaveWindowPos(this, kWindowName, extra);
    LagreListe();
}

void TKalkulatorForm::closeEvent(QCloseEvent* e)
{
    saveState();
    e->accept(); // the window lives on, hidden
}

// One file serves both the buttons and the automatic saving, so closing the window replaces the
// list last saved with LagreKnapp.
QString TKalkulatorForm::ListeFil()
{
    return skarvonapath(QStringLiteral("data")) + QStringLiteral("liste.kalkulator");
}

// Writes one line per row: 1 for checked or 0 for unchecked, followed by the text. Writing stops
// at the first failure, but the file is still closed, and the result is false if opening, writing
// or closing fails.
bool TKalkulatorForm::LagreListe()
{
    TextFile file;
    if (CreateTextFile(file, ListeFil()) != 0)
        return false;
    bool written = true;
    for (int row = 0; row < TallListe->count() && written; ++row)
        written = WriteTextLine(file, QLatin1Char(itemChecked(row) ? '1' : '0') + itemText(row)) == 0;
    return CloseTextFile(file) == 0 && written;
}

// Replaces the list with the saved one. If the file is missing or cannot be opened, the rows stay
// as they are and are only summed again.
void TKalkulatorForm::HentListe()
{
    const QString name = ListeFil();
    if (QFileInfo::exists(name)) {
        TextFile file;
        if (OpenTextRead(file, name) == 0) {
            // growBy gets the difference in rows: going from 3 rows to 8 the window grows by 5
            // rows, and from 8 to 3 it shrinks by 5.
            const int before = TallListe->count();
            const QSignalBlocker block(TallListe);
            TallListe->clear();
            QString line;
            bool atEnd = false;
            while (ReadTextLine(file, line, atEnd) == 0 && !atEnd) {
                line.truncate(kMaxLine);
                addItem(line.mid(1), line.startsWith(QLatin1Char('1')));
            }
            CloseTextFile(file);
            if (VisJuster->isChecked())
                growBy(kItemHeight * (TallListe->count() - before));
        }
    }
    SummerListe();
}

// ---- The list ----

void TKalkulatorForm::addItem(const QString& text, bool checked, int row)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    const QSignalBlocker block(TallListe);
    // A negative row means the end of the list; row 0 puts the new item at the top, as SettInnTall
    // does.
    TallListe->insertItem(row < 0 ? TallListe->count() : row, item);
}

QString TKalkulatorForm::itemText(int row) const
{
    const QListWidgetItem* item = TallListe->item(row);
    return item ? item->text() : QString();
}

bool TKalkulatorForm::itemChecked(int row) const
{
    const QListWidgetItem* item = TallListe->item(row);
    return item && item->checkState() == Qt::Checked;
}

// Blocked, because itemChanged is connected to SummerListe and would sum the whole list for each
// row. The caller sums when it has finished.
void TKalkulatorForm::setItemChecked(int row, bool checked)
{
    if (QListWidgetItem* item = TallListe->item(row)) {
        const QSignalBlocker block(TallListe);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Asks checked about a row just before changing that row, so the function may read the row's
// present mark, as InverterClick does.
void TKalkulatorForm::setChecksBlocked(const std::function<bool(int row)>& checked)
{
    for (int row = 0; row < TallListe->count(); ++row)
        setItemChecked(row, checked(row));
}

// Evaluates the entry, adds it as a checked row at the top and sums. *b and /b work on listSum_:
// with a sum of 20, *3 adds a row of 60 and the sum becomes 80. With MsModus on, the other rows
// are unchecked and the sum becomes 60. A refused entry returns early and stays in the field for
// correction.
void TKalkulatorForm::SettInnTall()
{
    const KalkEntryValue v = KalkEvaluateEntry(eInn->text(), listSum_);
    switch (v.status) {
    case KalkEntryStatus::Zero:
        QApplication::beep();
        return;
    case KalkEntryStatus::DivideByZero:
        MsgDialog(QStringLiteral("Kan ikke dele på null."), QString(), QString(), MsgError);
        return;
    case KalkEntryStatus::Overflow:
        MsgDialog(QStringLiteral("Tallet er for stort."), QString(), QString(), MsgError);
        return;
    case KalkEntryStatus::Ok:
        break;
    }
    // The row's text has only two decimals, and SummerListe reads the text back, so 10/3 counts as
    // 3.33.
    addItem(KalkEntryText(v.value), true, 0);
    // One number at a time: "*" or "/" at the start of the next entry works on this one alone.
    if (MsModus->isChecked())
        setChecksBlocked([](int row) { return row == 0; });
    if (VisJuster->isChecked())
        growBy(kItemHeight);
    SummerListe();
    eInn->clear();
}

// Sets every figure from the texts of the checked rows. With 150 and 50 checked the sum is 200,
// the count 2 and the average 100; with no row checked the average is 0. listSum_ is kept for the
// next entry, which may start with * or /.
void TKalkulatorForm::SummerListe()
{
    if (TallListe->count() == 0)
        return;

    double sum = 0.0;
    int count = 0;
    for (int row = 0; row < TallListe->count(); ++row) {
        if (itemChecked(row)) {
            sum += ParseNumber(itemText(row));
            ++count;
        }
    }
    listSum_ = sum;
    count_ = count;
    average_ = count == 0 ? 0.0 : sum / count;

    ListeSumLabel->setText(KalkFigureText(sum));
    ListeSnittLabel->setText(KalkFigureText(average_));
    ListeAntallLabel->setText(QString::number(count));
    if (sum < 0.0) {
        Kvadrat->clear();
        Kvadratrot->clear();
    } else {
        Kvadrat->setText(KalkFigureText(sum * sum));
        Kvadratrot->setText(KalkFigureText(std::sqrt(sum)));
    }

    // With a sum of 200 and 25 in RegneTall the result is 50 for %, 8 for / and 5000 for *. A
    // number of 0 gives 0 for all three, which also keeps / from dividing by zero.
    const double r = ParseNumber(RegneTall->text());
    double result = sum;
    switch (RegneCombo->currentIndex()) {
    case 0:
        result = r == 0.0 ? 0.0 : r * sum / 100.0;
        break;
    case 1:
        result = r == 0.0 ? 0.0 : sum / r;
        break;
    case 2:
        result = r == 0.0 ? 0.0 : r * sum;
        break;
    default:
        break;
    }
    RegneSum->setText(KalkFigureText(result));

    // While the second calculation is shown, tax is worked out from its result and not from the
    // sum. This is why showPanel sums again after a panel is turned on or off.
    vatBase_ = Regnepanel->isHidden() ? sum : result;
    // The rate is 25 %. With the box checked the base includes tax: 125 gives 100 net and 25 tax.
    // Otherwise tax comes on top: 100 gives 125 and 25. grossOrNet_ thus holds net or gross, and
    // mva2label is changed to match.
    if (mvacheck->isChecked()) {
        grossOrNet_ = vatBase_ / 125.0 * 100.0;
        vat_ = vatBase_ - grossOrNet_;
        mva2label->setText(QStringLiteral("eks. mva"));
    } else {
        grossOrNet_ = vatBase_ * 1.25;
        vat_ = grossOrNet_ - vatBase_;
        mva2label->setText(QStringLiteral("inkl. mva"));
    }
    inklmvalabel->setText(KalkFigureText(grossOrNet_));
    mvaLabel->setText(KalkFigureText(vat_));
}

void TKalkulatorForm::CKnappClick()
{
    TallListe->clear();
    eInn->clear();
    eInn->setFocus();
}

void TKalkulatorForm::MerkAlleClick()
{
    setChecksBlocked([](int) { return true; });
    SummerListe();
}

void TKalkulatorForm::MerkIngenClick()
{
    setChecksBlocked([](int) { return false; });
    SummerListe();
}

void TKalkulatorForm::InverterClick()
{
    setChecksBlocked([this](int row) { return !itemChecked(row); });
    SummerListe();
}

// Finds the rows with the smallest and the largest value and unchecks both, leaving the other
// marks as they are. Of equal values the first row is taken, so in a list of equal numbers only
// row 0 is unchecked.
void TKalkulatorForm::MerkMinMaxClick()
{
    if (TallListe->count() == 0)
        return;
    int minRow = 0;
    int maxRow = 0;
    double minValue = ParseNumber(itemText(0));
    double maxValue = minValue;
    for (int row = 1; row < TallListe->count(); ++row) {
        const double value = ParseNumber(itemText(row));
        if (value < minValue) {
            minValue = value;
            minRow = row;
        }
        if (value > maxValue) {
            maxValue = value;
            maxRow = row;
        }
    }
    setItemChecked(minRow, false);
    setItemChecked(maxRow, false);
    SummerListe();
}

// No new summing is needed: the rows removed were unchecked and had no part in the sum.
void TKalkulatorForm::SlettUmerkedeClick()
{
    int deleted = 0;
    const QSignalBlocker block(TallListe);
    // Goes from the bottom up, so removing a row does not shift those still to be looked at.
    // takeItem hands the item over to the caller, who must delete it.
    for (int row = TallListe->count() - 1; row >= 0; --row) {
        if (!itemChecked(row)) {
            delete TallListe->takeItem(row);
            ++deleted;
        }
    }
    if (VisJuster->isChecked())
        growBy(-kItemHeight * deleted);
}

void TKalkulatorForm::SlettHeleClick()
{
    if (VisJuster->isChecked())
        growBy(-kItemHeight * TallListe->count());
    TallListe->clear();
    SummerListe();
}

// ---- Window ----

void TKalkulatorForm::showPanel(TKalkPanel* panel, bool on)
{
    panel->setVisible(on);
    layoutPanels();
    SummerListe();
}

void TKalkulatorForm::VisMenuPopup()
{
    VisSnitt->setChecked(!SnittPanel->isHidden());
    VisMva->setChecked(!mvaPanel->isHidden());
    VisAndre->setChecked(!Regnepanel->isHidden());
}

void TKalkulatorForm::AlltidOverstClick()
{
    // Read before the flag changes, since a hidden calculator must stay hidden.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, VisAlltidOverst->isChecked());
    if (shown)
        show(); // changing the flags hides a shown window
}

int TKalkulatorForm::outerHeight() const
{
    return frameGeometry().height();
}

// Turns a height with the frame into one without: at 250 outside and 220 inside the frame is 30,
// so 400 asks for 370 inside.
void TKalkulatorForm::setOuterHeight(int height)
{
    const int frame = frameGeometry().height() - this->height();
    resize(width(), std::max(0, height - frame));
}

void TKalkulatorForm::growBy(int pixels)
{
    if (pixels != 0)
        resize(width(), std::max(0, height() + pixels));
}

// Mini mode is recognised by the height itself: once the user drags the window to another height
// it is over, and the next MiniClick remembers the new height.
bool TKalkulatorForm::inMiniMode() const
{
    return rememberedHeight_ > 0 && outerHeight() == miniOuterHeight_;
}

void TKalkulatorForm::MiniClick()
{
    if (inMiniMode()) {
        setOuterHeight(rememberedHeight_);
        rememberedHeight_ = 0;
        MiniAction->setText(QStringLiteral("Mini"));
        eInn->setFocus();
    } else {
        rememberedHeight_ = outerHeight();
        setOuterHeight(kMiniHeight);
        // Read back after resizing, because the window's minimum size may keep it taller than
        // kMiniHeight.
        miniOuterHeight_ = outerHeight();
        MiniAction->setText(QStringLiteral("Normal"));
    }
}

void TKalkulatorForm::OppdaterClick()
{
    StartUpdate();
}

void TKalkulatorForm::PanelClick(TKalkPanel* panel)
{
    const QColor chosen = QColorDialog::getColor(panel->color(), this, QStringLiteral("Farge"));
    if (!chosen.isValid())
        return;
    panel->setColor(chosen);
    // The list and ListePanel take Panel1's colour whichever panel was clicked, so they match the
    // button row.
    const QColor bar = Panel1->color();
    ListePanel->setColor(bar);
    QPalette p = TallListe->palette();
    p.setColor(QPalette::Base, bar);
    TallListe->setPalette(p);
}

// Stacks the visible lower panels from the bottom up and gives the list what is left under
// InnPanel. With all four shown and a height of 400 the tops are 330, 300, 278 and 220, and the
// list gets 190. In a window that is too short the list gets 0 and the panels slide up behind
// InnPanel.
void TKalkulatorForm::layoutPanels()
{
    const int w = Venstrepanel->width();
    const int h = Venstrepanel->height();
    InnPanel->setGeometry(0, 0, w, kInnHeight);
    int bottom = h;
    const std::pair<TKalkPanel*, int> lower[] = {
        {SnittPanel, kSnittHeight}, {Regnepanel, kRegneHeight}, {SumPanel, kSumHeight}, {mvaPanel, kMvaHeight}};
    for (const auto& [panel, panelHeight] : lower) {
        if (panel->isHidden())
            continue;
        bottom -= panelHeight;
        panel->setGeometry(0, bottom, w, panelHeight);
    }
    ListePanel->setGeometry(0, kInnHeight, w, std::max(0, bottom - kInnHeight));
}

// ---- Clipboard and dragging ----

void TKalkulatorForm::copyToClipboard(const QString& text)
{
    // Copies the figure as shown, with its two decimals, but without the padding and grouping
    // spaces, so what is pasted is one unbroken number.
    KlippEdit->setText(WithoutSpaces(text));
    QApplication::clipboard()->setText(KlippEdit->text());
}

void TKalkulatorForm::CopySum()
{
    copyToClipboard(ListeSumLabel->text());
}

void TKalkulatorForm::CopyGrossOrNet()
{
    copyToClipboard(inklmvalabel->text());
}

void TKalkulatorForm::CopyVat()
{
    copyToClipboard(mvaLabel->text());
}

// Gives the label named in the dragged data if this window has one by that name and it may be
// dragged, otherwise null. The event filter uses it both to accept a drag and to carry out the
// drop, so the two agree.
TKalkLabel* TKalkulatorForm::droppedLabel(const QMimeData* data) const
{
    const QString name = KalkLabelNameOf(data);
    if (name.isEmpty())
        return nullptr;
    TKalkLabel* label = findChild<TKalkLabel*>(name);
    return label && label->draggable() ? label : nullptr;
}

// ---- Entry keys ----

bool TKalkulatorForm::entryKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // Runs on release, when the press has already gone to the field as typing; a completed action
    // therefore clears or replaces the whole text. A result of false passes the key on to the
    // field.
    switch (key) {
    case Qt::Key_C:
        // Of these four modifiers only Shift alone clears the list as well; the mask leaves out
        // other flags such as the keypad's.
        if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            == Qt::ShiftModifier)
            TallListe->clear();
        eInn->clear();
        return true;
    case Qt::Key_K: {
        const double x = ParseNumber(eInn->text());
        const double square = x * x;
        // A finite x can still have a square too large for a double, such as 1e200.
        if (!std::isfinite(square)) {
            MsgDialog(QStringLiteral("Tallet er for stort."), QString(), QString(), MsgError);
            return true;
        }
        eInn->setText(FormatNumber(0, 0, square));
        return true;
    }
    case Qt::Key_P:
        eInn->setText(FormatNumber(100, 8, std::numbers::pi));
        return true;
    case Qt::Key_R: {
        const double x = ParseNumber(eInn->text());
        if (x < 0.0) {
            MsgDialog(QStringLiteral("Kan ikke ta kvadratroten av et negativt tall."), QString(), QString(),
                      MsgError);
            return true;
        }
        eInn->setText(FormatNumber(100, 8, std::sqrt(x)));
        return true;
    }
    default:
        return false;
    }
}

// Handles the resizing of Venstrepanel and the keys and drops of eInn. True means the event ends
// here, false that the watched widget still gets it.
bool TKalkulatorForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Venstrepanel && e->type() == QEvent::Resize) {
        layoutPanels();
        return false;
    }
    if (watched != eInn)
        return QMainWindow::eventFilter(watched, e);

    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            SettInnTall();
            return true;
        }
        return false;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->isAutoRepeat())
            return false; // one key, one action, however long it is held
        return entryKeyUp(k->key(), k->modifiers());
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (droppedLabel(d->mimeData()))
            d->acceptProposedAction();
        else
            d->ignore();
        // Consumed even when ignored, or QLineEdit would handle the drag itself and take other
        // text.
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        TKalkLabel* label = droppedLabel(d->mimeData());
        if (!label) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        // The dropped figure replaces whatever was typed and is entered at once, as if Enter had
        // been pressed.
        eInn->setText(NumberTrim(label->text()));
        SettInnTall();
        return true;
    }
    default:
        return false;
    }
}

// ---- The run's instance ----

KalkulatorState& Kalkulator()
{
    static KalkulatorState state;
    return state;
}

// Puts a fresh record in place of the old one. This replaces the pointer to the window without
// deleting the window.
void ResetKalkulator()
{
    Kalkulator() = KalkulatorState();
}

// False when no window is registered. A closed window is only hidden, so the same one is shown
// again and brought to the front.
bool ShowKalkulator()
{
    TKalkulatorForm* form = Kalkulator().form;
    if (!form)
        return false;
    form->show();
    form->raise();
    form->activateWindow();
    return true;
}
