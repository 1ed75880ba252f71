#include "data/engine/RecordWindow.h"

#include "data/engine/Backend.h"
#include "data/engine/SqlConnection.h"
#include "data/engine/TableDef.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kBlock = 64;
constexpr int kMaxBlock = 4096;
constexpr size_t kMaxWindow = 4096;
// How far a count read ahead with a view's first rows goes: as far as a grid
// counts a view it shows anew (four blocks).
constexpr qint64 kCountAhead = 4 * kBlock;

} // namespace

void RecordWindow::open(const ViewSql& view, const TableDef& def, const StoreDialect& dialect)
{
    view_ = &view;
    def_ = &def;
    kinds_.clear();
    for (const FieldDef& f : def.fields)
        kinds_.push_back(dialect.columnKind(f.type));
}

void RecordWindow::close()
{
    rows_.clear();
    pos_ = -1;
    eof_ = bof_ = true;
    count_.reset();
    recNo_.reset();
    totals_.reset();
}

void RecordWindow::newView(bool filtered, std::optional<int> filterIndexField)
{
    changed();
    filtered_ = filtered;
    filterIndexField_ = filterIndexField;
    count_.reset();
    recNo_.reset();
    freshView_ = true;
}

RecordWindow::Held RecordWindow::held() const
{
    return Held{rows_, pos_, atStart_, atEnd_, eof_, bof_, count_, recNo_};
}

void RecordWindow::restore(Held&& h)
{
    changed();
    rows_ = std::move(h.rows);
    pos_ = h.pos;
    atStart_ = h.atStart;
    atEnd_ = h.atEnd;
    eof_ = h.eof;
    bof_ = h.bof;
    count_ = h.count;
    recNo_ = h.recNo;
    block_ = kBlock;
}

const RecordWindow::Row* RecordWindow::current() const
{
    if (pos_ < 0 || pos_ >= int(rows_.size()))
        return nullptr;
    return &rows_[size_t(pos_)];
}

std::vector<Value> RecordWindow::orderValues(const Row& r) const
{
    std::vector<Value> out;
    for (int i : view_->order())
        out.push_back(r.values[size_t(i)]);
    return out;
}

ViewSql::Place RecordWindow::placeOf(const Row& r) const
{
    return {orderValues(r), r.key};
}

RecordWindow::Row RecordWindow::readRow(const RowReader& r) const
{
    Row row;
    row.key = r.integer(0);
    row.values.reserve(def_->fields.size());
    for (size_t i = 0; i < def_->fields.size(); ++i)
        if (def_->fields[i].calculated)
            row.values.emplace_back();
        else
            row.values.push_back(SqlConnection::read(r, int(i) + 1, kinds_[i]));
    reading_.fillCalculated(row);
    return row;
}

bool RecordWindow::run(const ViewSql::Statement& s, const std::function<bool(const RowReader&)>& take)
{
    QString err;
    return reading_.connection()->query(s.sql, s.params, take, &err) ? true : reading_.fail(err);
}

bool RecordWindow::read(Dir dir, const Row* from, bool inclusive, qint64 limit, qint64 offset,
                        const std::function<bool(const RowReader&)>& take, const std::vector<int>& only)
{
    const ViewSql::Place place = from ? placeOf(*from) : ViewSql::Place{};
    return run(view_->rows(dir, from ? &place : nullptr, inclusive, limit, offset, only), take);
}

bool RecordWindow::fetch(Dir dir, const Row* from, bool inclusive, int limit, std::vector<Row>& out)
{
    return read(dir, from, inclusive, limit, 0, [&](const RowReader& r) {
        out.push_back(readRow(r));
        return true;
    });
}

bool RecordWindow::fetchEnd(Dir dir, std::vector<Row>& out, bool fresh, const SqlConnection::Read* also)
{
    SqlConnection* db = reading_.connection();
    const bool count = fresh && std::exchange(countNext_, false);
    if (!fresh || !db->sendsTogether() || (!count && wantedSums_.empty() && !also)) {
        QString err;
        if (also && !db->query(also->sql, also->params, also->onRow, &err))
            return reading_.fail(err);
        return fetch(dir, nullptr, false, kBlock, out);
    }
    const ViewSql::Statement rows = view_->rows(dir, nullptr, false, kBlock, 0);
    std::vector<SqlConnection::Read> reads{{rows.sql, rows.params, [&](const RowReader& r) {
                                                 out.push_back(readRow(r));
                                                 return true;
                                             }}};
    std::optional<qint64> n;
    std::vector<double> totals;
    if (!wantedSums_.empty()) {
        // The totals come with the count of the whole view.
        const ViewSql::Statement s = view_->sums(wantedSums_);
        reads.push_back({s.sql, s.params, [&](const RowReader& r) {
                             qint64 c = 0;
                             totals = readSums(r, wantedSums_.size(), &c);
                             n = c;
                             return false;
                         }});
    } else if (count) {
        const ViewSql::Statement c = view_->count(nullptr, kCountAhead, filterIndexField_);
        reads.push_back({c.sql, c.params, [&](const RowReader& r) {
                             n = r.integer(0);
                             return false;
                         }, true});
    }
    if (also)
        reads.push_back(*also);
    QString err;
    if (!db->queryTogether(reads, &err))
        return reading_.fail(err);
    if (!totals.empty())
        totals_ = Totals{wantedSums_, std::move(totals)};
    const bool whole = !wantedSums_.empty() || (n && *n <= kCountAhead);
    if (n)
        countAhead_ = CountAhead{generation_, whole ? *n : kCountAhead, whole};
    return true;
}

std::vector<double> RecordWindow::readSums(const RowReader& r, size_t fields, qint64* count)
{
    std::vector<double> out(fields, 0.0);
    for (size_t i = 0; i < fields; ++i)
        out[i] = r.isNull(int(i)) ? 0.0 : r.real(int(i));
    *count = r.integer(int(fields));
    return out;
}

bool RecordWindow::fetchByKey(qint64 key, Row& out, bool withinView)
{
    bool found = false;
    return run(view_->byKey(key, withinView), [&](const RowReader& r) {
        out = readRow(r);
        found = true;
        return false;
    }) && found;
}

// A fresh window at one end of the view, or (from) of the records before or
// after a place in it; the cursor on the record nearest that end or place.
bool RecordWindow::loadFrom(Dir dir, const Row* from, const SqlConnection::Read* also)
{
    block_ = kBlock;
    std::vector<Row> rows;
    rows_.clear();
    atStart_ = atEnd_ = false; // unknown until read: a failed read is tried again
    recNo_.reset();
    const bool fresh = std::exchange(freshView_, false);
    std::optional<std::vector<qint64>> few;
    if (!from && !fewRecords(few))
        return false;
    if (few ? !fetchKeys(*few, dir, rows) : from ? !fetch(dir, from, false, kBlock, rows) : !fetchEnd(dir, rows, fresh, also))
        return false;
    if ((few || from) && also) {
        QString err;
        if (!reading_.connection()->query(also->sql, also->params, also->onRow, &err))
            return reading_.fail(err);
    }
    const bool all = int(rows.size()) < kBlock;
    if (dir == Dir::Forward) {
        rows_.assign(rows.begin(), rows.end());
        atStart_ = from == nullptr;
        atEnd_ = all;
        pos_ = rows_.empty() ? -1 : 0;
        bof_ = from == nullptr;
        eof_ = rows_.empty();
        if (!from && !rows_.empty())
            recNo_ = 1;
    } else {
        rows_.assign(rows.rbegin(), rows.rend());
        atEnd_ = true;
        atStart_ = all;
        pos_ = int(rows_.size()) - 1;
        eof_ = true;
        bof_ = rows_.empty();
    }
    return true;
}

bool RecordWindow::fewRecords(std::optional<std::vector<qint64>>& keys)
{
    keys.reset();
    // Only a filter narrows a view so far that its end, looked for along the
    // order, may lie a whole table away; a master link has its index, and so
    // has a filter that holds a filtered field to one value.
    if (!filtered_ || filterIndexField_)
        return true;
    std::vector<qint64> found;
    if (!run(view_->someKeys(kBlock), [&](const RowReader& r) {
            found.push_back(r.integer(0));
            return true;
        }))
        return false;
    if (int(found.size()) < kBlock)
        keys = std::move(found);
    return true;
}

bool RecordWindow::fetchKeys(const std::vector<qint64>& keys, Dir dir, std::vector<Row>& out)
{
    if (keys.empty())
        return true;
    // Still within the view: a record changed since the keys were read drops out.
    return run(view_->byKeys(keys, dir), [&](const RowReader& r) {
        out.push_back(readRow(r));
        return true;
    });
}

bool RecordWindow::loadFirst(const SqlConnection::Read* also)
{
    return loadFrom(Dir::Forward, nullptr, also);
}

bool RecordWindow::loadLast()
{
    return loadFrom(Dir::Backward, nullptr);
}

void RecordWindow::openAtEnd()
{
    loadLast();
    eof_ = true;
    bof_ = rows_.empty();
}

bool RecordWindow::anchorAt(const Row& from, bool inclusive)
{
    block_ = kBlock;
    std::vector<Row> rows;
    if (!fetch(Dir::Forward, &from, inclusive, kBlock, rows))
        return false;
    // Nothing at or after the place: stand on the last record before it.
    if (rows.empty())
        return loadFrom(Dir::Backward, &from);
    recNo_.reset();
    rows_.assign(rows.begin(), rows.end());
    atStart_ = false;
    atEnd_ = int(rows.size()) < kBlock;
    pos_ = 0;
    eof_ = bof_ = false;
    return true;
}

void RecordWindow::standOnFollower(const Row& gone)
{
    totals_.reset();
    if (count_ && *count_ > 0)
        --*count_;
    // The window usually holds the follower already; reading it again would
    // scan the filter anew on every step of a walk that takes records out of
    // the view one by one.
    if (size_t(pos_) + 1 < rows_.size()) {
        rows_.erase(rows_.begin() + pos_);
        eof_ = bof_ = false;
    } else {
        anchorAt(gone, false);
    }
}

void RecordWindow::replaceCurrent(Row row)
{
    totals_.reset();
    rows_[size_t(pos_)] = std::move(row);
}

void RecordWindow::recordAdded()
{
    totals_.reset();
    if (count_)
        ++*count_;
}

void RecordWindow::emptied()
{
    totals_.reset();
    count_ = 0;
    loadFirst();
}

std::optional<qint64> RecordWindow::windowStart(bool browsing) const
{
    if (!browsing || rows_.empty())
        return std::nullopt;
    if (atStart_)
        return 0;
    if (atEnd_ && count_)
        return *count_ - qint64(rows_.size());
    return std::nullopt;
}

void RecordWindow::placeOn(const Row& row)
{
    block_ = kBlock;
    rows_.assign(1, row);
    pos_ = 0;
    atStart_ = atEnd_ = false;
    eof_ = bof_ = false;
    recNo_.reset();
}

bool RecordWindow::extendWindow(Dir dir)
{
    const bool forward = dir == Dir::Forward;
    bool& atEdge = forward ? atEnd_ : atStart_;
    if (atEdge)
        return false;
    // Walking on in one direction asks for ever larger blocks.
    block_ = std::min(block_ * 2, kMaxBlock);
    std::vector<Row> rows;
    if (!fetch(dir, forward ? &rows_.back() : &rows_.front(), false, block_, rows))
        return false;
    if (int(rows.size()) < block_)
        atEdge = true;
    if (rows.empty())
        return false;
    if (forward) {
        for (Row& r : rows)
            rows_.push_back(std::move(r));
    } else {
        for (Row& r : rows)
            rows_.push_front(std::move(r));
        pos_ += int(rows.size());
    }
    trimWindow(forward);
    return true;
}

bool RecordWindow::fetchFirst(const ViewSql::Condition& also, Row& out, bool& found, Dir dir, qint64 offset)
{
    found = false;
    return run(view_->firstOf(also, dir, offset), [&](const RowReader& r) {
        out = readRow(r);
        found = true;
        return false;
    });
}

void RecordWindow::trimWindow(bool keepEnd)
{
    while (rows_.size() > kMaxWindow) {
        if (keepEnd) {
            rows_.pop_front();
            --pos_;
            atStart_ = false;
        } else {
            rows_.pop_back();
            atEnd_ = false;
        }
    }
}

// ---- navigation -----------------------------------------------------------

bool RecordWindow::toFirst()
{
    // A window that holds the whole view, empty or not, is already at both ends.
    if (!atStart_ || pos_ != 0) {
        if (atStart_ && !rows_.empty()) {
            pos_ = 0;
            recNo_ = 1;
        } else if (!(holdsView() && rows_.empty()) && !loadFirst())
            return false;
    }
    bof_ = true;
    eof_ = rows_.empty();
    return true;
}

bool RecordWindow::toLast()
{
    if (atEnd_ && !rows_.empty()) {
        pos_ = int(rows_.size()) - 1;
        recNo_.reset();
    } else if (!(holdsView() && rows_.empty()) && !loadLast())
        return false;
    eof_ = true;
    bof_ = rows_.empty();
    return true;
}

int RecordWindow::moveBy(int distance)
{
    int moved = 0;
    eof_ = bof_ = rows_.empty();
    while (moved != distance && !rows_.empty()) {
        if (distance > 0) {
            if (pos_ + 1 >= int(rows_.size()) && !extendWindow(Dir::Forward)) {
                eof_ = true;
                break;
            }
            ++pos_;
            ++moved;
            if (recNo_)
                ++*recNo_;
        } else {
            if (pos_ <= 0 && !extendWindow(Dir::Backward)) {
                bof_ = true;
                break;
            }
            --pos_;
            --moved;
            if (recNo_)
                --*recNo_;
        }
    }
    return moved;
}

bool RecordWindow::refresh()
{
    const Row* cur = current();
    const Row keep = cur ? *cur : Row{};
    count_.reset();
    totals_.reset();
    if (!keep.key)
        return loadFirst();
    Row fresh;
    return fetchByKey(keep.key, fresh, true) ? anchorAt(fresh, true) : anchorAt(keep, false);
}

// ---- counts -----------------------------------------------------------------

std::optional<qint64> RecordWindow::countAtMost(qint64 limit, bool* whole, bool browsing)
{
    *whole = true;
    if (!count_ && browsing && holdsView())
        count_ = qint64(rows_.size());
    if (count_)
        return *count_;
    if (countAhead_ && countAhead_->generation == generation_) {
        if (countAhead_->whole) {
            count_ = countAhead_->n;
            return *count_;
        }
        if (limit > 0 && limit <= countAhead_->n) {
            *whole = false;
            return limit + 1;
        }
    }
    const std::optional<qint64> counted = countWhere(nullptr, limit);
    if (!counted)
        return std::nullopt;
    const qint64 n = *counted;
    if (limit > 0 && n > limit) {
        *whole = false;
        return limit + 1;
    }
    count_ = n;
    return n;
}

std::optional<qint64> RecordWindow::countAfterCurrent(qint64 limit, bool* whole)
{
    *whole = true;
    const Row* cur = current();
    if (!cur)
        return 0;
    const qint64 held = qint64(rows_.size()) - pos_ - 1;
    if (held > limit) {
        *whole = false;
        return limit;
    }
    if (atEnd_)
        return held;
    ViewSql::Condition after;
    after.sql = view_->beyond(Dir::Forward, orderValues(*cur), cur->key, false, after.params);
    const std::optional<qint64> n = countWhere(&after, limit);
    if (!n)
        return std::nullopt;
    if (*n > limit) {
        *whole = false;
        return limit;
    }
    return *n;
}

std::optional<qint64> RecordWindow::countWhere(const ViewSql::Condition* also, qint64 limit)
{
    // A count that stops early goes along an index in the order of its keys,
    // planned for the values it counts: a server that finds the value common
    // would otherwise scan the table for it (or gather all its records), and
    // read all of it when that value's records lie at the far end.
    const bool early = limit > 0;
    const ViewSql::Statement s = view_->count(also, limit, early ? filterIndexField_ : std::nullopt);
    qint64 n = 0;
    QString err;
    const auto take = [&n](const RowReader& r) {
        n = r.integer(0);
        return false;
    };
    SqlConnection* db = reading_.connection();
    if (!(early ? db->queryPlannedForValues(s.sql, s.params, take, &err) : db->query(s.sql, s.params, take, &err))) {
        reading_.fail(err);
        return std::nullopt;
    }
    return n;
}

std::optional<qint64> RecordWindow::knownRecNo(bool browsing)
{
    if (!current())
        return 0;
    // Near either end of the view the window knows the place without counting.
    if (!recNo_)
        if (const std::optional<qint64> start = windowStart(browsing))
            recNo_ = *start + pos_ + 1;
    return recNo_;
}

qint64 RecordWindow::recNo(bool browsing)
{
    if (const std::optional<qint64> known = knownRecNo(browsing))
        return *known;
    // The records before this one, as a sum of counts that each read one
    // range of an index (one count over their union makes the database
    // gather and sort the keys of every part first).
    const ViewSql::Statement s = view_->countBefore(placeOf(*current()));
    Value v;
    QString err;
    if (!reading_.connection()->queryValue(s.sql, s.params, &v, &err)) {
        reading_.fail(err);
        return 0;
    }
    recNo_ = v.toInteger() + 1;
    return *recNo_;
}

// ---- searching ----------------------------------------------------------

bool RecordWindow::findKey(const std::vector<Value>& key)
{
    ViewSql::Condition equal;
    equal.sql = view_->equalTo(key, equal.params);
    Row found;
    bool any = false;
    if (!fetchFirst(equal, found, any) || !any)
        return false;
    placeOn(found);
    return true;
}

std::optional<int> RecordWindow::findSoleKey(const std::vector<Value>& key)
{
    ViewSql::Condition equal;
    equal.sql = view_->equalTo(key, equal.params);
    Row found;
    int n = 0;
    if (!run(view_->firstOf(equal, Dir::Forward, 0, 2), [&](const RowReader& r) {
            if (n++ == 0)
                found = readRow(r);
            return true;
        }))
        return std::nullopt;
    if (n == 1)
        placeOn(found);
    return n;
}

std::optional<bool> RecordWindow::findNearest(const std::vector<Value>& key)
{
    ViewSql::Condition near;
    near.sql = view_->atOrAfter(key, near.params);
    Row found;
    bool any = false;
    if (!fetchFirst(near, found, any))
        return std::nullopt;
    if (!any)
        return loadLast();
    placeOn(found);
    return true;
}

qint64 RecordWindow::countByFirstKey(const Value& v, bool before)
{
    ViewSql::Condition in;
    in.sql = view_->firstKeyIn(v, before ? KeyRange::Before : KeyRange::Equal, in.params);
    const ViewSql::Statement s = view_->count(&in, 0, std::nullopt);
    Value n;
    QString err;
    if (!reading_.connection()->queryValue(s.sql, s.params, &n, &err))
        reading_.fail(err);
    return n.toInteger();
}

bool RecordWindow::seekByFirstKey(const Value& v, KeyRange range, qint64 offset)
{
    ViewSql::Condition in;
    in.sql = view_->firstKeyIn(v, range, in.params);
    Row found;
    bool any = false;
    if (!fetchFirst(in, found, any, range == KeyRange::Before ? Dir::Backward : Dir::Forward, offset) || !any)
        return false;
    placeOn(found);
    return true;
}

RecordWindow::Bookmark RecordWindow::bookmark() const
{
    const Row* cur = current();
    if (!cur)
        return {};
    return Bookmark{cur->key, orderValues(*cur)};
}

bool RecordWindow::gotoBookmark(const Bookmark& b)
{
    Row fresh;
    if (!fetchByKey(b.key, fresh, true))
        return false;
    anchorAt(fresh, true);
    return true;
}

// ---- reads that leave the cursor ------------------------------------------

std::vector<double> RecordWindow::sums(const std::vector<int>& fields, bool browsing)
{
    std::vector<double> out(fields.size(), 0.0);
    // A view that the window holds whole is added up where it is.
    if (browsing && holdsView()) {
        for (const Row& r : rows_)
            for (size_t i = 0; i < fields.size(); ++i)
                out[i] += r.values[size_t(fields[i])].toFloat();
        return out;
    }
    if (browsing && totals_ && totals_->fields == fields)
        return totals_->values;
    // The count comes with the totals: a grid over the view asks for it next.
    std::optional<qint64> counted;
    run(view_->sums(fields), [&](const RowReader& r) {
        qint64 c = 0;
        out = readSums(r, fields.size(), &c);
        counted = c;
        return false;
    });
    if (counted && !count_)
        count_ = counted;
    return out;
}

bool RecordWindow::readView(qint64 first, int count, std::vector<Row>& out, const Row* before, const Row* after,
                            bool browsing)
{
    // From a neighbour already read, a key seek; else an offset counted from the
    // nearer end of the view, as both ends cost the same.
    const Row* from = before ? before : after;
    Dir dir = after ? Dir::Backward : Dir::Forward;
    qint64 limit = count, offset = 0;
    if (!from) {
        // Rows the window holds at either end of the view are not read again: a
        // filter that few records pass would be scanned anew.
        if (const std::optional<qint64> start = windowStart(browsing); start && first >= *start) {
            const qint64 held = *start + qint64(rows_.size());
            if (first + count <= held || (atEnd_ && first < held)) {
                for (qint64 i = first; i < std::min(first + count, held); ++i)
                    out.push_back(rows_[size_t(i - *start)]);
                return true;
            }
        }
        // The end of the view is counted only when it may be the nearer one.
        bool whole = true;
        const std::optional<qint64> n = countAtMost(2 * first + count, &whole, browsing);
        if (!n)
            return false;
        offset = first;
        if (whole) {
            const qint64 stored = *n;
            if (first >= stored)
                return true;
            limit = std::min<qint64>(count, stored - first);
            const bool fromEnd = stored - (first + limit) < first;
            offset = fromEnd ? stored - (first + limit) : first;
            dir = fromEnd ? Dir::Backward : Dir::Forward;
        }
    }
    if (!read(dir, from, false, limit, offset, [&](const RowReader& r) {
            out.push_back(readRow(r));
            return true;
        }))
        return false;
    if (dir == Dir::Backward)
        std::reverse(out.begin(), out.end());
    return true;
}

std::optional<qint64> RecordWindow::firstKeyWhere(const ViewSql::Condition& also, bool afterCurrent)
{
    const Row* cur = afterCurrent ? current() : nullptr;
    if (afterCurrent && !cur)
        return 0;
    ViewSql::Condition c{QLatin1Char('(') + also.sql + QLatin1Char(')'), also.params};
    if (cur)
        c.sql += QStringLiteral(" AND ") + view_->beyond(Dir::Forward, orderValues(*cur), cur->key, false, c.params);
    Row found;
    bool any = false;
    if (!fetchFirst(c, found, any))
        return std::nullopt;
    return any ? found.key : 0;
}

bool RecordWindow::scan(bool afterCurrent, const std::function<bool(const Row&)>& visit, const std::vector<int>& only)
{
    const Row* cur = afterCurrent ? current() : nullptr;
    if (afterCurrent && !cur)
        return true;
    if (only.empty())
        return read(Dir::Forward, cur, false, 0, 0, [&](const RowReader& r) { return visit(readRow(r)); });
    // Only the fields asked for are read: a walk over a wide table costs what it looks at.
    Row row;
    row.values.resize(def_->fields.size());
    return read(Dir::Forward, cur, false, 0, 0, [&](const RowReader& r) {
        row.key = r.integer(0);
        for (size_t n = 0; n < only.size(); ++n)
            row.values[size_t(only[n])] = SqlConnection::read(r, int(n) + 1, kinds_[size_t(only[n])]);
        return visit(row);
    }, only);
}
