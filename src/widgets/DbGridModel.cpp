/*
 * Presents the view of a table as rows and columns for Qt, keeping records in a cache of blocks
 * and following the table's current record. Signals of the data source drive it: the handlers
 * compare the table with the remembered state_ and generation_, then either reset the model or
 * insert, remove and repaint rows, and locateCurrent finds and announces the current row. Edits go
 * the other way: setData first moves the table to the row, then puts it into edit and sets the
 * field. While a record is being inserted, rows below it are one ahead of their index in the view,
 * so cache lookups go through viewIndexOf.
 */
#include "widgets/DbGridModel.h"

#include "app/dialogs/MsgForm.h"
#include "data/engine/DataSource.h"
#include "data/engine/FieldFormat.h"
#include "data/tabell/Tableuni.h"

#include <QScopeGuard>
#include <cstdlib>
#include <utility>

DbGridModel::DbGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    titleFont_.setBold(true);
    titleColour_ = QColor(0x80, 0, 0);
}

DbGridModel::~DbGridModel() = default;

Table* DbGridModel::table() const
{
    return source_ ? source_->dataSet() : nullptr;
}

// The old source is disconnected first, or its signals would go on changing a model that shows
// another table. A null source is allowed and leaves an empty, inactive model.
void DbGridModel::setDataSource(DataSource* source)
{
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::recordChanged, this, &DbGridModel::recordChanged);
        connect(source_, &DataSource::stateChanged, this, &DbGridModel::stateChanged);
        connect(source_, &DataSource::fieldChanged, this, &DbGridModel::fieldChanged);
    }
    reset();
    locateCurrent();
}

void DbGridModel::setTitleStyle(const QFont& font, const QColor& colour)
{
    titleFont_ = font;
    titleColour_ = colour;
    if (!columns_.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

int DbGridModel::fieldOf(int column) const
{
    return column >= 0 && size_t(column) < columns_.size() ? columns_[size_t(column)] : -1;
}

int DbGridModel::columnOf(int field) const
{
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == field)
            return int(c);
    return -1;
}

void DbGridModel::refreshColumns()
{
    reset();
    locateCurrent();
}

// Leaves currentRow_ at -1 and does not emit currentRowChanged, so each caller goes on to
// locateCurrent.
void DbGridModel::reset()
{
    // A counter and not a flag, because calls nest: stateChanged raises it and may then call
    // reset, whose guard must not end the outer period.
    ++following_;
    const auto done = qScopeGuard([this] { --following_; });
    beginResetModel();
    blocks_.clear();
    columns_.clear();
    viewCount_ = 0;
    counted_ = true;
    insertRow_ = -1;
    Table* t = table();
    state_ = t ? t->state() : Table::State::Inactive;
    if (t && t->isOpen()) {
        for (int i = 0; i < t->fieldCount(); ++i)
            if (t->field(i).visible())
                columns_.push_back(i);
        const bool inserting = state_ == Table::State::Insert;
        // A new record shows last, where an append puts it: the end must be known.
        const std::optional<qint64> n = t->countAtMost(inserting ? 0 : kFirstRows, &counted_);
        // The count taken while inserting includes the new record, so it is subtracted: a count of
        // 11 gives viewCount_ 10 and insertRow_ 10, and rowCount is 11 again. A count that could
        // not be read ends as 0 rows in either state.
        viewCount_ = std::max<qint64>(n.value_or(inserting ? 1 : 0) - (inserting ? 1 : 0), 0);
        if (!counted_)
            viewCount_ = kFirstRows;
        // A reset while inserting shows the new record last, where an append puts it.
        if (inserting)
            insertRow_ = int(viewCount_);
        // The later handlers compare this number with the table's; a difference means the rows
        // shown belong to an earlier view and leads to a reset.
        generation_ = t->viewGeneration();
    }
    appendNext_ = false;
    endResetModel();
    currentRow_ = -1;
}

// Works without a model reset: rows are added or removed only at the end, and the ones that stay
// are repainted from newly read blocks.
bool DbGridModel::reloadShown()
{
    Table* t = table();
    if (!t || !t->isOpen() || t->state() != Table::State::Browse || state_ != Table::State::Browse)
        return false;
    ++following_;
    const auto done = qScopeGuard([this] { --following_; });
    bool ok;
    {
        // Should refresh signal recordChanged, that handler returns at once while this is set;
        // with a new generation it would otherwise reset the model in the middle of the reload.
        reloading_ = true;
        const auto quiet = qScopeGuard([this] { reloading_ = false; });
        ok = t->refresh();
    }
    // Taking over the new generation keeps the next recordChanged from resetting, and the blocks
    // go because they hold records as read before the refresh.
    generation_ = t->viewGeneration();
    blocks_.clear();
    // As many rows as were shown, or all of a view that was shown whole.
    const qint64 shown = viewCount_;
    // With 100 rows shown the limit is 256, so a view that grew to 103 gains rows 100 to 102. With
    // 512 shown and 600 in the view the count stops at 512: no row is added and counted_ becomes
    // false.
    const qint64 limit = std::max(shown, kFirstRows);
    bool whole = true;
    const std::optional<qint64> n = t->countAtMost(limit, &whole);
    if (n) {
        const qint64 to = whole ? *n : limit;
        counted_ = whole;
        if (to > shown) {
            beginInsertRows({}, int(shown), int(to) - 1);
            viewCount_ = to;
            endInsertRows();
        } else if (to < shown) {
            beginRemoveRows({}, int(to), int(shown) - 1);
            viewCount_ = to;
            endRemoveRows();
        }
    }
    if (viewCount_ > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(int(viewCount_) - 1, int(columns_.size()) - 1));
    currentRow_ = -1; // found again: the rows around it may have moved
    locateCurrent();
    return ok && n.has_value();
}

// A reset or a changed state is dealt with first, as both alter which rows exist. The current row
// is repainted even when its number stays the same, since its values may differ.
void DbGridModel::recordChanged()
{
    if (reloading_)
        return;
    Table* t = table();
    const bool open = t && t->isOpen();
    if (!open || state_ == Table::State::Inactive || t->viewGeneration() != generation_) {
        reset();
    } else if (t->state() != state_) {
        stateChanged();
        return;
    }
    locateCurrent();
    if (currentRow_ >= 0 && !columns_.empty())
        emit dataChanged(index(currentRow_, 0), index(currentRow_, int(columns_.size()) - 1));
}

// Turns the table's change of state into rows: entering Insert adds one row, leaving it removes
// that row, and a change between Browse and Edit only repaints. Where the generation changed as
// well, the reset replaces these steps.
void DbGridModel::stateChanged()
{
    ++following_;
    const auto done = qScopeGuard([this] { --following_; });
    Table* t = table();
    const Table::State now = t ? t->state() : Table::State::Inactive;
    const Table::State was = state_;
    if (!t || now == Table::State::Inactive || was == Table::State::Inactive
        || t->viewGeneration() != generation_) {
        reset();
        locateCurrent();
        return;
    }
    state_ = now;
    if (now == Table::State::Insert && was != Table::State::Insert) {
        // An ordinary insert goes above the current row: with 10 records and current row 3 the new
        // line takes row 3 and the old row 3 becomes 4. After expectAppend it takes row 10. The
        // request is cleared below, so it holds for one insert only.
        const int at = viewCount_ == 0 ? 0 : appendNext_ ? int(viewCount_) : std::max(currentRow_, 0);
        appendNext_ = false;
        beginInsertRows({}, at, at);
        insertRow_ = at;
        endInsertRows();
        currentRow_ = -1; // the grid moved its row aside: it is told where the new one is
    } else if (was == Table::State::Insert && now != Table::State::Insert) {
        const int at = insertRow_;
        beginRemoveRows({}, at, at);
        insertRow_ = -1;
        endRemoveRows();
        currentRow_ = -1;
    }
    const int before = currentRow_;
    locateCurrent();
    // With an unchanged row locateCurrent has emitted nothing, yet the mark in the row header and
    // the source of the cell texts depend on the state, so both are repainted here.
    if (before == currentRow_ && currentRow_ >= 0) {
        emit headerDataChanged(Qt::Vertical, currentRow_, currentRow_);
        if (!columns_.empty())
            emit dataChanged(index(currentRow_, 0), index(currentRow_, int(columns_.size()) - 1));
    }
}

void DbGridModel::fieldChanged(int field)
{
    // The current record changed in place (an atomic stock change): its cached copy goes.
    Table* t = table();
    if (!t || currentRow_ < 0)
        return;
    // The value is overwritten inside the cached row while the rest of the block stays. View index
    // 70 is slot 6 of block 1. The inserted row gives -1 and has no cached copy.
    const qint64 vi = viewIndexOf(currentRow_);
    if (vi >= 0) {
        auto it = blocks_.find(vi / kBlock);
        if (it != blocks_.end() && size_t(vi % kBlock) < it->second.size())
            it->second[size_t(vi % kBlock)].values[size_t(field)] = t->field(field).value();
    }
    const int c = columnOf(field);
    if (c >= 0)
        emit dataChanged(index(currentRow_, c), index(currentRow_, c));
}

// Tries the cheap ways first: the inserted row, then the key among the cached blocks, then a
// number the table already knows, and last recNo. A bookmark key of 0 counts as no record and
// gives row -1.
void DbGridModel::locateCurrent(FarPlace far)
{
    Table* t = table();
    int row = -1;
    if (t && t->isOpen()) {
        if (state_ == Table::State::Insert) {
            row = insertRow_;
        } else if (const qint64 key = t->bookmark().key) {
            for (const auto& [block, rows] : blocks_)
                for (size_t i = 0; i < rows.size() && row < 0; ++i)
                    if (rows[i].key == key)
                        row = int(block * kBlock + qint64(i));
            if (row < 0) {
                // Record numbers start at 1 and model rows at 0.
                if (const std::optional<qint64> known = t->knownRecNo())
                    row = int(*known - 1);
                else if (far == FarPlace::Now || (counted_ && viewCount_ <= kFirstRows)) // a short view counts fast
                    row = int(t->recNo() - 1);
                else if (!placeLater_) {
                    // The flag keeps a burst of moves down to one queued call. Until that call
                    // runs the row is -1, and this is what currentRowChanged reports.
                    placeLater_ = true;
                    QMetaObject::invokeMethod(this, &DbGridModel::placeCurrentNow, Qt::QueuedConnection);
                }
            }
            // The table went past the rows shown (its last record, a search):
            // they grow to it and a page beyond, counted from where it stands.
            if (row >= viewCount_ && !counted_)
                growPast(row);
        }
    }
    if (row == currentRow_)
        return;
    const int old = currentRow_;
    // Set before the signals go out, because headerData compares its section with currentRow_ and
    // would otherwise draw the mark on the old row.
    currentRow_ = row;
    // The old row may have been removed in the meantime, so it is checked against the present row
    // count.
    if (old >= 0 && old < rowCount())
        emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0)
        emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

void DbGridModel::placeCurrentNow()
{
    // The flag is cleared before the search, so a queued call that arrives after a direct one
    // finds nothing to do.
    if (std::exchange(placeLater_, false))
        locateCurrent(FarPlace::Now);
}

bool DbGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !counted_;
}

void DbGridModel::fetchMore(const QModelIndex& parent)
{
    // Fourfold growth keeps the number of counts low on the way down a long view: 256, 1024, 4096
    // rows.
    if (canFetchMore(parent))
        growTo(viewCount_ * 4);
}

void DbGridModel::showAllRows()
{
    if (!counted_)
        growTo(0);
}

// With a limit of 1024 and 700 records, viewCount_ becomes 700 and counted_ true; with 5000
// records it becomes 1024 and more can be fetched. counted_ is settled before rows are inserted,
// so canFetchMore already answers correctly if the view asks during the insertion.
void DbGridModel::growTo(qint64 rows)
{
    Table* t = table();
    if (!t || !t->isOpen())
        return;
    const qint64 inserting = state_ == Table::State::Insert ? 1 : 0;
    bool whole = true;
    const std::optional<qint64> n = t->countAtMost(rows, &whole);
    // A count that cannot be read leaves the rows as they are and asks no more.
    counted_ = !n || whole;
    showRowsTo(!n ? viewCount_ : whole ? *n - inserting : rows);
}

// Counts only the records after the current one. At row 1000 with 40 records after it the view
// ends at 1041 rows and is counted whole; with more than 256 after it, 1257 rows show and counted_
// stays false.
void DbGridModel::growPast(qint64 row)
{
    Table* t = table();
    bool whole = true;
    const std::optional<qint64> after = t ? t->countAfterCurrent(kFirstRows, &whole) : std::nullopt;
    // A count that cannot be read leaves the rows as they are and asks no more.
    counted_ = !after || whole;
    showRowsTo(after ? row + 1 + *after : viewCount_);
}

// Only ever grows; a smaller target is ignored. New rows start at rowCount, which includes a row
// being inserted: from 256 records plus that row up to 1024, rows 257 to 1024 are added.
void DbGridModel::showRowsTo(qint64 to)
{
    if (to <= viewCount_)
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(to - viewCount_) - 1);
    viewCount_ = to;
    endInsertRows();
}

// With insertRow_ 3, row 2 stays 2, row 3 gives -1 and row 5 gives 4.
qint64 DbGridModel::viewIndexOf(int row) const
{
    if (insertRow_ >= 0) {
        if (row == insertRow_)
            return -1;
        if (row > insertRow_)
            return row - 1;
    }
    return row;
}

// Returns a pointer into the cache, reading the block of 64 records first if it is not there. The
// pointer holds only until that block is dropped or the cache is cleared, so callers use it at
// once. Null means an index out of range or a block that came back shorter than expected.
const Table::Row* DbGridModel::viewRow(qint64 viewIndex) const
{
    Table* t = table();
    if (!t || viewIndex < 0 || viewIndex >= viewCount_)
        return nullptr;
    const qint64 block = viewIndex / kBlock;
    auto it = blocks_.find(block);
    if (it == blocks_.end()) {
        std::vector<Table::Row> rows;
        auto prev = blocks_.find(block - 1);
        auto next = blocks_.find(block + 1);
        // A neighbouring block read already turns the offset into a key seek.
        if (prev != blocks_.end() && prev->second.size() == size_t(kBlock))
            t->readView(block * kBlock, kBlock, rows, &prev->second.back());
        else if (next != blocks_.end() && !next->second.empty())
            t->readView(block * kBlock, kBlock, rows, nullptr, &next->second.front());
        else
            t->readView(block * kBlock, kBlock, rows);
        // Room is made before the new block goes in, so at most 64 blocks, or 4096 records, are
        // held. The one farthest from the block wanted goes, as scrolling is likeliest to need its
        // neighbours.
        if (blocks_.size() >= kMaxBlocks) {
            auto far = blocks_.begin();
            for (auto b = blocks_.begin(); b != blocks_.end(); ++b)
                if (std::llabs(b->first - block) > std::llabs(far->first - block))
                    far = b;
            blocks_.erase(far);
        }
        // An empty result is stored too, so repainting does not repeat a read that gave nothing.
        it = blocks_.emplace(block, std::move(rows)).first;
    }
    const size_t i = size_t(viewIndex % kBlock);
    return i < it->second.size() ? &it->second[i] : nullptr;
}

bool DbGridModel::isCurrentRecordRow(int row) const
{
    return row >= 0 && row == currentRow_;
}

// The record under edit is read from the table's fields, which hold the unsaved values; the other
// rows, and in Browse the current one too, come from the cache. Cached values are indexed by
// field, not by column.
QString DbGridModel::textOf(int row, int field, bool forEdit) const
{
    Table* t = table();
    if (!t || field < 0)
        return {};
    const bool editing = state_ == Table::State::Edit || state_ == Table::State::Insert;
    if (editing && isCurrentRecordRow(row))
        return forEdit ? t->field(field).editText() : t->field(field).displayText();
    const Table::Row* r = viewRow(viewIndexOf(row));
    if (!r)
        return {};
    const FieldDef& def = t->def()->fields[size_t(field)];
    return forEdit ? fieldformat::editText(def, r->values[size_t(field)])
                   : fieldformat::displayText(def, r->values[size_t(field)]);
}

int DbGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(viewCount_) + (insertRow_ >= 0 ? 1 : 0);
}

int DbGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DbGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int field = fieldOf(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return textOf(index.row(), field, false);
    case Qt::EditRole:
        return textOf(index.row(), field, true);
    case Qt::TextAlignmentRole: {
        const Table* t = table();
        if (!t || field < 0)
            return {};
        const FieldDef& def = t->def()->fields[size_t(field)];
        const bool right = def.rightAligned();
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

// Returning true without a change spares the record: an editor opened and closed with the same
// text does not put a browsing table into edit.
bool DbGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Table* t = table();
    const int field = fieldOf(index.column());
    if (!t || role != Qt::EditRole || field < 0)
        return false;
    // Field values can only be set on the table's current record, so the table moves first; that
    // may save or cancel the record it leaves, and a failed save stops the write.
    if (index.row() != currentRow_ && !moveTableTo(index.row()))
        return false;
    Field& f = t->field(field);
    const QString text = value.toString();
    if (t->state() == Table::State::Browse) {
        if (text == f.editText())
            return true; // nothing typed: the record stays as it is
        if (!EditRecord(*t))
            return false;
    }
    if (!f.setAsString(text)) {
        MsgDialog(t->lastError(), QString(), QString(), MsgError);
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

// Leaves any record under edit first, then moves near targets by distance and others by key.
bool DbGridModel::moveTableTo(int row)
{
    Table* t = table();
    if (!t || !t->isOpen() || row < 0 || row >= rowCount())
        return false;
    if (row == currentRow_)
        return true;
    if (t->state() == Table::State::Insert || t->state() == Table::State::Edit) {
        // Leaving a new line nobody typed in drops it, as leaving the grid does.
        const bool drop = t->state() == Table::State::Insert && !t->modified();
        // Kept now because stateChanged sets insertRow_ to -1 once the insert ends.
        const int from = insertRow_;
        if (drop)
            t->cancel();
        else if (!PostRecord(*t))
            return false;
        // Rows below the dropped line move up: with the new line at 3, a target of row 5 is found
        // at row 4 afterwards.
        if (drop && from >= 0 && row > from)
            --row;
        if (row >= rowCount())
            row = rowCount() - 1;
        // Ending the edit may already have put the table on the target, and a negative row means
        // that no rows are left.
        if (row == currentRow_ || row < 0)
            return row >= 0;
    }
    const int distance = row - currentRow_;
    if (currentRow_ >= 0 && std::abs(distance) <= kBlock) {
        // Up to 64 rows away the table steps there. Otherwise, or while the current row is
        // unknown, viewRow reads the target's block, and its key then lets locateCurrent find the
        // row without a count.
        t->moveBy(distance);
    } else if (const Table::Row* r = viewRow(viewIndexOf(row))) {
        Table::Bookmark b;
        b.key = r->key;
        t->gotoBookmark(b);
    }
    // Judged by where the table ended up, not by what the move returned; currentRow_ is brought up
    // to date by recordChanged during the move.
    return currentRow_ == row;
}

QVariant DbGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const Table* t = table();
    if (orientation == Qt::Vertical) {
        // Only the current row carries a mark; it follows state_, so it changes when stateChanged
        // has run.
        if (role != Qt::DisplayRole || section != currentRow_)
            return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
        switch (state_) {
        case Table::State::Insert:
            return QStringLiteral("*");
        case Table::State::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("\u25B6");
        }
    }
    const int field = fieldOf(section);
    if (!t || field < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return t->def()->fields[size_t(field)].displayLabel();
    case Qt::FontRole:
        return titleFont_;
    case Qt::ForegroundRole:
        return titleColour_;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DbGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const Table* t = table();
    const int field = fieldOf(index.column());
    // Both the table and the field must allow changes: a calculated field stays locked in a
    // writable table. An invalid index has field -1 and gains nothing.
    if (t && field >= 0 && !t->readOnly && !t->def()->fields[size_t(field)].calculated)
        f |= Qt::ItemIsEditable;
    return f;
}
