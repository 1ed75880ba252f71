/*
 * Carries out the withdrawal window's buttons and keys, and loads, applies and stores its set-up.
 * Commands fetch the table through lines() when they run and leave it alone if there is no data
 * module; the work on the rows lies in the module and in free functions. Filter commands hold the
 * table's controls still, change the view and call Summer(), while other changes reach the sum
 * panel through recordChanged and sumIfChanged(). Both paths record the summed view in
 * summedView_, so it is not summed twice. The first show binds, opens the table and applies the
 * set-up, in that order.
 */
#include "withdrawal/Vareutak.h"

#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "app/WindowSystem.h"
#include "data/tabell/Tableuni.h"
#include "data/datafile.h"
#include "data/engine/DataSource.h"
#include "data/engine/Filter.h"
#include "items/LetUnit.h"
#include "items/Velgvare.h"
#include "widgets/DbGrid.h"
#include "widgets/DbGridModel.h"
#include "widgets/DbNavigator.h"
#include "widgets/LiveRefresh.h"
#include "withdrawal/VareutakLinjer.h"
#include "withdrawal/VareutakUtskrift.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

// The window's commands, keys and life.

namespace {

// Loading and saving must use the same name, or the stored set-up is not found again.
const QString kWindowName = QStringLiteral("VAREUTTAK");
constexpr int kOppsettMax = 1024; // far above what the window writes

} // namespace

// Null until the data module exists, so callers test the result; it is looked up anew each time,
// not kept.
Table* TVareVindu::lines() const
{
    TDataFiler* d = DataFiler();
    return d ? d->table(QStringLiteral("VareTable")) : nullptr;
}

// May be called repeatedly. Without a data module bound_ stays false, so a later call can still
// bind; once bound, further calls return at once and the signal is not connected twice.
void TVareVindu::BindData()
{
    TDataFiler* d = DataFiler();
    if (bound_ || !d)
        return;
    bound_ = true;
    DataSource* source = d->source(QStringLiteral("VareSource"));
    VareGrid->setDataSource(source);
    DBNavigator1->setDataSource(source);
    VareGrid->sizeColumns();
    connect(source, &DataSource::recordChanged, this, &TVareVindu::sumIfChanged);
    if (LiveRefresh::enabled())
        new LiveRefresh(this, {VareGrid->gridModel()});
}

// The filter is built from the line that is current at the click, so its texts are read before the
// view changes and the cursor moves.
void TVareVindu::FilterClick(FilterKnapp knapp)
{
    filterButton(knapp)->setChecked(true);
    Table* t = lines();
    if (!t)
        return;
    const FilterValg valg = VareFilter(knapp, CurrentLineTexts(*t));
    // The sums leave the list on its last line: the new view is read from there,
    // and the grid is shown it once, when its count is known from the sums.
    const bool atEnd = !SumPanel->isHidden();
    {
        // The guards end in reverse order: the request for sums is withdrawn first, then the
        // controls are released. Summer() must run inside the block, while the sums are still
        // asked for and the grid does not yet follow the cursor.
        ControlsSuspended quiet(*t);
        const SummerMedVisning sums(*t, atEnd);
        if (valg.filter.isEmpty())
            t->setFiltered(false, atEnd); // the filter text stays for the item-number combination
        else
            SetTableFilter(*t, valg.filter, atEnd);
        setWindowTitle(valg.title);
        Summer();
    }
}

void TVareVindu::VarenrKombiner()
{
    Table* t = lines();
    if (!t)
        return;
    // A closed or empty table has no line to read, so the item number is then passed on as an
    // empty string.
    const QString varenr = t->isOpen() && !t->isEmpty() ? t->fieldByName(QStringLiteral("VARENR"))->asString() : QString();
    ControlsSuspended quiet(*t);
    const SummerMedVisning sums(*t, !SumPanel->isHidden());
    // With no filter text to narrow, filter and title stay as they are, but Summer() still runs
    // and puts a shown panel's list on its last line.
    if (const auto valg = VarenrKombinasjon(t->filterText(), windowTitle(), varenr)) {
        SetTableFilter(*t, valg->filter, !SumPanel->isHidden());
        setWindowTitle(valg->title);
    }
    Summer();
}

void TVareVindu::HentVareClick()
{
    VelgFraVareregister(1, false);
    VareGrid->setFocus(Qt::OtherFocusReason);
    Summer();
}

void TVareVindu::UtforKnappClick()
{
    TDataFiler* d = DataFiler();
    if (Table* t = lines(); d && t && t->isOpen() && !t->isEmpty())
        MerkSomAvlest(*t, d->Siste);
}

void TVareVindu::MerkAlleSomAvlest()
{
    TDataFiler* d = DataFiler();
    if (Table* t = lines(); d && t) {
        BusyCursor busy;
        ::MerkAlleSomAvlest(*t);
    }
}

void TVareVindu::OppdaterKostPriser()
{
    if (TDataFiler* d = DataFiler()) {
        BusyCursor busy;
        ::OppdaterKostPriser(*d);
    }
}

void TVareVindu::LetKnappClick()
{
    TDataFiler* d = DataFiler();
    if (!d)
        return;
    LetState().fast = false;
    if (LetEtter(this) == TLetForm::Avbrutt)
        return;
    BusyCursor busy;
    d->FinnVare(LetState().text);
}

// Takes the field name, not the column position, so the test holds however the columns are
// arranged. Titles outside the list leave the order unchanged.
void TVareVindu::TitleClick(const QString& fieldName)
{
    static const QStringList sortable = {QStringLiteral("UTSTYRNR"), QStringLiteral("PROSJEKTNR"), QStringLiteral("SYSTEMNR"),
                                         QStringLiteral("DATO"),     QStringLiteral("VARENR"),     QStringLiteral("TIMETYPE2")};
    Table* t = lines();
    if (t && t->isOpen() && sortable.contains(fieldName))
        SetIndex(*t, fieldName);
}

void TVareVindu::ProsjektVekkKnappClick()
{
    // The two view buttons exclude each other, yet both may be up: releasing one does not press
    // the other.
    if (ProsjektVekkKnapp->isChecked())
        UtstyrVekkKnapp->setChecked(false);
    if (TDataFiler* d = DataFiler())
        d->SetVareListeUtstyr();
    viewSwitched();
}

void TVareVindu::UtstyrVekkKnappClick()
{
    if (UtstyrVekkKnapp->isChecked())
        ProsjektVekkKnapp->setChecked(false);
    if (TDataFiler* d = DataFiler())
        d->SetVareListeProsjekt();
    viewSwitched();
}

void TVareVindu::viewSwitched()
{
    // The view switch shows and hides fields; the grid rereads its columns.
    VareGrid->gridModel()->refreshColumns();
    VareGrid->sizeColumns();
}

void TVareVindu::SkrivebeskyttetClick()
{
    Table* t = lines();
    if (!t)
        return;
    EksklusivItem->setChecked(false);
    // Mode 0 is asked for when the item is checked and mode 1 when it is not. If the table could
    // not be opened that way, the closed item gets the check mark instead.
    LukkTabellItem->setChecked(!OpenTableMode(*t, SkrivebeskyttetItem->isChecked() ? 0 : 1));
}

void TVareVindu::EksklusivClick()
{
    Table* t = lines();
    if (!t)
        return;
    SkrivebeskyttetItem->setChecked(false);
    LukkTabellItem->setChecked(!OpenTableMode(*t, EksklusivItem->isChecked() ? 2 : 1));
}

void TVareVindu::LukkTabellClick()
{
    if (Table* t = lines())
        OpenTableMode(*t, 3);
}

void TVareVindu::KnapperadKnappClick()
{
    Sorterpanel->setVisible(KnapperadKnapp->isChecked());
}

void TVareVindu::SumPanelKnappClick()
{
    SumPanel->setVisible(SumPanelKnapp->isChecked());
    Summer();
}

void TVareVindu::Summer()
{
    // isHidden() asks whether the panel itself was hidden; isVisible() would also be false while
    // the window around it is not on screen.
    if (SumPanel->isHidden())
        return;
    Table* t = lines();
    if (!t)
        return;
    BusyCursor busy;
    showSum(SummerLinjer(*t));
}

// Skips the work while controls are suspended, since the running command may still be halfway, and
// when the generation equals the summed one, as after a plain move between lines. Uses Linjesum(),
// which leaves the cursor alone; SummerLinjer() would throw the user to the last line.
void TVareVindu::sumIfChanged()
{
    Table* t = lines();
    if (SumPanel->isHidden() || !t || t->controlsDisabled() || t->viewGeneration() == summedView_)
        return;
    showSum(Linjesum(*t));
}

void TVareVindu::showSum(const VareSum& sum)
{
    SumPanel->setText(SumTekst(sum));
    // The generation is noted after the sums are read; without it the next recordChanged would sum
    // the same view again.
    if (const Table* t = lines())
        summedView_ = t->viewGeneration();
}

void TVareVindu::UtskriftMedPris()
{
    if (Table* t = lines(); t && t->isOpen())
        ::UtskriftMedPris(*t, windowTitle());
}

void TVareVindu::PrintKnappClick()
{
    if (Table* t = lines(); t && t->isOpen())
        UtskriftUtenPris(*t, windowTitle());
}

void TVareVindu::SpeedButton11Click()
{
    // The menu opens at a fixed offset from the window frame: a frame at (100, 50) puts it at
    // (680, 120).
    UtskriftMeny->popup(frameGeometry().topLeft() + QPoint(580, 70));
}

void TVareVindu::makeColumnCurrent(const char* fieldName)
{
    Table* t = lines();
    if (!t || !t->def())
        return;
    const int column = VareGrid->gridModel()->columnOf(t->def()->fieldIndex(QLatin1String(fieldName)));
    if (column < 0)
        return;
    // The view has no current index (row -1) before a cell is chosen; the model's row then
    // decides: -1 and 4 give 4. If both are -1 there is no row to go to.
    const int row = qMax(VareGrid->currentIndex().row(), VareGrid->gridModel()->currentRow());
    if (row >= 0)
        VareGrid->setCurrentIndex(VareGrid->model()->index(row, column));
}

void TVareVindu::columnLeft()
{
    Table* t = lines();
    TDataFiler* d = DataFiler();
    // Only a line being edited or inserted is filled in; merely passing through a saved line must
    // not change it.
    if (!t || !d || t->state() == Table::State::Browse || t->state() == Table::State::Inactive)
        return;
    // A typed item number fills the line from the register, unless it is priced already.
    const QString varenr = t->fieldByName(QStringLiteral("VARENR"))->asString().left(20);
    if (varenr.size() < 2 || t->fieldByName(QStringLiteral("SUM"))->asFloat() >= 0.001)
        return;
    if (!d->FinnVareNr(varenr))
        return;
    Table& items = *d->table(QStringLiteral("VareRegister"));
    // Relies on FinnVareNr() having placed the register on the item found, so the values come from
    // that row.
    auto copy = [&](const char* to, const char* from) {
        t->fieldByName(QLatin1String(to))->setValue(items.fieldByName(QLatin1String(from))->value());
    };
    copy("SUM", "Kostpris");
    copy("TEKST1", "Tekst");
    copy("TEKST2", "Interntekst");
    copy("ENHET", "Enhet");
    // The typed number is replaced by the register's own form of it.
    copy("VARENR", "Varenr");
    // A quantity already typed is kept; empty or zero becomes 1.
    Field* antall = t->fieldByName(QStringLiteral("ANTALL"));
    if (antall->isNull() || antall->asFloat() == 0)
        antall->setAsFloat(1);
    // After the grid has finished the key that left the column: a Tab still
    // opens its editor on the cell it reached, which must not take the quantity.
    QTimer::singleShot(0, this, [this] { makeColumnCurrent("ANTALL"); });
}

void TVareVindu::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        // Set before FormShow(), so that a show event arriving during it, or after a later hide,
        // does not apply the stored set-up again.
        shownOnce_ = true;
        FormShow();
    }
}

void TVareVindu::FormShow()
{
    // The raw text is kept beside the parsed set-up because closeEvent() may write it back
    // unchanged.
    lagretOppsett_ = LoadWindowPos(this, kWindowName, kOppsettMax);
    BindData();
    Table* t = lines();
    if (t && !t->isOpen())
        OpenTable(*t);
    // Needs the open table, since the stored filter is parsed against its fields. A text that
    // cannot be read gives the default set-up.
    lastetOppsett_ = brukOppsett(LesVareVinduOppsett(lagretOppsett_).value_or(VareVinduOppsett{}));
    showTableModes();
    VareGrid->setFocus(Qt::OtherFocusReason);
    if (Env().arguments.contains(QStringLiteral("-vareregister"))) {
        // Only the item register, in browse mode; the program ends with it.
        QTimer::singleShot(0, this, [this] {
            VelgFraVareregister(0, true);
            close();
        });
    }
}

void TVareVindu::showTableModes()
{
    Table* t = lines();
    EksklusivItem->setChecked(t && t->isOpen() && t->exclusive);
    SkrivebeskyttetItem->setChecked(t && t->isOpen() && t->readOnly);
}

VareVinduOppsett TVareVindu::oppsett() const
{
    // Starts from the loaded set-up, so that without a table the filter values from loading are
    // kept, not blanked. The checked id is cast straight to FilterKnapp, so the group's ids must
    // be the enum's values.
    VareVinduOppsett o = lastetOppsett_;
    o.knapperad = KnapperadKnapp->isChecked();
    o.sumPanel = SumPanelKnapp->isChecked();
    o.knapp = FilterKnapp(FilterGroup->checkedId());
    o.tittel = windowTitle();
    if (const Table* t = lines()) {
        o.filtrert = t->filtered();
        o.filter = t->filterText();
    }
    return o;
}

// Returns the set-up as it was really applied, with a refused filter replaced by the default; the
// caller keeps that as the basis for comparison at closing.
VareVinduOppsett TVareVindu::brukOppsett(VareVinduOppsett o)
{
    KnapperadKnapp->setChecked(o.knapperad);
    Sorterpanel->setVisible(o.knapperad);
    SumPanelKnapp->setChecked(o.sumPanel);
    SumPanel->setVisible(o.sumPanel);
    Table* t = lines();
    const VareVinduOppsett standard;
    // A filter from an older run or typed into the file by hand that the
    // lines no longer take is dropped without a word.
    bool ok = o.filter.isEmpty() || (t && t->isOpen() && filter::Expression::parse(o.filter, *t->def(), nullptr).isValid());
    if (ok && t && t->isOpen()) {
        ControlsSuspended quiet(*t);
        // Filtering goes off first, so the new text is merely stored, and is switched on last if
        // the set-up asks for it. The chain stops at the first step that fails.
        ok = t->setFiltered(false) && t->setFilterText(o.filter) && (!o.filtrert || t->setFiltered(true, o.sumPanel));
        if (!ok && t->setFiltered(false))
            t->setFilterText(standard.filter); // unfiltered, a text is only kept
    }
    if (!ok)
        o.filter = standard.filter;
    // An unfiltered list has one button and one title.
    if (!ok || !o.filtrert) {
        o.filtrert = false;
        o.knapp = standard.knapp;
        o.tittel = standard.tittel;
    }
    filterButton(o.knapp)->setChecked(true);
    setWindowTitle(o.tittel);
    Summer();
    return o;
}

void TVareVindu::closeEvent(QCloseEvent* event)
{
    const VareVinduOppsett naa = oppsett();
    // If a stored filter was refused at loading and nothing was changed since, the two set-ups are
    // equal and the old text, refused filter included, is written back.
    SaveWindowPos(this, kWindowName, naa == lastetOppsett_ ? lagretOppsett_ : VareVinduOppsettTekst(naa));
    QMainWindow::closeEvent(event);
}

bool TVareVindu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // The order matters: firstReceiver() remembers the key, and handleKey() runs commands, so
        // it must not be reached twice for one key press.
        if (w && (w == this || isAncestorOf(w)) && firstReceiver(w, key) && handleKey(w, key)) {
            key->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Image1) {
            if (mouse->button() == Qt::RightButton)
                PopMeny->popup(mouse->globalPosition().toPoint());
            // Other mouse buttons on the image go on to it as usual.
            return mouse->button() == Qt::RightButton;
        }
        if (mouse->button() == Qt::RightButton && watched == UtforKnapp) {
            MerkAlleSomAvlest();
            return true;
        }
        if (mouse->button() == Qt::RightButton && watched == filterButton(FilterKnapp::Varenr)) {
            VarenrKombiner();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Tells whether this widget is the first to see the key. With focus in the window that is the
// focus widget; otherwise a key counts as passed on when it is the same event and this widget is
// an ancestor of the last receiver.
bool TVareVindu::firstReceiver(QWidget* w, const QKeyEvent* key)
{
    // A key the focus widget leaves goes on to its parents: it counts once.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)))
        return w == focus;
    // No focus here (a key sent straight to a control): the first one that sees it.
    const bool onItsWay = key == lastKey_ && lastReceiver_ && w->isAncestorOf(lastReceiver_);
    lastKey_ = key;
    lastReceiver_ = w;
    return !onItsWay;
}

bool TVareVindu::handleKey(QWidget* watched, QKeyEvent* key)
{
    // Leaves out the keypad modifier, so Enter on the numeric keypad still counts as a key without
    // modifiers.
    const Qt::KeyboardModifiers held =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    Table* t = lines();
    // The table sees the key before the window's own commands, also for keys handled below; its
    // answer decides the result only when none of them matches.
    const bool tableKey = t && TableKeyDown(*t, key->key(), key->modifiers());
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (held == Qt::NoModifier) {
        switch (key->key()) {
        case Qt::Key_F4:
            makeColumnCurrent("VARENR");
            return true;
        case Qt::Key_F8:
            UtskriftMedPris();
            return true;
        case Qt::Key_F9:
            HentVareClick();
            return true;
        case Qt::Key_F10:
            PopMeny->popup(QPoint(36, 36));
            return true;
        default:
            break;
        }
        // Enter elsewhere, such as on a button, is not taken for the grid.
        if (enter && (watched == VareGrid || VareGrid->isAncestorOf(watched))) {
            makeColumnCurrent("ANTALL");
            return true;
        }
    }
    if (held == Qt::ShiftModifier && key->key() == Qt::Key_F9) {
        if (TDataFiler* d = DataFiler())
            d->OppdaterKostPris();
        // The key counts as used even when there is no data module to price the line.
        return true;
    }
    return tableKey;
}
