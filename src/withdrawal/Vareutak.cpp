/*
 * Builds a main window around a grid of goods lines: a tool bar, a filter row, the grid and a sum
 * panel from top to bottom, with a pop-up menu, a print menu and a menu bar. The constructor runs
 * the build methods in turn; each creates its widgets, keeps those needed later in members and
 * connects them to the command handlers. The filter row and the sum panel start hidden. From the
 * end of construction until destruction the window also filters the events of the whole
 * application.
 */
#include "withdrawal/Vareutak.h"

#include "data/tabell/Tableuni.h"
#include "export/sql_vare.h"
#include "info/Infobox.h"
#include "settings/Timesetu.h"
#include "data/datafile.h"
#include "tools/KalkulatorUnit.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Building the window: tool bar, filter row, grid, sum panel and menus. The
// commands are in VareutakKommandoer.cpp.

namespace {

// Sizes are in pixels, not points, so the text keeps its proportion to the panels, whose heights
// are fixed in pixels too.
QFont arial(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A small round picture with a letter, for buttons that have no standard icon;
// drawn once a run.
QIcon badge(const QColor& colour, const QString& letter = {})
{
    // The key is the colour's name followed by the letter, so the plain yellow badge is
    // badge/#f2d024 and the one with a T is badge/#f2d024T. The name leaves out alpha: two colours
    // that differ only there would share one picture.
    return RunIcon(QStringLiteral("badge/") + colour.name() + letter, [colour, letter] {
        QPixmap pm(20, 20);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(colour.darker(160));
        p.setBrush(colour);
        p.drawEllipse(QRectF(2, 2, 16, 16));
        if (!letter.isEmpty()) {
            // Lightness runs from 0 to 255 and is the mean of the largest and smallest colour
            // component. The yellow of filterIcon gives (242 + 36) / 2 = 139, so even its letter
            // is white; black is for paler colours.
            p.setPen(colour.lightness() > 150 ? Qt::black : Qt::white);
            p.setFont(arial(11, true));
            p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, letter);
        }
        return QIcon(pm);
    });
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint, const QIcon& icon = {},
                        const QString& text = {})
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, for instance in the grid.
    b->setFocusPolicy(Qt::NoFocus);
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(QSize(22, 22));
    }
    if (!text.isEmpty())
        b->setText(text);
    // The style follows from what was passed: icon alone, text alone, or text beside the icon. A
    // caller that sets a text or an icon afterwards must set the style as well.
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                        : (text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon));
    return b;
}

// A null icon is a valid answer: it tells buildFilterRow to show the button's caption instead. A
// new filter that is not listed here therefore becomes a text button.
QIcon filterIcon(FilterKnapp k)
{
    const QColor yellow(0xF2, 0xD0, 0x24), green(0x3C, 0xA0, 0x46), blue(0x3C, 0x6E, 0xB4);
    switch (k) {
    case FilterKnapp::IkkeAvlest: return badge(yellow);
    case FilterKnapp::Avleste: return badge(green);
    case FilterKnapp::TilleggIkkeAvlest: return badge(yellow, QStringLiteral("T"));
    case FilterKnapp::TilleggAvlest: return badge(green, QStringLiteral("T"));
    case FilterKnapp::Prosjekt:
    case FilterKnapp::Ordre:
    case FilterKnapp::Utstyr:
    case FilterKnapp::Avdeling:
    case FilterKnapp::Dato: return badge(blue, QString::fromLatin1(FilterKnappInfoOf(k).caption));
    default: return {};
    }
}

} // namespace

TVareVindu::TVareVindu(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("VareVindu"));
    setWindowTitle(QStringLiteral("Vareuttak"));
    setFont(arial(13));
    resize(900, 560);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // Panel1 and Sorterpanel are created inside the build calls, so each call must come before the
    // addWidget that uses its panel. They start as children of the window, and the layout moves
    // them to central.
    buildToolBar();
    layout->addWidget(Panel1);
    buildFilterRow();
    layout->addWidget(Sorterpanel);

    VareGrid = new DbGrid(central);
    VareGrid->setObjectName(QStringLiteral("VareGrid"));
    VareGrid->setFonts(arial(11), arial(11, true));
    VareGrid->setConfirmDelete(false); // the table's delete rule asks
    VareGrid->setRowLines(true);
    VareGrid->setTabKeyNavigation(true);
    // Only the grid has a stretch factor, so it takes the height that is left when the window
    // grows.
    layout->addWidget(VareGrid, 1);

    SumPanel = new QLabel(QStringLiteral("  Sum"), central);
    SumPanel->setObjectName(QStringLiteral("SumPanel"));
    SumPanel->setFixedHeight(41);
    SumPanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SumPanel->setFrameShape(QFrame::StyledPanel);
    SumPanel->setFont(QFont(QStringLiteral("Courier New"), font().pointSize()));
    SumPanel->setIndent(8);
    // A hidden widget takes no room in the layout, so the grid reaches the bottom of the window
    // until the panel is shown.
    SumPanel->hide();
    layout->addWidget(SumPanel);

    buildPopupMenu();
    buildMenus();

    connect(VareGrid, &DbGrid::titleClicked, this, &TVareVindu::TitleClick);
    connect(VareGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Only a move sideways within a row counts. From row 4, column 2 to row 4, column
                // 3 calls columnLeft; a move to row 5 does not, even if the column changes too.
                // The first cell to become current has no valid previous one and is passed over.
                if (current.isValid() && previous.isValid() && current.row() == previous.row()
                    && current.column() != previous.column())
                    columnLeft();
            });

    // The window sees every key before its controls, also those of cell
    // editors made later, and the right button on its own buttons, so it
    // listens on the whole program.
    qApp->installEventFilter(this);
}

TVareVindu::~TVareVindu()
{
    // Done before the members and child widgets go, so that events sent while they are being
    // destroyed no longer reach this window's filter.
    qApp->removeEventFilter(this);
}

// The order of the addWidget calls is the order on the screen, from left to right. Panel1 is the
// parent of the buttons and deletes them with itself.
void TVareVindu::buildToolBar()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(StyleIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    Image1->setToolTip(QStringLiteral("Tabell"));
    row->addWidget(Image1);
    row->addSpacing(6);

    KnapperadKnapp = toolButton(Panel1, "KnapperadKnapp", QStringLiteral("Filter knapperad"),
                                StyleIcon(QStyle::SP_FileDialogListView));
    KnapperadKnapp->setCheckable(true);
    row->addWidget(KnapperadKnapp);
    // The text is a capital sigma, used as the sum sign, given by its character code. With no icon
    // passed, the button becomes text only.
    SumPanelKnapp = toolButton(Panel1, "SumPanelKnapp", QStringLiteral("Sum"), {}, QString(QChar(0x03A3)));
    SumPanelKnapp->setFont(arial(17, true));
    SumPanelKnapp->setCheckable(true);
    row->addWidget(SumPanelKnapp);
    row->addSpacing(6);

    DBNavigator1 = new DbNavigator(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    row->addWidget(DBNavigator1);
    row->addSpacing(6);

    LetKnapp = toolButton(Panel1, "LetKnapp", QStringLiteral("Let"), StyleIcon(QStyle::SP_FileDialogContentsView));
    row->addWidget(LetKnapp);
    // The labels run opposite to the member names: ProsjektVekkKnapp reads "Utstyr" and
    // UtstyrVekkKnapp reads "Prosjekt". Check which is meant before changing a hint, a label or a
    // handler.
    ProsjektVekkKnapp = toolButton(Panel1, "ProsjektVekkKnapp", QStringLiteral("Vis utstyr"), {}, QStringLiteral("Utstyr"));
    UtstyrVekkKnapp = toolButton(Panel1, "UtstyrVekkKnapp", QStringLiteral("Vis prosjekt"), {}, QStringLiteral("Prosjekt"));
    // These two can be checked but are in no button group, so Qt does not release one when the
    // other is pressed.
    for (QToolButton* b : {ProsjektVekkKnapp, UtstyrVekkKnapp}) {
        b->setCheckable(true);
        row->addWidget(b);
    }
    row->addSpacing(6);

    HentVareKnapp = toolButton(Panel1, "HentVareKnapp", QStringLiteral("Hent vare fra vareregisteret"),
                               StyleIcon(QStyle::SP_ArrowDown), QStringLiteral("&Hent vare"));
    row->addWidget(HentVareKnapp);
    UtforKnapp = toolButton(Panel1, "UtforKnapp",
                            QStringLiteral("Merk varen(e) som avlest.  Høgre mustast: Merker alle varer som avlest."),
                            StyleIcon(QStyle::SP_DialogApplyButton));
    row->addWidget(UtforKnapp);
    SpeedButton6 = toolButton(Panel1, "SpeedButton6",
                              QStringLiteral("Oppdater kostpriser i vareuttak i fra gjeldende vareregister"),
                              badge(QColor(0xC8, 0x8C, 0x28), QStringLiteral("kr")));
    row->addWidget(SpeedButton6);
    SpeedButton11 = toolButton(Panel1, "SpeedButton11", QStringLiteral("Utskriftmeny"), PrinterIcon());
    row->addWidget(SpeedButton11);
    row->addSpacing(6);
    KalkisKnapp = toolButton(Panel1, "KalkisKnapp", QStringLiteral("Kalkulator"), {}, QStringLiteral("Kalkulator"));
    row->addWidget(KalkisKnapp);
    row->addStretch(1);

    // The handlers hang on clicked, not toggled, so setting a check from code does not run them.
    // When clicked arrives, a checkable button already has its new state.
    connect(KnapperadKnapp, &QToolButton::clicked, this, &TVareVindu::KnapperadKnappClick);
    connect(SumPanelKnapp, &QToolButton::clicked, this, &TVareVindu::SumPanelKnappClick);
    connect(LetKnapp, &QToolButton::clicked, this, &TVareVindu::LetKnappClick);
    connect(ProsjektVekkKnapp, &QToolButton::clicked, this, &TVareVindu::ProsjektVekkKnappClick);
    connect(UtstyrVekkKnapp, &QToolButton::clicked, this, &TVareVindu::UtstyrVekkKnappClick);
    connect(HentVareKnapp, &QToolButton::clicked, this, &TVareVindu::HentVareClick);
    // Qt emits clicked for the left button only, so the right click named in the hint cannot
    // arrive through this connection.
    connect(UtforKnapp, &QToolButton::clicked, this, &TVareVindu::UtforKnappClick);
    connect(SpeedButton6, &QToolButton::clicked, this, &TVareVindu::OppdaterKostPriser);
    connect(SpeedButton11, &QToolButton::clicked, this, &TVareVindu::SpeedButton11Click);
    connect(KalkisKnapp, &QToolButton::clicked, this, [] { ShowKalkulator(); });
}

void TVareVindu::buildFilterRow()
{
    Sorterpanel = new QWidget(this);
    Sorterpanel->setObjectName(QStringLiteral("Sorterpanel"));
    Sorterpanel->setFixedHeight(25);
    auto* row = new QHBoxLayout(Sorterpanel);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(1);
    FilterGroup = new QButtonGroup(this);
    FilterGroup->setExclusive(true);
    // The number i serves as enum value, group id and index in filterButtons_. The values of
    // FilterKnapp must therefore run from 0 to kFilterKnapper - 1 without gaps, and their order is
    // the order in the row.
    for (int i = 0; i < kFilterKnapper; ++i) {
        const auto k = FilterKnapp(i);
        const FilterKnappInfo info = FilterKnappInfoOf(k);
        const QIcon icon = filterIcon(k);
        QToolButton* b = toolButton(Sorterpanel, info.name, QString::fromUtf8(info.hint), icon,
                                    icon.isNull() ? QString::fromUtf8(info.caption) : QString());
        // Replaces the 22 pixels set by toolButton, so that the picture fits a button 23 high in a
        // row of 25.
        b->setIconSize(QSize(18, 18));
        b->setFixedHeight(23);
        b->setMinimumWidth(28);
        b->setCheckable(true);
        // Neither of these has a case in filterIcon, so both show their captions, here in bold.
        if (k == FilterKnapp::Varenr || k == FilterKnapp::UtenPris)
            b->setFont(arial(13, true));
        FilterGroup->addButton(b, i);
        filterButtons_[size_t(i)] = b;
        row->addWidget(b);
        // k is captured by value, so each button passes its own filter. Clicking the button that
        // is already checked leaves it checked but still emits clicked, so FilterClick runs again.
        connect(b, &QToolButton::clicked, this, [this, k] { FilterClick(k); });
    }
    // An exclusive group starts with nothing checked, so one button is chosen here, after the loop
    // has filled filterButtons_. setChecked does not emit clicked, so FilterClick does not run
    // during construction.
    filterButton(FilterKnapp::FilterAv)->setChecked(true);
    row->addStretch(1);
    // An explicit hide lasts when the window itself is shown; without it the row would appear
    // along with its parent.
    Sorterpanel->hide();
}

// Adds the same three commands to the pop-up menu and the File menu, with the texts each wants.
// The table is asked for when an entry is chosen, not when the menu is built, so the command goes
// to the table of that moment and does nothing if there is none. Whether the info entry exists is
// settled at build time.
void TVareVindu::addTableCommands(QMenu* menu, const QString& info, const QString& reopen, const QString& choose)
{
    // Table information exists only once its window is built.
    if (TableKeys().showTableInfo)
        menu->addAction(info, this, [this] {
            // The function is checked again because the menu may have been built long before the
            // choice, and calling an empty std::function would throw.
            if (Table* t = lines(); t && TableKeys().showTableInfo)
                TableKeys().showTableInfo(*t);
        });
    menu->addAction(reopen, this, [this] {
        if (Table* t = lines())
            ReopenTable(*t);
    });
    menu->addAction(choose, this, [this] {
        if (Table* t = lines())
            ChooseTableDatabase(*t);
    });
}

void TVareVindu::buildPopupMenu()
{
    PopMeny = new QMenu(this);
    PopMeny->setObjectName(QStringLiteral("PopMeny"));
    // Shortcuts are only shown: the window's keys do the work.
    addTableCommands(PopMeny, QStringLiteral("&Info\tShift+F1"), QStringLiteral("&Frisk opp"), QStringLiteral("&Koble til database"));
    PopMeny->addSeparator();
    // The three actions are kept in members so that code outside this method can set their check
    // marks.
    SkrivebeskyttetItem = PopMeny->addAction(QStringLiteral("&Skrivebeskyttet"), this, &TVareVindu::SkrivebeskyttetClick);
    EksklusivItem = PopMeny->addAction(QStringLiteral("&Eksklusiv"), this, &TVareVindu::EksklusivClick);
    LukkTabellItem = PopMeny->addAction(QStringLiteral("&Lukk tabell\tF11"), this, &TVareVindu::LukkTabellClick);
    // A triggered check item has toggled its check before its handler runs.
    for (QAction* a : {SkrivebeskyttetItem, EksklusivItem, LukkTabellItem})
        a->setCheckable(true);

    UtskriftMeny = new QMenu(this);
    UtskriftMeny->setObjectName(QStringLiteral("UtskriftMeny"));
    // F8 prints with cost prices, so the key is shown beside that entry.
    UtskriftMeny->addAction(QStringLiteral("Utskrift av vareliste &med kostpris\tF8"), this, &TVareVindu::UtskriftMedPris);
    UtskriftMeny->addAction(QStringLiteral("Utskrift av &vareliste"), this, &TVareVindu::PrintKnappClick);
}

void TVareVindu::buildMenus()
{
    QMenu* fil = menuBar()->addMenu(QStringLiteral("&Fil"));
    addTableCommands(fil, QStringLiteral("&Info"), QStringLiteral("&Frisk opp"), QStringLiteral("Koble til database"));
    // These entries call the same two handlers as UtskriftMeny, so a change to either handler
    // affects both menus.
    QMenu* utskrift = fil->addMenu(QStringLiteral("&Utskrift ..."));
    utskrift->addAction(QStringLiteral("Vareliste med priser"), this, &TVareVindu::UtskriftMedPris);
    utskrift->addAction(QStringLiteral("Vareliste uten priser"), this, &TVareVindu::PrintKnappClick);
    fil->addSeparator();
    // close sends the window a close event, which can still be refused, so choosing this entry
    // does not guarantee that the window goes.
    fil->addAction(QStringLiteral("&Avslutt"), this, &QWidget::close);

    QMenu* muligheter = menuBar()->addMenu(QStringLiteral("&Muligheter"));
    // The lambdas use nothing from the window; this is passed as the context object, so the
    // connection ends with it.
    muligheter->addAction(QStringLiteral("Bruker oppsett"), this, [] { ShowSettingsDialog(); });
    muligheter->addAction(QStringLiteral("Konverter varer til MySQL"), this, [] { VisSqlVareForm(); });

    QMenu* hjelp = menuBar()->addMenu(QStringLiteral("&Hjelp"));
    hjelp->addAction(QStringLiteral("Om programmet ..."), this, [] { ShowAboutBox(); });
}
