/*
 * Builds the item register window and runs it modally in one of two modes, told apart by whether
 * the quantity panel is shown. VelgFraVareregister sets that panel, runs the window and, when it
 * ends with OK in withdrawal mode, books the quantity on the item the register table then stands
 * on. The grid, the navigator, the searches and the bookings share that one table, so moving its
 * position in one place moves it for the others. Keys pass through eventFilter first: in scan mode
 * a recognised code goes through a queue to BookScan, which books while the window stays open.
 * Every way out goes through done, which can keep the window open when a typed record is not
 * settled.
 */
#include "items/Velgvare.h"

#include "app/core/Tall.h"
#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "app/keys/SkannerKeys.h"
#include "app/keys/VareKeys.h"
#include "app/WindowSystem.h"
#include "app/core/Dato.h"
#include "app/dialogs/MsgForm.h"
#include "data/tabell/Tableuni.h"
#include "data/datafile.h"
#include "data/engine/DataSource.h"
#include "export/data_csv.h"
#include "export/HtmlKatalogMeny.h"
#include "export/sql_vare.h"
#include "export/xmlvare.h"
#include "items/Lagerbevegelser.h"
#include "items/LetUnit.h"
#include "items/SkanneFilter.h"
#include "items/SkanneKoe.h"
#include "items/SkanneOppslag.h"
#include "items/VareForm.h"
#include "items/VareregisterUtskrift.h"
#include "items/varesetu.h"
#include "items/import/PrisfilDialog.h"
#include "items/innkjop/ForslagVindu.h"
#include "items/innkjop/Lister.h"
#include "items/innkjop/MottakVindu.h"
#include "settings/Timesetu.h"
#include "tools/KalkulatorUnit.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"
#include "widgets/Icons.h"
#include "widgets/LiveRefresh.h"

#include <QActionGroup>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names the stored window position. showEvent loads and done saves under this same text, so the
// two must not differ.
const QString kWindowName = QStringLiteral("VAREREGISTER");
// The upper bound of the register numbers, which run from 0 to 24.
constexpr int kRegisters = 25;

// Can be null, and the methods here then do nothing or leave the controls without data. The module
// is asked for at each use and not kept in the window.
TDataFiler* module()
{
    return DataFiler();
}

// D(x): the date in the program's form, at most 10 characters.
QString D(QDate d)
{
    return dato::tekst(d).left(10);
}

// The quantity of "Hent" for a booking: a typed number in the locale's form
// (tall::les), never the lenient reading that makes "1/2" 12. A text that is
// no such number, and 0, book nothing; feil says why, in the window's words.
struct LestAntall {
    // Empty exactly when feil holds a message, so callers test this one and then either use the
    // number or show the text.
    std::optional<double> antall;
    QString feil;
};

// The tests go from the general to the particular, so each refusal gets its own wording: an empty
// box, a text that is no number, then a 0. The value is looked at only once it is known to exist.
LestAntall lesAntall(const QString& tekst)
{
    if (tekst.trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("Skriv antallet som skal tas ut")};
    const std::optional<double> antall = tall::les(tekst);
    // Quotes what was typed back to the user. A text of 30 characters is cut to its first 24 with
    // an ellipsis after them, while one of 24 is shown whole.
    if (!antall) {
        // A long text is not shown whole in the message.
        const QString vist = tekst.size() > 24 ? tekst.left(24) + QChar(0x2026) : tekst;
        return {std::nullopt, QLatin1Char('"') + vist + QStringLiteral("\" er ikke et gyldig antall")};
    }
    if (*antall == 0)
        return {std::nullopt, QStringLiteral("Antallet kan ikke være 0")};
    return {antall, {}};
}

// The second text of the message, shared by the check in "V&elg" and the one after the window has
// ended.
const QString kIngentingBokfoert = QStringLiteral("Ingenting er bokført.");

} // namespace

// The day is a parameter, so the result depends on the arguments alone. Three months are counted
// as 90 days: on 31 March in a common year the limit is 31 December.
QString TVareUttakForm::UtvalgFilter(Utvalg u, QDate today)
{
    switch (u) {
    case AlleVarer:
        return {};
    case PaaLager:
        return QStringLiteral("PAALAGER>0");
    case UnderMinimum:
        // An item that stands exactly at its minimum is not below it: with 5 in stock and a
        // minimum of 5 it is left out.
        return QStringLiteral("PAALAGER<MINIMUM");
    case IkkePaaLager:
        return QStringLiteral("PAALAGER<=0");
    case UtIDag:
        return QStringLiteral("SISTUT=") + D(today);
    case UtSisteUke:
        // The limit day itself is included, so on the 10th this takes withdrawals from the 3rd
        // onwards.
        return QStringLiteral("SISTUT>=") + D(today.addDays(-7));
    case UtSiste3Mnd:
        return QStringLiteral("SISTUT>=") + D(today.addDays(-90));
    case IkkeUt3Mnd:
        // The same limit as the case above with the opposite test, so a dated item falls in
        // exactly one of the two. One last taken out on the limit day itself counts as taken out.
        return QStringLiteral("SISTUT<") + D(today.addDays(-90));
    }
    // Reached only by a value outside the enumeration. There is no default label in the switch, so
    // a compiler can warn when a new selection lacks its case.
    return {};
}

// The controls come first, then their data source, the menus and the register list, and last the
// signals and the event filter. The filter goes on the children that exist at that point, so a
// control must be created before that loop for its keys to be seen.
TVareUttakForm::TVareUttakForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VareUttakForm"));
    setWindowTitle(QStringLiteral("Vareregister"));
    setSizeGripEnabled(true);
    resize(760, 480);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);

    // Tool bar: the table picture, navigator, search and register selector.
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("Panel1"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(6, 4, 6, 4);
    Image1 = new QLabel(tools);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(StyleIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    Image1->setToolTip(QStringLiteral("Tabell"));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    toolRow->addWidget(Image1);
    DBNavigator1 = new DbNavigator(tools);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    toolRow->addWidget(DBNavigator1);
    LetKnapp = new QToolButton(tools);
    LetKnapp->setObjectName(QStringLiteral("LetKnapp"));
    LetKnapp->setIcon(StyleIcon(QStyle::SP_FileDialogContentsView));
    LetKnapp->setIconSize(QSize(22, 22));
    LetKnapp->setAutoRaise(true);
    LetKnapp->setToolTip(QStringLiteral("Let"));
    toolRow->addWidget(LetKnapp);
    SpeedButton1 = new QToolButton(tools);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(PrinterIcon());
    SpeedButton1->setIconSize(QSize(22, 22));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setToolTip(QStringLiteral("Varelager med kostpris"));
    toolRow->addWidget(SpeedButton1);
    toolRow->addSpacing(12);
    VareBaseCombo = new QComboBox(tools);
    VareBaseCombo->setObjectName(QStringLiteral("VareBaseCombo"));
    VareBaseCombo->setMaxVisibleItems(12);
    VareBaseCombo->setMinimumContentsLength(16);
    // The width follows the 16 characters set above and not the longest name, so a long register
    // name does not stretch the tool bar.
    VareBaseCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    toolRow->addWidget(VareBaseCombo);
    toolRow->addSpacing(12);
    KalkisKnapp = new QToolButton(tools);
    KalkisKnapp->setObjectName(QStringLiteral("KalkisKnapp"));
    KalkisKnapp->setText(QStringLiteral("Kalkulator"));
    KalkisKnapp->setToolTip(QStringLiteral("Kalkulator"));
    KalkisKnapp->setAutoRaise(true);
    toolRow->addWidget(KalkisKnapp);
    toolRow->addStretch(1);
    layout->addWidget(tools);

    DBGrid = new DbGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setConfirmDelete(true);
    QFont text(QStringLiteral("Arial"));
    text.setPixelSize(12);
    QFont title = text;
    title.setBold(true);
    DBGrid->setFonts(text, title);
    layout->addWidget(DBGrid, 1);

    HentPanel = new QWidget(this);
    HentPanel->setObjectName(QStringLiteral("HentPanel"));
    auto* hent = new QHBoxLayout(HentPanel);
    hent->setContentsMargins(8, 6, 8, 6);
    auto* hentLabel = new QLabel(QStringLiteral("Hent:"), HentPanel);
    hent->addWidget(hentLabel);
    // The starting quantity. Nothing here puts it back to 1 later, which is how the last typed
    // quantity is still there at the next opening.
    Antall = new QLineEdit(QStringLiteral("1"), HentPanel);
    Antall->setObjectName(QStringLiteral("Antall"));
    Antall->setFixedWidth(90);
    Antall->setAlignment(Qt::AlignRight);
    hentLabel->setBuddy(Antall);
    hent->addWidget(Antall);
    DBEdit1 = new DbEdit(HentPanel);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setDataField(QStringLiteral("ENHET"));
    DBEdit1->setReadOnly(true);
    // The unit only tells what the quantity is counted in, so Tab passes it by on the way from the
    // quantity.
    DBEdit1->setFocusPolicy(Qt::NoFocus);
    DBEdit1->setFixedWidth(60);
    hent->addWidget(DBEdit1);
    hent->addSpacing(12);
    Skannemodus = new QCheckBox(QStringLiteral("Skannemodus"), HentPanel);
    Skannemodus->setObjectName(QStringLiteral("Skannemodus"));
    Skannemodus->setToolTip(QStringLiteral("En skannet strekkode bokføres straks med antallet i Hent"));
    // Reached with Tab only; a click on the box does not itself take the focus.
    Skannemodus->setFocusPolicy(Qt::TabFocus);
    // Restores the stored mode. The box is connected by its clicked signal, which setChecked does
    // not send, so this neither writes the setting back nor shows a message.
    Skannemodus->setChecked(ReadIniBool(ini::Skannemodus));
    hent->addWidget(Skannemodus);
    hent->addStretch(1);
    VelgKnapp = new QPushButton(QStringLiteral("V&elg"), HentPanel);
    VelgKnapp->setObjectName(QStringLiteral("VelgKnapp"));
    VelgKnapp->setIcon(StyleIcon(QStyle::SP_DialogOkButton));
    // Enter in the quantity box presses this button, which completes the path that starts with
    // Enter in the grid.
    VelgKnapp->setDefault(true);
    hent->addWidget(VelgKnapp);
    AvbrytKnapp = new QPushButton(QStringLiteral("&Avbryt"), HentPanel);
    AvbrytKnapp->setObjectName(QStringLiteral("AvbrytKnapp"));
    AvbrytKnapp->setIcon(StyleIcon(QStyle::SP_DialogCancelButton));
    // Without this the button would become the default one as soon as it had the focus; now the
    // default stays with "V&elg".
    AvbrytKnapp->setAutoDefault(false);
    hent->addWidget(AvbrytKnapp);
    layout->addWidget(HentPanel);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    if (TDataFiler* d = module()) {
        // One source for the grid, the navigator and the unit, so the unit shown is that of the
        // item marked in the grid.
        DataSource* source = d->source(QStringLiteral("VareRegisterSource"));
        DBGrid->setDataSource(source);
        DBNavigator1->setDataSource(source);
        DBEdit1->setDataSource(source);
        if (LiveRefresh::enabled())
            new LiveRefresh(this, {DBGrid->gridModel()});
    }

    buildMenus(bar);
    buildPopupMenu();
    BuildRegisterList();

    // The last stage for a scanned code: the queue calls BookScan with it.
    skanneKoe_ = std::make_unique<SkanneKoe>([this](const QString& kode) { BookScan(kode); });
    // The first stage: the filter is fed keys by eventFilter and hands a finished code to the
    // queue. The queue is looked up when a code arrives, so it has to exist before the first key
    // does.
    skanneFilter_ = std::make_unique<SkanneFilter>(SkannerMaksPause(),
                                                   [this](const QString& kode) { skanneKoe_->add(kode); });
    connect(Skannemodus, &QCheckBox::clicked, this, &TVareUttakForm::SkannemodusClick);
    connect(VelgKnapp, &QPushButton::clicked, this, &TVareUttakForm::VelgKnappClick);
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);
    connect(LetKnapp, &QToolButton::clicked, this, &TVareUttakForm::LetKnappClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TVareUttakForm::VarelagerClick);
    connect(KalkisKnapp, &QToolButton::clicked, this, [] { ShowKalkulator(); });
    // The activated signal comes from the user's choice only, so the selection made by
    // BuildRegisterList does not switch registers.
    connect(VareBaseCombo, &QComboBox::activated, this, &TVareUttakForm::VareBaseComboChange);
    connect(DBGrid, &DbGrid::titleClicked, this, &TVareUttakForm::TitleClick);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TVareUttakForm::VisVaredata);
    connect(Image1, &QLabel::customContextMenuRequested, this,
            [this](const QPoint& at) { varemeny->popup(Image1->mapToGlobal(at)); });

    // The window sees keys before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Defined here because the header only declares the three scanner classes, and their unique_ptr
// members need the full types to delete them.
TVareUttakForm::~TVareUttakForm() = default;

// Null when there is no module. It says nothing about whether the table is open, so callers that
// need records test isOpen, and often isEmpty, themselves.
Table* TVareUttakForm::registerTable() const
{
    TDataFiler* d = module();
    return d ? d->table(QStringLiteral("VareRegister")) : nullptr;
}

// Each handler that needs the table fetches it when the entry is chosen, not when the menu is
// built, so the menus can be made before the table is there. An entry whose conditions are not met
// does nothing.
void TVareUttakForm::buildMenus(QMenuBar* bar)
{
    QMenu* fil = bar->addMenu(QStringLiteral("&Fil"));
    QMenu* utskrift = fil->addMenu(QStringLiteral("&Utskrift"));
    utskrift->addAction(QStringLiteral("Varelager med kostpris"), this, &TVareUttakForm::VarelagerClick);
    utskrift->addAction(QStringLiteral("Varelager plukkliste"), this, [this] {
        if (Table* t = registerTable())
            VarelagerPlukkliste(*t);
    });
    QMenu* eksporter = fil->addMenu(QStringLiteral("Eksporter"));
    // The handlers below capture this by value, since the local is gone long before an entry is
    // chosen.
    const QString separator = QStringLiteral(";");
    eksporter->addAction(QStringLiteral("XML utpris"), this, [this] {
        if (Table* t = registerTable())
            XmlUtpris(this, *t);
    });
    eksporter->addAction(QStringLiteral("Prisliste for regneark, csv"), this, [this, separator] {
        if (Table* t = registerTable())
            PrislisteForRegneark(this, *t, separator);
    });
    eksporter->addAction(QStringLiteral("Lagerliste for regneark, csv"), this, [this, separator] {
        if (Table* t = registerTable())
            LagerlisteForRegneark(this, *t, separator);
    });
    fil->addAction(QStringLiteral("Importer prisfil ..."), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen())
            ImporterPrisfil(this, *t);
    });
    QMenu* innkjop = fil->addMenu(QStringLiteral("I&nnkjøp"));
    innkjop->addAction(QStringLiteral("&Bestillingsforslag ..."), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen())
            innkjop::VisBestillingsforslag(this, *t);
    });
    innkjop->addAction(QStringLiteral("B&estillinger ..."), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen())
            innkjop::VisBestillinger(this, *t);
    });
    innkjop->addAction(QStringLiteral("&Varemottak ..."), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen())
            innkjop::VisVaremottak(this, *t, 0);
    });
    innkjop->addAction(QStringLiteral("Varemottak for en &dag ..."), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen())
            innkjop::VisDagensMottak(this, *t);
    });
    fil->addAction(QStringLiteral("&Avslutt"), this, &QDialog::reject);

    QMenu* rediger = bar->addMenu(QStringLiteral("&Rediger"));
    rediger->addAction(QStringLiteral("&Varedata"), this, &TVareUttakForm::VisVaredata);
    // Works on the current item, so an empty register has nothing to show and the entry is passed
    // over.
    QAction* bevegelser = rediger->addAction(QStringLiteral("&Lagerbevegelser"), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen() && !t->isEmpty())
            VisLagerbevegelser(this, *t);
    });
    bevegelser->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    rediger->addAction(QStringLiteral("Oppdater HTML"), this, [this] {
        if (Table* t = registerTable(); t && t->isOpen() && !t->isEmpty())
            OppdaterHtml(*t);
    });

    QMenu* vis = bar->addMenu(QStringLiteral("&Vis"));
    QMenu* utvalg = vis->addMenu(QStringLiteral("&Utvalg"));
    UtvalgGroup = new QActionGroup(this);
    // Checking one selection unchecks the others. SetUtvalg relies on this and only ever sets a
    // mark.
    UtvalgGroup->setExclusive(true);
    const std::pair<Utvalg, const char*> entries[] = {
        {AlleVarer, "&Alle varer"},
        {PaaLager, "&Varer på lager"},
        {UnderMinimum, "Varer under &minimum"},
        {IkkePaaLager, "Varer &IKKE på lager"},
        {UtIDag, "Vare som er tatt ut i dag"},
        {UtSisteUke, "Varer som er tatt ut siste uke"},
        {UtSiste3Mnd, "Varer som er tatt ut siste 3 måneder"},
        {IkkeUt3Mnd, "Varer som IKKE er tatt ut de siste 3 måneder"},
    };
    for (const auto& [u, caption] : entries) {
        QAction* a = utvalg->addAction(QString::fromUtf8(caption));
        a->setCheckable(true);
        // The selection's number travels with the action, so SetUtvalg finds the entry by this
        // value and not by its place in the menu.
        a->setData(int(u));
        // The first mark matches a window that has not set a filter.
        a->setChecked(u == AlleVarer);
        UtvalgGroup->addAction(a);
        // The value is copied into the handler under its own name, because the loop variable is
        // gone when the entry is chosen.
        connect(a, &QAction::triggered, this, [this, u = u] { SetUtvalg(u); });
    }

    QMenu* muligheter = bar->addMenu(QStringLiteral("&Muligheter"));
    muligheter->addAction(QStringLiteral("Korriger feil tegn i varetekst"), this, &TVareUttakForm::KorrigerTekst);
    muligheter->addAction(QStringLiteral("O&ppsett flere vareregistere"), this, &TVareUttakForm::OppsettRegistere);
    muligheter->addAction(QStringLiteral("Lag HTML vareliste for denne database"), this, [this] {
        if (Table* t = registerTable())
            LagHtmlVareliste(this, *t);
    });
    muligheter->addAction(QStringLiteral("Lag HTML index for alle databaser"), this, [this] {
        if (Table* t = registerTable())
            LagHtmlIndex(this, *t);
    });
    muligheter->addAction(QStringLiteral("Konverter til MySQL"), this, [] { VisSqlVareForm(); });
    muligheter->addAction(QStringLiteral("Brukeroppsett"), this, [] { ShowSettingsDialog(); });
}

// The menu behind the table picture. A mouse press on Image1 opens it through eventFilter, and the
// label's context menu signal opens it as well.
void TVareUttakForm::buildPopupMenu()
{
    varemeny = new QMenu(this);
    varemeny->setObjectName(QStringLiteral("varemeny"));
    // Turns a plain function on a table into a menu handler that looks the table up when it runs
    // and does nothing without one. The function pointer is copied into the inner handler, which
    // outlives this method.
    auto onTable = [this](void (*op)(Table&)) {
        return [this, op] {
            if (Table* t = registerTable())
                op(*t);
        };
    };
    // The entry exists only if the hook was set when the window was built. The handler tests the
    // hook again, as it can have been cleared since.
    if (TableKeys().showTableInfo)
        varemeny->addAction(QStringLiteral("Info"), this, [this] {
            if (Table* t = registerTable(); t && TableKeys().showTableInfo)
                TableKeys().showTableInfo(*t);
        });
    varemeny->addAction(QStringLiteral("Frisk opp"), this, onTable(&ReopenTable));
    varemeny->addAction(QStringLiteral("Koble til database"), this, [this] {
        if (Table* t = registerTable())
            ChooseTableDatabase(*t);
    });
    QMenu* verktoy = varemeny->addMenu(QStringLiteral("&Verktøy"));
    verktoy->addAction(QStringLiteral("Lukk tabell og vent ..."), this, [this] {
        if (Table* t = registerTable())
            LockTableUntilOk(*t);
    });
    verktoy->addAction(QStringLiteral("Tøm hele tabellen"), this, onTable(&EmptyWholeTable));
    varemeny->addSeparator();
    varemeny->addAction(QStringLiteral("O&ppsett flere vareregistere"), this, &TVareUttakForm::OppsettRegistere);
}

void TVareUttakForm::VarelagerClick()
{
    if (Table* t = registerTable())
        VarelagerMedKostpris(*t);
}

// Reading stops at the first empty name: with names at 0, 1 and 3 only the first two are listed.
// This keeps each row of the selector equal to its number in the settings, and VareBaseComboChange
// uses the row as that number.
void TVareUttakForm::BuildRegisterList()
{
    // Clearing and filling change the current index, and listeners should not hear of these
    // passing values.
    const QSignalBlocker quiet(VareBaseCombo);
    VareBaseCombo->clear();
    TDataFiler* d = module();
    const Table* lines = d ? d->table(QStringLiteral("VareTable")) : nullptr;
    // Stays -1, which leaves the selector blank, when no listed name is the open register. If two
    // entries carry the same name, the later one is selected.
    int selected = -1;
    for (int n = 0; n < kRegisters; ++n) {
        const QString alias = ReadIniString(ini::VarerDatabaseTekst(n));
        if (alias.isEmpty())
            break;
        VareBaseCombo->addItem(alias);
        if (lines && alias == lines->databaseName)
            selected = n;
    }
    VareBaseCombo->setCurrentIndex(selected);
}

void TVareUttakForm::VareBaseComboChange()
{
    TDataFiler* d = module();
    if (!d)
        return;
    // Read from the settings by row number and not from the text shown, so it is the stored name
    // that counts.
    const QString alias = ReadIniString(ini::VarerDatabaseTekst(VareBaseCombo->currentIndex()));
    if (!alias.isEmpty())
        WriteIniString(ini::VarerDatabaseMappe, alias);
    // A bookmark holds a record key, and the same key in another register can belong to a
    // different item. It is therefore dropped before the switch.
    forgetRememberedItem();
    d->VelgVareregister(alias);
}

// Marks the menu entry as well, so a call from code leaves the menu in step. setChecked does not
// send triggered, so this does not call itself. The limit dates are worked out at this moment and
// do not move until a selection is made again.
void TVareUttakForm::SetUtvalg(Utvalg u)
{
    for (QAction* a : UtvalgGroup->actions())
        if (a->data().toInt() == int(u))
            a->setChecked(true);
    Table* t = registerTable();
    if (!t)
        return;
    if (u == AlleVarer)
        t->setFiltered(false);
    else
        SetTableFilter(*t, UtvalgFilter(u, QDate::currentDate()));
}

// The search goes from narrow to wide: first the text as an item number, then either the nearest
// item or a search in the texts. F7 and the button both end here.
void TVareUttakForm::LetKnappClick()
{
    Table* t = registerTable();
    TDataFiler* d = module();
    if (!t || !d)
        return;
    // Set before the dialog opens and read again after it has closed.
    LetState().fast = true;
    const int answer = LetEtter(this);
    if (answer == 0)
        return;
    const QString wanted = LetState().text;
    if (d->SokVareNr(wanted) != FinnResultat::IkkeFunnet)
        return; // found, or the search failed and has said so
    // The fast search ends at the nearest item and never looks in the texts. With an empty
    // register there is nothing near, and control goes on to the text search.
    if (LetState().fast && t->isOpen() && !t->isEmpty()) {
        t->findNearest({Value::text(wanted)});
        return;
    }
    // Answer 1 continues after the current item, while other answers but 0 start from the first.
    LetITekst(wanted, answer == 1);
}

// Moves the register to the hit, or to the last item when there is none, so the position changes
// either way.
void TVareUttakForm::LetITekst(const QString& wanted, bool afterCurrent)
{
    Table* t = registerTable();
    if (!t || !t->isOpen())
        return;
    BusyCursor busy;
    const bool found = GaaTilFoersteTreff(*t, afterCurrent,
                                          {{QStringLiteral("Varenr")}, {QStringLiteral("Tekst")}, {QStringLiteral("Interntekst")}},
                                          wanted);
    if (!found)
        t->last();
}

void TVareUttakForm::VelgKnappClick()
{
    // A second click or Enter before the window has gone books nothing more.
    if (choosing_ || !HentPanel->isVisible())
        return;
    // A quantity that books nothing is said before the window goes, and the
    // user corrects it where it was typed.
    if (const LestAntall lest = lesAntall(Antall->text()); !lest.antall) {
        MsgDialog(lest.feil, kIngentingBokfoert, QString(), MsgError);
        focusQuantity();
        return;
    }
    // Stays set until showEvent clears it at the next opening.
    choosing_ = true;
    // Taken before accept, while the register still stands on the chosen item. showEvent goes back
    // to it the next time the window opens.
    if (Table* t = registerTable(); t && t->isOpen())
        remembered_ = t->bookmark();
    accept();
}

// VelgFraVareregister calls this after exec has returned, so the window is already hidden. No item
// is passed on: the withdrawal concerns the record the register stands on.
void TVareUttakForm::BookWithdrawal()
{
    TDataFiler* d = module();
    Table* t = registerTable();
    if (!d || !t || !t->isOpen() || t->isEmpty())
        return;
    // "V&elg" has read the box already; a window ended otherwise with OK books
    // only what it reads the same way.
    const LestAntall lest = lesAntall(Antall->text());
    if (!lest.antall) {
        MsgDialog(lest.feil, kIngentingBokfoert, QString(), MsgError);
        return;
    }
    d->BokfoerUttak(*lest.antall);
}

void TVareUttakForm::focusQuantity()
{
    Antall->setFocus(Qt::OtherFocusReason);
    Antall->selectAll();
}

// isVisible is also false while the window itself is hidden, so no key is weighed as a scan
// outside a showing.
bool TVareUttakForm::scanning() const
{
    // Only where a booking is offered: browse mode books nothing.
    return Skannemodus->isChecked() && HentPanel->isVisible();
}

void TVareUttakForm::SkannemodusClick(bool on)
{
    // With the box unchecked eventFilter sends the filter no more keys, so it is told here and not
    // left waiting with a code half read.
    if (!on)
        skanneFilter_->slipp();
    WriteIniBool(ini::Skannemodus, on);
    // A failed save changes only the message. The mode follows the check box, so it still holds
    // for this window.
    if (!SaveSettings())
        StatusBar1->showMessage(QStringLiteral("Kan ikke lagre skannemodus i brukeroppsettet"));
    else
        StatusBar1->showMessage(on ? QStringLiteral("Skannemodus: skannede varer bokføres straks")
                                   : QStringLiteral("Skannemodus er av"));
    // Leaves the check box, where a Space would switch the mode again.
    DBGrid->setFocus(Qt::OtherFocusReason);
}

// Checks in order the register, the quantity, the item and the position, and books only when all
// four hold. Each failure reports and returns before anything is booked.
void TVareUttakForm::BookScan(const QString& kode)
{
    TDataFiler* d = module();
    Table* t = registerTable();
    const QString quoted = QLatin1Char('"') + kode + QLatin1Char('"');
    const QString notBooked = QStringLiteral(" — ikke bokført");
    if (!d || !t || !t->isOpen()) {
        reportScan(QStringLiteral("Vareregisteret er ikke åpent: ") + quoted + notBooked, false);
        return;
    }
    // The quantity of "V&elg", except that an empty box books one. Said on the
    // status line as every scan is: a message box would take the scanner's
    // next keys, and its Enter would close it unread.
    const QString text = Antall->text();
    // An empty box gives 1 and "3" gives 3, while "0" or a text that is no number is refused as
    // "V&elg" refuses it.
    const LestAntall lest = text.trimmed().isEmpty() ? LestAntall{1.0, {}} : lesAntall(text);
    if (!lest.antall) {
        reportScan(lest.feil + QStringLiteral(": ") + quoted + notBooked, false);
        focusQuantity();
        return;
    }
    const double quantity = *lest.antall;
    // Made at the first scan and reused for the following ones; done drops it when the window
    // ends.
    if (!oppslag_)
        oppslag_ = std::make_unique<SkanneOppslag>(d->VestkorrEngine);
    const SkanneOppslag::Treff treff = oppslag_->finn(*t, kode);
    switch (treff.utfall) {
    case SkanneOppslag::Utfall::Ingen:
        // With a selection active the item may exist but be filtered out, so the message says that
        // only this selection was searched.
        reportScan(QStringLiteral("Ingen vare har varenr. eller lev. varenr. ") + quoted
                       + (t->filtered() ? QStringLiteral(" i dette utvalget") : QString()) + notBooked,
                   false);
        return;
    // The code does not tell which of the items is meant, so none of them is chosen.
    case SkanneOppslag::Utfall::Flere:
        reportScan(QStringLiteral("Flere varer har ") + (treff.levervarenr ? QStringLiteral("lev. varenr. ")
                                                                            : QStringLiteral("varenr. "))
                       + quoted + notBooked,
                   false);
        return;
    case SkanneOppslag::Utfall::Feil:
        reportScan(QStringLiteral("Kan ikke søke etter ") + quoted + notBooked, false);
        // A failed search is no ordinary miss, so the error itself is reported in addition to the
        // status line.
        TableError(0, QStringLiteral("Kan ikke søke etter varen"), t->tableName, treff.feil);
        return;
    case SkanneOppslag::Utfall::Funnet:
        break;
    }
    // The grid goes to the item, as the search takes it there, and the booking
    // is the one of "V&elg". An item the search did not already go to is
    // fetched by its key.
    Table::Bookmark item;
    item.key = treff.key;
    // When the search already stands on the item, gotoBookmark is skipped. The key is compared in
    // both cases, because BokfoerUttak is given only a quantity and the register has to stand on
    // the right record.
    if (!(treff.framme || t->gotoBookmark(item)) || t->bookmark().key != treff.key) {
        reportScan(QStringLiteral("Varen ") + quoted + QStringLiteral(" finnes ikke lenger") + notBooked, false);
        return;
    }
    if (!d->BokfoerUttak(quantity)) {
        // An unknown outcome is kept apart from a refused one: told that nothing was saved, the
        // user would scan again and could book the same withdrawal twice.
        reportScan(d->UttakUvisst() ? QStringLiteral("Uvisst om uttaket av ") + quoted + QStringLiteral(" ble lagret")
                                    : QStringLiteral("Uttaket av ") + quoted + QStringLiteral(" ble ikke lagret"),
                   false);
        return;
    }
    // The next opening starts at the item booked last by a scan.
    remembered_ = t->bookmark();
    // The fields are read after the booking, so the stock figure is what the record holds by then.
    auto field = [t](const char* name) { return t->fieldByName(QLatin1String(name)); };
    QString done = QStringLiteral("Bokført ") + tall::tekst(quantity, 'g', 6, tall::Grupper::Ja);
    if (const QString unit = field("Enhet")->asString(); !unit.isEmpty())
        done += QLatin1Char(' ') + unit;
    done += QLatin1Char(' ') + field("Varenr")->asString() + QLatin1Char(' ') + field("Tekst")->asString()
            + QStringLiteral(" — på lager ") + field("PaaLager")->displayText();
    reportScan(done, true);
}

void TVareUttakForm::reportScan(const QString& text, bool booked)
{
    StatusBar1->showMessage(text);
    // One beep for a booking, two for a scan that booked nothing.
    QApplication::beep();
    // The pause keeps the two beeps apart without holding up the window. With the window as
    // context, the second beep is dropped if the window is destroyed first.
    if (!booked)
        QTimer::singleShot(200, this, [] { QApplication::beep(); });
}

// Works in two passes: one notes each record's key and whether its text holds the wrong sign, the
// other goes to the marked records by key and changes them.
void TVareUttakForm::KorrigerTekst()
{
    Table* t = registerTable();
    if (!t || !t->isOpen())
        return;
    const int tekst = t->def()->fieldIndex(QStringLiteral("Tekst"));
    const QChar wrong(0x00B0), right(0x00F8); // "°" where "ø" was meant
    // The view is read first, so saving a text never moves the walk.
    std::vector<std::pair<qint64, bool>> records;
    t->scan(false, [&](const Table::Row& r) {
        records.emplace_back(r.key, r.values[size_t(tekst)].toText().contains(wrong));
        return true;
    }, {tekst});
    BusyCursor busy;
    // The grid does not follow each jump while the records are changed. The loop has no return, so
    // enableControls below always answers this call.
    t->disableControls();
    int changed = 0, visited = 0;
    QElapsedTimer shown;
    shown.start();
    for (const auto& [key, needsFix] : records) {
        ++visited;
        if (needsFix) {
            Table::Bookmark b;
            b.key = key;
            // A record that can no longer be found or edited is passed over and not counted as
            // changed.
            if (t->gotoBookmark(b) && EditRecord(*t)) {
                Field& f = t->field(tekst);
                f.setAsString(f.asString().replace(wrong, right));
                // A text that cannot be saved is cancelled, so the record is not left in edit when
                // the walk goes to the next one.
                if (PostRecord(*t))
                    ++changed;
                else
                    t->cancel();
            }
        }
        // The second number counts all items passed, also those with nothing to change: 3
        // corrected among the first 120 reads "3 av 120".
        StatusBar1->showMessage(QString::number(changed) + QStringLiteral(" av ") + QString::number(visited)
                                + QStringLiteral(" varelinjer konvertert"));
        // Painted as it goes, without a repaint per item costing more than the work.
        if (shown.elapsed() >= 40 || visited == int(records.size())) {
            // Drawn at once, since the loop does not return to the event loop. At 40 ms apart that
            // is at most about 25 times a second, plus the last item so that the final count is
            // seen.
            StatusBar1->repaint();
            shown.restart();
        }
    }
    // Moved before the controls are enabled, so the grid comes back at its final place.
    t->last();
    t->enableControls();
}

void TVareUttakForm::VisVaredata()
{
    Table* t = registerTable();
    if (!t || !t->isOpen())
        return;
    VisVareForm();
    DBGrid->setFocus(Qt::OtherFocusReason);
}

void TVareUttakForm::OppsettRegistere()
{
    VareregisterOppsett();
    // The setup may have changed the names, so the selector is read anew and the open register
    // found in it again.
    BuildRegisterList();
}

void TVareUttakForm::TitleClick(const QString& fieldName)
{
    // A title orders the grid by that column: the index named after the field,
    // made on it when it is missing.
    if (Table* t = registerTable(); t && t->isOpen())
        SetIndex(*t, fieldName.toUpper());
}

void TVareUttakForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The same window is shown many times; without this "V&elg" would stay dead after its first
    // use.
    choosing_ = false;
    LoadWindowPos(this, kWindowName, 0);
    Table* t = registerTable();
    // Opening can fail, which is why isOpen is tested again before the bookmark is used.
    if (t && !t->isOpen())
        OpenTable(*t);
    // The remembered item may be gone (deleted, or another register): the window
    // then opens where the register stands.
    if (t && t->isOpen() && remembered_.valid() && !t->gotoBookmark(remembered_))
        forgetRememberedItem();
    DBGrid->setFocus(Qt::OtherFocusReason);
}

void TVareUttakForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; only the gain moves
    // the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DBGrid->setFocus(Qt::ActiveWindowFocusReason);
}

// True means the window may go. A register that is neither inserting nor editing has nothing to
// settle.
bool TVareUttakForm::settleTypedRecord()
{
    Table* t = registerTable();
    if (!t || (t->state() != Table::State::Insert && t->state() != Table::State::Edit))
        return true;
    // What is still in a cell counts as typed; a value the field refuses has
    // said so, and the window stays for it to be corrected.
    if (DataSource* source = DBGrid->dataSource(); source && !source->updateRecord())
        return false;
    if (!t->modified()) {
        t->cancel();
        return true;
    }
    AskSaveChanges(*t);
    // Judges by the state and not by the answer: a saved or dropped record is back in browse, a
    // refused one still stands in edit or insert.
    return t->state() == Table::State::Browse;
}

// accept, reject and closing the window all lead here. Returning without QDialog::done keeps exec
// running and the window open.
void TVareUttakForm::done(int result)
{
    // A record left half-typed would come back at the next opening, hiding
    // where the register stands.
    if (result != QDialog::Accepted && isVisible() && !settleTypedRecord()) {
        DBGrid->setFocus(Qt::OtherFocusReason);
        return;
    }
    skanneFilter_->slipp();
    oppslag_.reset(); // its cursors follow the register anew at the next showing
    // Has to be done before QDialog::done, which hides the window.
    if (isVisible())
        SaveWindowPos(this, kWindowName, QString());
    QDialog::done(result);
}

// The scanner filter comes first and also gets key releases; what it takes never reaches the
// shortcuts in handleKey or the control itself.
bool TVareUttakForm::eventFilter(QObject* watched, QEvent* event)
{
    // A key is weighed once, where it arrives first: at the control with the focus.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && scanning() && watched == focusWidget()
        && skanneFilter_->tast(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress && handleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    // Any mouse button opens the menu, and the press is used up here. The menu needs the position
    // in screen coordinates.
    if (event->type() == QEvent::MouseButtonPress && watched == Image1) {
        varemeny->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// True means the key is used up and reaches no control. The table's own keys are tried before
// those of the window.
bool TVareUttakForm::handleKey(QObject* watched, QKeyEvent* key)
{
    Table* t = registerTable();
    // Enter on the numeric keypad carries the keypad modifier; with it left in, that key would not
    // count as pressed without modifiers.
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if (t && TableKeyDown(*t, key->key(), key->modifiers()))
        return true;
    if (key->key() == Qt::Key_F7 && held == Qt::NoModifier) {
        LetKnappClick();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The grid and its viewport are separate objects to the event filter, and a key may be seen at
    // either.
    const bool inGrid = watched == DBGrid || watched == DBGrid->viewport();
    // While a cell is being edited, Enter belongs to the cell editor and is left alone.
    if (enter && inGrid && held == Qt::ControlModifier && !DBGrid->isEditingCell()) {
        VisVaredata();
        return true;
    }
    if (enter && inGrid && held == Qt::NoModifier && !DBGrid->isEditingCell()) {
        // In browse mode there is no quantity to go to: Enter stays in the grid.
        if (HentPanel->isVisible()) {
            // Enter in the grid moves to the quantity, and a second Enter there presses "V&elg".
            // The key has to be used up here, or the dialog would press its default button at
            // once.
            Antall->setFocus(Qt::TabFocusReason);
            Antall->selectAll();
        }
        return true;
    }
    return false;
}

// The state is made at the first call and stays for the run, while the window inside it can be
// destroyed and made again.
VareUttakFormState& VareUttakForms()
{
    static VareUttakFormState state;
    return state;
}

// Destroys the window together with its remembered item and typed quantity; the next
// VelgFraVareregister builds a new one.
void ResetVareUttakForm()
{
    VareUttakForms().form.reset();
}

void VelgFraVareregister(int mode, bool release)
{
    VareUttakFormState& s = VareUttakForms();
    if (!s.form) {
        BusyCursor busy;
        s.form = std::make_unique<TVareUttakForm>();
    }
    TVareUttakForm* form = s.form.get();
    // Decides the mode and is set before the window is shown. Scan mode, "V&elg" and Enter in the
    // grid all test this panel's visibility and not the mode number.
    form->HentPanel->setVisible(mode == 1);
    const int result = form->exec();
    // Booking comes after exec and before the release below, since form points into the object
    // that s.form owns.
    if (result == QDialog::Accepted && mode == 1)
        form->BookWithdrawal();
    if (release)
        s.form.reset();
}
