/*
 * Shows a row of buttons that move through, change and reload the table of a data source. A click
 * runs act on the open table, then updates the buttons and emits clicked. Actions that leave the
 * current record go through settle first, which saves a record under edit, and they are dropped
 * when that save fails. Between clicks the signals of the data source keep the enabled buttons in
 * step with the table's position and state.
 */
#include "widgets/DbNavigator.h"

#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "data/engine/DataSource.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMetaEnum>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int kIconSize = 16;
constexpr int kButtonSize = 25;

const QColor kMove(0, 0, 128);
const QColor kAdd(0, 128, 0);
const QColor kRemove(170, 0, 0);
const QColor kChange(170, 110, 0);
const QColor kReload(0, 100, 140);

// Drawn in a 16 x 16 box; the same shapes at every scale, so the row looks
// alike on every desktop theme.
void drawShape(QPainter& p, DbNavigator::Button b)
{
    // Both helpers set pen and brush anew, so no shape depends on what was drawn before it.
    auto fill = [&p](const QColor& c, const QList<QPointF>& points) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF(points));
    };
    auto stroke = [&p](const QColor& c, qreal width) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    };
    switch (b) {
    case DbNavigator::First:
        fill(kMove, {{3, 3}, {5, 3}, {5, 13}, {3, 13}});
        fill(kMove, {{13, 3}, {13, 13}, {6, 8}});
        break;
    case DbNavigator::Prior: fill(kMove, {{11, 3}, {11, 13}, {4.5, 8}}); break;
    case DbNavigator::Next: fill(kMove, {{5, 3}, {5, 13}, {11.5, 8}}); break;
    case DbNavigator::Last:
        fill(kMove, {{3, 3}, {3, 13}, {10, 8}});
        fill(kMove, {{11, 3}, {13, 3}, {13, 13}, {11, 13}});
        break;
    case DbNavigator::Insert:
        fill(kAdd, {{3, 7}, {13, 7}, {13, 9}, {3, 9}});
        fill(kAdd, {{7, 3}, {9, 3}, {9, 13}, {7, 13}});
        break;
    case DbNavigator::Delete: fill(kRemove, {{3, 7}, {13, 7}, {13, 9}, {3, 9}}); break;
    case DbNavigator::Edit:
        fill(kChange, {{3, 10}, {10, 3}, {13, 6}, {6, 13}, {3, 13}});
        fill(QColor(60, 40, 0), {{3, 11}, {5, 13}, {3, 13}});
        break;
    case DbNavigator::Post:
        stroke(kAdd, 2.5);
        p.drawPolyline(QPolygonF(QList<QPointF>{{3, 8.5}, {6.5, 12}, {13, 4}}));
        break;
    case DbNavigator::Cancel:
        stroke(kRemove, 2.5);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case DbNavigator::Refresh: {
        stroke(kReload, 2);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at 70 degrees and sweeps 290, leaving a gap from 0 to 70; the arrowhead
        // below sits at its start.
        p.drawArc(QRectF(3, 3.5, 10, 10), 70 * 16, 290 * 16);
        fill(kReload, {{8.5, 0.5}, {12.5, 3.5}, {8.5, 6.5}});
        break;
    }
    }
}

// A new record counts as being edited, so it too is saved or cancelled before the table moves on.
bool editing(const Table& t)
{
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

// The moves without a uniform operation report through the error window too.
void reportFailure(const Table& t)
{
    // A move may return false merely because there was nowhere to go; only an outcome of Failed
    // opens the error window.
    if (t.lastOutcome() == Table::Outcome::Failed)
        TableError(0, t.lastError(), t.tableName);
}

} // namespace

// Holds the picture at 16 and 32 pixels, so Qt can take the larger one on dense screens. The
// painter is scaled, and both sizes use the same coordinates.
QIcon DbNavigator::buttonIcon(Button b)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pm(kIconSize * scale, kIconSize * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        drawShape(p, b);
        // Painting has to be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The number i serves as enum value, as index of the enum's key and as place in buttons_, so
    // the values must run from 0 without gaps in declared order. Otherwise names and buttons would
    // no longer match.
    for (int i = 0; i < kButtonCount; ++i) {
        const auto b = Button(i);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(QMetaEnum::fromType<Button>().key(i)));
        button->setIcon(buttonIcon(b));
        button->setIconSize(QSize(kIconSize, kIconSize));
        button->setFixedSize(kButtonSize, kButtonSize);
        button->setToolTip(hint(b));
        button->setAccessibleName(hint(b));
        // The focus stays on the grid or edit the user works in.
        button->setFocusPolicy(Qt::NoFocus);
        // The button is captured by value, as the loop variable is gone by the time of a click.
        connect(button, &QToolButton::clicked, this, [this, b] { click(b); });
        row->addWidget(button);
        buttons_[size_t(i)] = button;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // No source is set yet, so this disables the whole row.
    updateButtons();
}

QString DbNavigator::hint(Button b)
{
    switch (b) {
    case First: return QStringLiteral("Første");
    case Prior: return QStringLiteral("Forrige");
    case Next: return QStringLiteral("Neste");
    case Last: return QStringLiteral("Siste");
    case Insert: return QStringLiteral("Ny");
    case Delete: return QStringLiteral("Slett");
    case Edit: return QStringLiteral("Rediger");
    case Post: return QStringLiteral("Lagre");
    case Cancel: return QStringLiteral("Avbryt");
    case Refresh: return QStringLiteral("Frisk opp");
    }
    return {};
}

// Setting the same source again returns early, which also avoids connecting its signals twice.
void DbNavigator::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::recordChanged, this, &DbNavigator::updateButtons);
        connect(source_, &DataSource::stateChanged, this, &DbNavigator::updateButtons);
        connect(source_, &QObject::destroyed, this, &DbNavigator::updateButtons);
    }
    updateButtons();
}

// Changes visibility only; hidden buttons are still enabled and disabled by updateButtons.
void DbNavigator::setVisibleButtons(const QList<Button>& buttons)
{
    for (int i = 0; i < kButtonCount; ++i)
        buttons_[size_t(i)]->setVisible(buttons.contains(Button(i)));
}

QList<DbNavigator::Button> DbNavigator::visibleButtons() const
{
    QList<Button> out;
    for (int i = 0; i < kButtonCount; ++i)
        if (isButtonVisible(Button(i)))
            out << Button(i);
    return out;
}

bool DbNavigator::isButtonVisible(Button b) const
{
    // isHidden tells whether the button itself was hidden. isVisible would also be false for as
    // long as the window is not shown.
    return !button(b)->isHidden();
}

DataSource* DbNavigator::dataSource() const
{
    return source_;
}

Table* DbNavigator::table() const
{
    return source_ ? source_->dataSet() : nullptr;
}

// Each condition starts from an open table, so a closed or absent one disables everything. A
// writable, empty table in Browse offers Insert but neither Delete nor Edit; once a new record is
// begun, Delete, Post and Cancel come on.
void DbNavigator::updateButtons()
{
    const Table* t = table();
    const bool open = t && t->isOpen();
    const bool changing = open && editing(*t);
    const bool writable = open && !t->readOnly;
    const bool hasRecord = open && !t->isEmpty();
    const auto enable = [this](Button b, bool on) { button(b)->setEnabled(on); };
    enable(First, open && !t->bof());
    enable(Prior, open && !t->bof());
    enable(Next, open && !t->eof());
    enable(Last, open && !t->eof());
    enable(Insert, writable);
    enable(Delete, writable && (hasRecord || changing));
    enable(Edit, writable && hasRecord && !changing);
    enable(Post, changing);
    enable(Cancel, changing);
    enable(Refresh, open);
}

// True means the table is free to move: either nothing was being edited, and nothing is saved, or
// the save succeeded. On false the record is still the user's to correct, so callers must do
// nothing more.
bool DbNavigator::settle(Table& t)
{
    return !editing(t) || PostRecord(t);
}

// The signal goes out even when no table is open or the action failed, so a listener has to look
// at the table for the result.
void DbNavigator::click(Button b)
{
    if (Table* t = table(); t && t->isOpen())
        act(*t, b);
    // A move that stops at either end changes no record and tells no one.
    updateButtons();
    emit clicked(b);
}

// Moves and Insert settle the record first. Edit, Post, Cancel and Delete do not, because they
// concern the current record itself, and saving it before a Cancel would defeat the Cancel.
void DbNavigator::act(Table& t, Button b)
{
    switch (b) {
    case First:
        if (settle(t))
            FirstRecord(t);
        break;
    case Prior:
        if (settle(t) && !t.prior())
            reportFailure(t);
        break;
    case Next:
        if (settle(t))
            NextRecord(t);
        break;
    case Last:
        if (settle(t) && !t.last())
            reportFailure(t);
        break;
    case Insert:
        // Saved first, so "Ny" while editing starts a new record rather than
        // carrying on with the old one.
        if (settle(t))
            InsertRecord(t);
        break;
    case Delete: deleteRecord(t); break;
    case Edit: EditRecord(t); break;
    case Post: PostRecord(t); break;
    case Cancel:
        if (!t.cancel())
            reportFailure(t);
        break;
    case Refresh: refresh(t); break;
    }
}

void DbNavigator::deleteRecord(Table& t)
{
    // With "Bekreft_Slett" at "Ja" the delete itself asks; never ask twice.
    if (confirmDelete_ && !ReadIniIsJa(ini::BekreftSlett) && !ConfirmDelete())
        return;
    DeleteRecord(t);
}

void DbNavigator::refresh(Table& t)
{
    if (!settle(t))
        return;
    // Taken after settle, so a record just saved is the one returned to.
    const Table::Bookmark here = t.bookmark();
    // One update for the controls, on the record the user stood on if it is still there.
    t.disableControls();
    ReopenTable(t);
    // Reopening can leave the table closed, and an empty view has no valid bookmark; in both cases
    // there is no place to return to.
    if (t.isOpen() && here.valid())
        t.gotoBookmark(here);
    // Must be reached on every path after disableControls, so no return belongs between the two.
    t.enableControls();
}
