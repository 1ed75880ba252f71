/*
 * Builds the item dialog, ties its controls to the tables and data sources that DataFiler() hands
 * out, and turns clicks, edits and keys into calls of the form's own actions. Construction goes in
 * a fixed order: controls first, then data sources, then signals and the event filter, since the
 * later steps work on controls that must already exist. Opening the window opens the tables if
 * needed and brings buttons, caption and supplier list up to date. One form is kept in VareForms()
 * and shown again each time. Tables and sources are looked up when needed and may be null.
 */
#include "items/VareForm.h"

#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/WindowSystem.h"
#include "data/datafile.h"
#include "data/engine/Field.h"
#include "data/tabell/Tableuni.h"
#include "items/Lagerbevegelser.h"
#include "items/VareFormSkjema.h"
#include "items/VarePris.h"
#include "items/innkjop/Bestillingsside.h"
#include "widgets/DbCheckBox.h"
#include "widgets/DbComboBox.h"
#include "widgets/DbDatePicker.h"
#include "widgets/DbEdit.h"
#include "widgets/DbImage.h"
#include "widgets/DbLookupCombo.h"
#include "widgets/DbMemo.h"
#include "widgets/DbNavigator.h"
#include "widgets/Icons.h"

#include <QCheckBox>
#include <QDate>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position is loaded and saved under this one name; the two calls must agree or the window
// forgets its place.
const QString kWindowName = QStringLiteral("VARE");

} // namespace

using namespace vareskjema;

// The order matters. buildPages sets LagerdataSide, which is then made the current tab;
// bindControls and the event filter loop use findChildren, so a control created after them gets
// neither a data source nor the F7 and double click handling.
TVareForm::TVareForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VareForm"));
    setWindowTitle(QStringLiteral("Vare"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildMainPanel());
    VareTabs = new QTabWidget(this);
    VareTabs->setObjectName(QStringLiteral("VareTabs"));
    buildPages();
    VareTabs->setCurrentWidget(LagerdataSide);
    auto* tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(8, 0, 8, 0);
    tabsRow->addWidget(VareTabs);
    layout->addLayout(tabsRow, 1);

    bindControls();
    connectTriggers();
    // Only a starting value: visKnapper sets the button by the table's state at each show and at
    // each change of state.
    AngreKnapp->setEnabled(false);

    // The window sees keys (F7, Ctrl+F7) and double clicks before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    adjustSize();
}

TVareForm::~TVareForm() = default;

// Gives the box its field but no data source; bindControls supplies that later. The form is the
// parent from the start, so findChildren reaches the box even before a layout moves it into a
// panel.
DbEdit* TVareForm::edit(const QString& field, const char* name)
{
    auto* e = new DbEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setDataField(field);
    return e;
}

// The property is the only mark that sets such a box apart: bindControls reads it and picks
// VareSource2 instead of VareRegisterSource.
DbEdit* TVareForm::edit2(const QString& field, const char* name)
{
    DbEdit* e = edit(field, name);
    e->setProperty("varer2", true);
    return e;
}

QToolButton* TVareForm::toolButton(const char* name, const QIcon& icon, const QString& hint,
                                   const std::function<void()>& action)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    // Without focus of its own the button leaves the keyboard in the box being edited, so a click
    // on it causes no focus change there.
    b->setFocusPolicy(Qt::NoFocus);
    // The lambda holds a copy of action, since the reference given here may be to a temporary that
    // is gone by the time of the click.
    connect(b, &QToolButton::clicked, this, [action] { action(); });
    return b;
}

QWidget* TVareForm::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setAutoFillBackground(true);
    auto* r = new QHBoxLayout(bar);
    r->setContentsMargins(6, 4, 6, 4);
    r->setSpacing(2);
    LagreKnapp = toolButton("LagreKnapp", StyleIcon(QStyle::SP_DialogSaveButton),
                            QStringLiteral("Lagre og lukk dialogboksen"), [this] { LagreOgLukk(); });
    LagreKnapp->setText(QStringLiteral("Lagre og lukk"));
    LagreKnapp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    NyKnapp = toolButton("NyKnapp", DbNavigator::buttonIcon(DbNavigator::Insert), QStringLiteral("Legg inn ny vare"),
                         [this] { NyVare(); });
    AngreKnapp = toolButton("AngreKnapp", DbNavigator::buttonIcon(DbNavigator::Cancel), QStringLiteral("Angre endring"),
                            [this] { Angre(); });
    SlettKnapp = toolButton("SlettKnapp", DbNavigator::buttonIcon(DbNavigator::Delete), QStringLiteral("Slette vare"),
                            [this] { SlettVare(); });
    ForsteKnapp = toolButton("ForsteKnapp", DbNavigator::buttonIcon(DbNavigator::First),
                             QStringLiteral("Gå til første post i tabellen"), [this] { ForstePost(); });
    ForrigeKnapp = toolButton("ForrigeKnapp", DbNavigator::buttonIcon(DbNavigator::Prior),
                              QStringLiteral("Gå til forrige post i tabellen"), [this] { ForrigePost(); });
    NesteKnapp = toolButton("NesteKnapp", DbNavigator::buttonIcon(DbNavigator::Next),
                            QStringLiteral("Gå til neste post i tabellen"), [this] { NestePost(); });
    SisteKnapp = toolButton("SisteKnapp", DbNavigator::buttonIcon(DbNavigator::Last),
                            QStringLiteral("Gå til siste post i tabellen"), [this] { SistePost(); });
    OppdaterKnapp = toolButton("OppdaterKnapp", DbNavigator::buttonIcon(DbNavigator::Refresh),
                               QStringLiteral("Lagre endringer og oppdater hele tabellen"), [this] { Oppdater(); });
    LetKnapp = toolButton("LetKnapp", StyleIcon(QStyle::SP_FileDialogContentsView),
                          QStringLiteral("Let i hele tabellen (F7). For neste treff trykk Ctrl-F7."), [this] { Let(); });
    MappeKnapp = toolButton("MappeKnapp", StyleIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Åpne mappen til varen"),
                            [this] { AapneMappe(); });
    TegningKnapp = toolButton("TegningKnapp", StyleIcon(QStyle::SP_FileDialogDetailedView),
                              QStringLiteral("Åpne tegningsfil"), [this] { AapneTegning(); });
    SkrivUtKnapp = toolButton("SkrivUtKnapp", PrinterIcon(), QStringLiteral("Skriv ut vare-data"),
                              [this] { SkrivUtVaredata(); });
    LagerKnapp = toolButton("LagerKnapp", StyleIcon(QStyle::SP_FileDialogListView),
                            QStringLiteral("Lagerbevegelser for varen"), [this] {
                                // The table is fetched at the click, not when the button is built,
                                // so the button follows the data files in use then and does
                                // nothing when there are none.
                                if (Table* t = varer())
                                    VisLagerbevegelser(this, *t);
                            });

    r->addWidget(LagreKnapp);
    r->addSpacing(10);
    for (QToolButton* b : {NyKnapp, AngreKnapp, SlettKnapp})
        r->addWidget(b);
    r->addSpacing(10);
    for (QToolButton* b : {ForsteKnapp, ForrigeKnapp, NesteKnapp, SisteKnapp, OppdaterKnapp})
        r->addWidget(b);
    r->addSpacing(10);
    for (QToolButton* b : {LetKnapp, MappeKnapp, TegningKnapp, SkrivUtKnapp, LagerKnapp})
        r->addWidget(b);
    r->addStretch(1);
    return bar;
}

// The grid has texts and supplier in columns 0 and 1, an empty column 2 of at least 16 pixels as a
// gap, and the prices from column 3 on. Only column 1 stretches, so extra width goes to the texts
// and not to the numbers.
QWidget* TVareForm::buildMainPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("HovedPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 4, 12, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    DBEVarenr = edit(QStringLiteral("Varenr"), "DBEVarenr");
    DBEVarenr->setToolTip(QStringLiteral("Varenummer"));
    DBEdit3 = edit(QStringLiteral("LeverVarenr"), "DBEdit3");
    DBEdit3->setCursor(Qt::PointingHandCursor);
    DBEdit3->setToolTip(QStringLiteral("Leverandørens varenummer; dobbeltklikk gir samme nummer som varen"));
    DBETekst = edit(QStringLiteral("Tekst"), "DBETekst");
    DBETekst->setToolTip(QStringLiteral("Tekst"));
    DBEExTekst = edit(QStringLiteral("Interntekst"), "DBEExTekst");
    DBEExTekst->setToolTip(QStringLiteral("Egentekst, vises ikke på utskriften"));
    DBLeverandorLookupComboBox = new DbLookupCombo(this);
    DBLeverandorLookupComboBox->setObjectName(QStringLiteral("DBLeverandorLookupComboBox"));
    DBLeverandorLookupComboBox->setDataField(QStringLiteral("LeverNavn"));
    DBLeverandorLookupComboBox->setMinimumContentsLength(26);
    DBLeverandorLookupComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DBELeverNr = edit(QStringLiteral("Levernr"), "DBELeverNr");
    DBELeverNr->setFixedWidth(kNumberWidth);
    ArbeidCheck = new DbCheckBox(QStringLiteral("Arbeid"), this);
    ArbeidCheck->setObjectName(QStringLiteral("ArbeidCheck"));
    ArbeidCheck->setDataField(QStringLiteral("Arbeid"));
    ProsentPaaslag = new DbCheckBox(QStringLiteral("Påslag i prosent"), this);
    ProsentPaaslag->setObjectName(QStringLiteral("ProsentPaaslag"));
    ProsentPaaslag->setDataField(QStringLiteral("PaaslagProsent"));
    AvrundCheck = new DbCheckBox(QStringLiteral("Bruk øreavrunding"), this);
    AvrundCheck->setObjectName(QStringLiteral("AvrundCheck"));
    // The rounding choice is stored in the field IBestilling; look for that name when following
    // the value through the data.
    AvrundCheck->setDataField(QStringLiteral("IBestilling"));

    // The item: number, texts, supplier.
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(DBEVarenr, 1);
    numbers->addSpacing(10);
    numbers->addWidget(label(QStringLiteral("Lev. varenr"), DBEdit3, panel));
    numbers->addSpacing(4);
    numbers->addWidget(DBEdit3, 1);
    grid->addWidget(label(QStringLiteral("Varenr"), DBEVarenr, panel), 0, 0);
    grid->addLayout(numbers, 0, 1);
    row(grid, 1, 0, QStringLiteral("Tekst"), DBETekst);
    row(grid, 2, 0, QStringLiteral("Egentekst"), DBEExTekst);
    auto* supplier = new QHBoxLayout;
    supplier->addWidget(DBLeverandorLookupComboBox, 1);
    supplier->addSpacing(10);
    supplier->addWidget(label(QStringLiteral("Lever.nr."), DBELeverNr, panel));
    supplier->addSpacing(4);
    supplier->addWidget(DBELeverNr);
    grid->addWidget(label(QStringLiteral("Leverandør"), DBLeverandorLookupComboBox, panel), 3, 0);
    grid->addLayout(supplier, 3, 1);
    auto* checks = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(ArbeidCheck), static_cast<QWidget*>(ProsentPaaslag),
                       static_cast<QWidget*>(AvrundCheck)})
        checks->addWidget(w);
    checks->addStretch(1);
    grid->addLayout(checks, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 16);

    // The prices, in the item's own unit.
    DBEInnpris = edit(QStringLiteral("Innpris"), "DBEInnpris");
    DBERabatt = edit(QStringLiteral("Rabatt"), "DBERabatt");
    DBEDirektekost = edit(QStringLiteral("Direktekost"), "DBEDirektekost");
    DBEKostpris = edit(QStringLiteral("Kostpris"), "DBEKostpris");
    DBEPaaslag = edit(QStringLiteral("Paaslag"), "DBEPaaslag");
    DBEUtpris = edit(QStringLiteral("Utpris"), "DBEUtpris");
    DBEEnhet = edit(QStringLiteral("Enhet"), "DBEEnhet");
    for (DbEdit* e : {DBEKostpris, DBEUtpris})
        computed(e);
    // The returned row is where the button below goes, across columns 3 and 4, so adding a price
    // to this list needs no row number changed by hand.
    const int r = numberColumn(grid, 3,
                               {{"Innpris", DBEInnpris}, {"Rabatt", DBERabatt}, {"Direktekost", DBEDirektekost},
                                {"Kostpris", DBEKostpris}, {"Påslag ", DBEPaaslag}, {"Utpris", DBEUtpris},
                                {"Enhet", DBEEnhet}});
    Oppdaterutpris = new QPushButton(QStringLiteral("Oppdater priser"), panel);
    Oppdaterutpris->setObjectName(QStringLiteral("Oppdaterutpris"));
    // Push buttons in a QDialog are auto-default unless told otherwise; Enter in a box could then
    // press this one and recalculate the prices.
    Oppdaterutpris->setAutoDefault(false);
    grid->addWidget(Oppdaterutpris, r, 3, 1, 2);
    return panel;
}

// LagerdataSide must be set here, as the constructor selects that page right afterwards. Pages
// belong in this method so that their controls exist before bindControls and connectTriggers run.
void TVareForm::buildPages()
{
    LagerdataSide = lagLagerdata();
    InnEnhetSide = lagInnEnhet();
    lagNotat();
    lagTeknisk();
    lagMaalVekt();
    lagMappe();
    lagBilde();
    lagDiverse();
    innkjop::LagBestillingsside(VareTabs);
}

// Chooses a source for each control by its type, and for edit boxes also by their properties.
// Without data files it returns at once, leaving the controls unbound and the typing limits unset.
void TVareForm::bindControls()
{
    TDataFiler* d = DataFiler();
    if (!d)
        return;
    DataSource* source = d->source(QStringLiteral("VareRegisterSource"));
    DataSource* source2 = d->source(QStringLiteral("VareSource2"));
    for (DbEdit* e : findChildren<DbEdit*>()) {
        const QString own = e->property("datakilde").toString();
        // A source named in "datakilde" wins over the "varer2" mark, and a box with neither
        // belongs to the main register. A box made by edit2 with no "datakilde" thus gets
        // VareSource2.
        e->setDataSource(!own.isEmpty() ? d->source(own) : e->property("varer2").toBool() ? source2 : source);
    }
    for (DbCheckBox* c : findChildren<DbCheckBox*>())
        c->setDataSource(source);
    for (DbDatePicker* p : findChildren<DbDatePicker*>())
        p->setDataSource(source);
    DBLeverandorLookupComboBox->setDataSource(source);
    DBMemoNotat->setDataSource(source);
    MomsType->setDataSource(source);
    // The picture hangs on the second source, unlike the note and the check boxes; a change to one
    // table's record handling does not cover both.
    DBImageBilde->setDataSource(source2);
    // At most 12 characters of the number and 8 of the supplier's are typed
    // here, whatever the fields could hold.
    DBEVarenr->setTypedLimit(12);
    DBELeverNr->setTypedLimit(8);
}

// Looked up anew on each call instead of being kept, so no stale pointer remains if the data files
// are replaced. Callers must be ready for null.
Table* TVareForm::varer() const
{
    TDataFiler* d = DataFiler();
    return d ? d->table(QStringLiteral("VareRegister")) : nullptr;
}

Table* TVareForm::varer2() const
{
    TDataFiler* d = DataFiler();
    return d ? d->table(QStringLiteral("VareTable2")) : nullptr;
}

DataSource* TVareForm::varerSource() const
{
    TDataFiler* d = DataFiler();
    return d ? d->source(QStringLiteral("VareRegisterSource")) : nullptr;
}

// False while another window, such as a message box, is in front. The caption uses this to ignore
// number changes made while the user is not working in this window.
bool TVareForm::aktiv() const
{
    return isVisible() && isActiveWindow();
}

// The state is made on the first call and lives until the program exits. Widgets must not outlive
// the application object, so the form has to be dropped through ResetVareForm before that goes.
VareFormState& VareForms()
{
    static VareFormState state;
    return state;
}

// Destroys the form and whatever it held; the next VisVareForm builds a new one and binds it to
// the data files in use by then. Harmless when no form exists.
void ResetVareForm()
{
    VareForms().form.reset();
}

// The form is built once and reused, so what its controls and members hold carries over to the
// next opening unless showEvent refreshes it. The busy cursor covers the building only: it goes
// out of scope before exec, which blocks until the dialog is closed.
void VisVareForm()
{
    VareFormState& s = VareForms();
    if (!s.form) {
        BusyCursor busy;
        s.form = std::make_unique<TVareForm>();
    }
    s.form->exec();
}

void TVareForm::connectTriggers()
{
    // The user's changes of a price, never the showing of another item or of a
    // value read anew.
    for (DbEdit* box : hovedpriser())
        connect(box, &DbEdit::edited, this, [this] { OppdaterPriser(false); });
    // clicked comes only from the user, whereas toggled would also fire when a data source sets
    // the box for another record and so recalculate prices nobody touched.
    for (DbCheckBox* box : {ProsentPaaslag, AvrundCheck})
        connect(box, &QCheckBox::clicked, this, [this] { OppdaterPriser(false); });
    connect(Oppdaterutpris, &QPushButton::clicked, this, [this] { OppdaterPriser(true); });
    connect(OppdaterInnUtEnhetKnapp, &QPushButton::clicked, this, [this] { OppdaterInnUtEnhet(); });
    connect(MVABerKnapp, &QPushButton::clicked, this, &TVareForm::BeregnFraInklMva);
    // textChanged fires for typing and for values set by the program alike, so the caption follows
    // both a number being typed and a move to another item.
    connect(DBEVarenr, &QLineEdit::textChanged, this, [this] {
        if (aktiv())
            visOverskrift();
    });
    // A pick without values, or with a null first value, changes nothing.
    connect(DBLeverandorLookupComboBox, &DbLookupCombo::picked, this, [this](const std::vector<Value>& v) {
        if (!v.empty() && !v.front().isNull())
            LeverandorValgt(int(v.front().toInteger()));
    });
    connect(VelgTegningKnapp, &QPushButton::clicked, this, &TVareForm::VelgTegningsfil);
    connect(VelgMappeKnapp, &QPushButton::clicked, this, &TVareForm::VelgMappe);
    connect(LimInnKnapp, &QPushButton::clicked, this, [this] { DBImageBilde->paste(); });
    connect(KopierKnapp, &QPushButton::clicked, this, [this] { DBImageBilde->copy(); });
    connect(KlippUtKnapp, &QPushButton::clicked, this, &TVareForm::KlippUtBilde);
    // Here toggled is right: the picture must follow the check box however it was changed.
    connect(StrekkUt, &QCheckBox::toggled, DBImageBilde, &DbImage::setStretched);
    // Moves, edits and saves that change the table's state reach the buttons this way; without a
    // source they are set only when the window is shown.
    if (DataSource* source = varerSource())
        connect(source, &DataSource::stateChanged, this, &TVareForm::visKnapper);
}

// New and delete need a table at rest, undo needs a change under way. In Insert, for example, the
// first two are off and undo is on; a missing table counts as Inactive and turns all three off.
void TVareForm::visKnapper()
{
    const Table* t = varer();
    const Table::State s = t ? t->state() : Table::State::Inactive;
    NyKnapp->setEnabled(s == Table::State::Browse);
    SlettKnapp->setEnabled(s == Table::State::Browse);
    AngreKnapp->setEnabled(s == Table::State::Edit || s == Table::State::Insert);
}

// Shows number and text as the caption, "100 Skrue" for number 100 and text Skrue. With both empty
// only the joining space is left, which trims to nothing and brings in the fallback. Without an
// open table that has a Varenr field, caption and conversion label stay as they were.
void TVareForm::visOverskrift()
{
    Table* t = varer();
    const Field* nr = t && t->isOpen() ? t->fieldByName(QStringLiteral("Varenr")) : nullptr;
    if (!nr)
        return;
    // The number as its box holds it, also while it is being typed.
    const QString caption = DBEVarenr->text() + QLatin1Char(' ') + t->fieldByName(QStringLiteral("Tekst"))->asString();
    // A new item has neither yet: the caption says what the window holds.
    if (!caption.trimmed().isEmpty())
        setWindowTitle(caption);
    else
        setWindowTitle(t->state() == Table::State::Insert ? QStringLiteral("Ny vare") : QStringLiteral("Vare"));
    const Field* variabel = t->fieldByName(QStringLiteral("Variabel"));
    // Units kg and stk give "Omregning i enhet: kg pr. stk". An item without conversion gets an
    // empty text, which also clears what the previous item left in the label.
    OmregningLabel->setText(variabel && varepris::omregning(variabel->asFloat())
                                ? QStringLiteral("Omregning i enhet: ")
                                      + t->fieldByName(QStringLiteral("LeverEnhet"))->asString()
                                      + QStringLiteral(" pr. ") + t->fieldByName(QStringLiteral("Enhet"))->asString()
                                : QString());
}

// Line breaks depend on the width and font of the box, so the same note can give other lines after
// the window is resized.
QStringList TVareForm::NotatLinjer() const
{
    // The lines as the box breaks them on screen; a box never laid out gives
    // its paragraphs.
    QStringList out;
    // The cast gives null for another kind of layout; the loop then goes by whatever lines the
    // blocks already have.
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(DBMemoNotat->document()->documentLayout());
    for (QTextBlock b = DBMemoNotat->document()->begin(); b.isValid(); b = b.next()) {
        // A plain text document lays its blocks out only when they are needed, so a part of the
        // note never scrolled into view could otherwise report no lines.
        if (layout)
            layout->ensureBlockLayout(b);
        const QTextLayout* lines = b.layout();
        if (!lines || lines->lineCount() == 0) {
            out << b.text();
            continue;
        }
        // Start and length count within the paragraph. "Ring kunden i morgen" broken after the
        // second word has lines at 0 with length 12 and at 12 with length 8; trimming drops the
        // space at the break and also any indentation.
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            out << b.text().mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    // An empty note has no lines, not one empty line.
    if (out.size() == 1 && out.front().isEmpty())
        out.clear();
    return out;
}

// Runs at each opening of the reused form, so whatever may have changed since last time is brought
// up to date here and not in the constructor. The tables are opened before visKnapper and
// visOverskrift, which read their state and fields.
void TVareForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    LoadWindowPos(this, kWindowName, 0);
    TDataFiler* d = DataFiler();
    Table* t = varer();
    if (t && !t->isOpen())
        OpenTable(*t);
    if (Table* t2 = varer2(); t2 && !t2->isOpen())
        OpenTable(*t2);
    // The supplier list follows the firm's database, which the login may change.
    if (d) {
        // The name is empty when there is no FirmaTable; the list is still set up, with that empty
        // name.
        const Table* firma = d->table(QStringLiteral("FirmaTable"));
        DBLeverandorLookupComboBox->setList(&d->VestkorrEngine, firma ? firma->databaseName : QString(),
                                            QStringLiteral("Lever"), QStringLiteral("Navn"), {QStringLiteral("Nr")});
    }
    visKnapper();
    // Called directly because the way through textChanged needs an active window, which this one
    // may not be yet while it is being shown.
    visOverskrift();
    DBEVarenr->setFocus(Qt::OtherFocusReason);
}

// Accepting, rejecting and closing a QDialog all end here, so the position is saved in one place.
// It must be saved before the base class hides the window; the test skips a form that is not on
// screen.
void TVareForm::done(int result)
{
    if (isVisible())
        SaveWindowPos(this, kWindowName, QString());
    QDialog::done(result);
}

// Sees the events of the controls before they do; true means the control never gets the event, and
// the rest goes on to the base class.
bool TVareForm::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out so that it cannot spoil the exact comparisons below. F7
        // and Ctrl+F7 are taken, while Shift+F7 matches neither and passes on to the control.
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F7 && held == Qt::NoModifier) {
            Let();
            return true;
        }
        if (key->key() == Qt::Key_F7 && held == Qt::ControlModifier) {
            LetNeste();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        // Taking the event keeps the box from also selecting the word under the mouse, its normal
        // answer to a double click.
        if (watched == DBEdit3 || watched == DBELeverVarenr) {
            SammeVarenr();
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Picking starts from today.
        if (watched == SistInnPicker || watched == SistUtPicker)
            static_cast<DbDatePicker*>(watched)->showDate(QDate::currentDate());
        // Left with break and not true, since the picker must still receive its focus event to
        // work as usual.
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}
