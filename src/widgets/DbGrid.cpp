#include "widgets/DbGrid.h"

#include "data/engine/DataSource.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "widgets/DbGridModel.h"
#include "widgets/GridHeader.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Characters a column shows when its field names no width of its own.
int defaultWidth(const FieldDef& f)
{
    switch (f.type) {
    case FieldType::String:
        // A field of 12 characters gets 12, one of 200 gets 40, so that a long text does not fill
        // the view.
        return std::min(f.stringSize(), 40);
    case FieldType::Float:
        return 10;
    case FieldType::Smallint:
    case FieldType::Word:
        return 6;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return 8;
    case FieldType::Boolean:
        return 5;
    case FieldType::DateTime:
        return 10;
    default:
        return 20;
    }
}

} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new DbGridModel(this))
{
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(model_, &DbGridModel::currentRowChanged, this, [this](int row) { followTable(row); });
    // A new view (after a save, a filter, a reopen) keeps the grid's column
    // and its keyboard: the cell editor it closes had the focus of the grid.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        keptField_ = currentField();
        QWidget* focus = QApplication::focusWidget();
        keepFocus_ = focus && (focus == this || isAncestorOf(focus));
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        const Table* t = table();
        if (!t || t->def() != sizedDef_ || shownFields() != sizedFields_)
            sizeColumns();
        followTable(model_->currentRow(), model_->columnOf(keptField_));
        if (keepFocus_ && QApplication::focusWidget() != this)
            setFocus(Qt::OtherFocusReason);
        keepFocus_ = false;
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const int field = model_->fieldOf(section);
        if (Table* t = table(); t && field >= 0)
            emit titleClicked(t->field(field).fieldName());
    });
}

void DbGrid::setDataSource(DataSource* source)
{
    if (DataSource* old = model_->dataSource())
        old->removeUpdater(this);
    model_->setDataSource(source);
    // A cell still being typed in is part of the record whoever saves it.
    if (source)
        source->setUpdater(this, [this] {
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!isEditingCell() || !editor || !viewport()->isAncestorOf(editor) || !editingAt_.isValid())
                return true;
            // The cell the editor was opened on, wherever the current cell
            // has gone meanwhile.
            const QModelIndex at = editingAt_;
            if (editor->text() != model_->data(at, Qt::EditRole).toString()) {
                committing_ = true;
                const bool written = model_->setData(at, editor->text(), Qt::EditRole);
                committing_ = false;
                if (!written)
                    return false;
            }
            // The record is being saved: the typing in the cell is over, and
            // the keyboard goes back to the grid.
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            return true;
        });
}

DataSource* DbGrid::dataSource() const
{
    return model_->dataSource();
}

Table* DbGrid::table() const
{
    return model_->table();
}

void DbGrid::setEditingAllowed(bool on)
{
    editing_ = on;
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void DbGrid::setIndicator(bool on)
{
    verticalHeader()->setVisible(on);
}

void DbGrid::setFonts(const QFont& text, const QFont& title, const QColor& titleColour)
{
    setFont(text);
    horizontalHeader()->setFont(title);
    model_->setTitleStyle(title, titleColour);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(text).height() + 5);
    horizontalHeader()->setFixedHeight(QFontMetrics(title).height() + 6);
    // Widths are measured in both fonts, so they are worked out again here.
    sizeColumns();
}

std::vector<int> DbGrid::shownFields() const
{
    std::vector<int> fields;
    for (int c = 0; c < model_->columnCount(); ++c)
        fields.push_back(model_->fieldOf(c));
    return fields;
}

void DbGrid::sizeColumns()
{
    Table* t = table();
    // Remembered even when there is no table, so a later reset that brings a definition is seen as
    // a change.
    sizedDef_ = t ? t->def() : nullptr;
    sizedFields_ = shownFields();
    if (!t || !t->def())
        return;
    const QFontMetrics text(font());
    const QFontMetrics title(horizontalHeader()->font());
    for (int c = 0; c < model_->columnCount(); ++c) {
        const FieldDef& f = t->def()->fields[size_t(model_->fieldOf(c))];
        const int chars = f.displayWidth > 0 ? f.displayWidth : defaultWidth(f);
        // With zeros 7 pixels wide, 6 characters need 42; a title of 50 pixels wins, and the
        // column becomes 58.
        const int width = std::max(text.horizontalAdvance(QLatin1Char('0')) * chars,
                                   title.horizontalAdvance(f.displayLabel()));
        setColumnWidth(c, width + 8);
    }
}

int DbGrid::currentField() const
{
    return model_->fieldOf(currentIndex().column());
}

void DbGrid::commitData(QWidget* editor)
{
    // A refused value's message takes the keyboard from the cell editor, whose
    // delegate would then write the same text again, and close the editor,
    // underneath the message: the text stays in the cell to be corrected.
    if (committing_)
        return;
    committing_ = true;
    QTableView::commitData(editor);
    committing_ = false;
}

void DbGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!committing_)
        QTableView::closeEditor(editor, hint);
}

bool DbGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && isEditingCell())
        editingAt_ = index;
    return opened;
}

void DbGrid::followTable(int row, int column)
{
    following_ = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
    } else {
        if (column < 0)
            column = std::max(currentIndex().column(), 0);
        const QModelIndex at = model_->index(row, std::min(column, std::max(model_->columnCount() - 1, 0)));
        if (at.isValid()) {
            selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
            scrollTo(at);
        }
    }
    following_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // A move that came from the table, or that stays on its row, must not move the table again; a
    // change of column alone ends here.
    if (following_ || model_->followingTable() || !current.isValid() || current.row() == model_->currentRow())
        return;
    // The table refused to leave its record (a save failed): the grid stays with it.
    if (!model_->moveTableTo(current.row()))
        followTable(model_->currentRow());
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    // A key acts on the row of the current record, also one just jumped to.
    model_->placeCurrentNow();
    Table* t = table();
    // Keys on the numeric keypad carry KeypadModifier; with it removed they match the plain-key
    // tests below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (t && t->isOpen() && state() != QAbstractItemView::EditingState) {
        const bool canChange = editing_ && !t->readOnly;
        // In Browse state there is nothing to cancel, and Esc goes on to the base class.
        if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier && t->state() != Table::State::Browse) {
            t->cancel();
            return;
        }
        if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier && canChange) {
            InsertRecord(*t);
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier && canChange && !t->isEmpty()) {
            if (!confirmDelete_ || ConfirmDelete())
                DeleteRecord(*t);
            return;
        }
        // The rows shown may end before the view does: the next ones come first.
        if (event->key() == Qt::Key_Down && currentIndex().row() == model_->rowCount() - 1)
            model_->fetchMore({});
        if (event->key() == Qt::Key_End && (mods & Qt::ControlModifier))
            model_->showAllRows();
        // Down on the last line starts a new one, unless that line is new and empty.
        if (event->key() == Qt::Key_Down && mods == Qt::NoModifier && canChange
            && currentIndex().row() == model_->rowCount() - 1
            && !(t->state() == Table::State::Insert && !t->modified())) {
            // The line being left is saved first; when that fails, the cursor stays there and no
            // new line is started.
            if (t->state() != Table::State::Browse && !PostRecord(*t))
                return;
            model_->expectAppend();
            InsertRecord(*t);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // The cell editor and the grid's own pop-ups are still the grid.
    QWidget* to = QApplication::focusWidget();
    if (event->reason() == Qt::PopupFocusReason || (to && to != this && isAncestorOf(to)))
        return;
    dropEmptyNewLine();
}

void DbGrid::dropEmptyNewLine()
{
    Table* t = table();
    // Only an insert with nothing entered is dropped; a changed one stays pending in the table.
    if (t && t->state() == Table::State::Insert && !t->modified())
        t->cancel();
}
