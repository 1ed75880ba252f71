#pragma once
#include "data/engine/SqlConnection.h"
#include "data/engine/Value.h"
#include "data/engine/ViewSql.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

enum class ColumnKind;

class StoreDialect;
struct TableDef;

// The records of a table's view in hand around the current one, read in
// blocks along the view's order, so opening, finding and jumping to either
// end cost one block whatever the size of the table. It knows the view's
// records only; whether a record is being edited is the cursor's business,
// told where it matters (browsing).
class RecordWindow {
public:
    using Dir = ViewSql::Dir;
    using KeyRange = ViewSql::KeyRange;

    // One record of the view as a grid holds it.
    struct Row {
        qint64 key = 0;
        std::vector<Value> values; // declared order
    };
    struct Bookmark {
        qint64 key = 0;
        std::vector<Value> order;
        bool valid() const { return key != 0; }
    };
    // What the window reads through.
    struct Reading {
        std::function<SqlConnection*()> connection;     // with the table's request time-out
        std::function<void(Row&)> fillCalculated;       // the calculated fields of a record read
        std::function<bool(const QString& error)> fail; // a failed read; returns false
    };
    // The rows in hand, as a rolled-back transaction puts them back.
    struct Held {
        std::deque<Row> rows;
        int pos = -1;
        bool atStart = false, atEnd = false, eof = true, bof = true;
        std::optional<qint64> count, recNo;
    };

    explicit RecordWindow(Reading reading) : reading_(std::move(reading)) {}

    // The open table's view; both outlive the window's use of them until close.
    void open(const ViewSql& view, const TableDef& def, const StoreDialect& dialect);
    void close();
    // The view changed; filtered: a filter narrows it, filterIndexField: a
    // field of a filter index that the filter holds to one value.
    void newView(bool filtered, std::optional<int> filterIndexField);
    // The records of the view may have changed.
    void changed()
    {
        ++generation_;
        totals_.reset();
    }
    // The totals that a window shows of a new view: where the database takes
    // reads together they come with its first or last rows, and sums answers
    // from them until the view changes.
    void wantSums(std::vector<int> fields) { wantedSums_ = std::move(fields); }
    // The next fresh view's count is asked for next (a grid shows a table as it opens).
    void countNextView() { countNext_ = true; }
    quint64 generation() const { return generation_; }

    Held held() const;
    void restore(Held&& h);

    const Row* current() const;
    bool empty() const { return rows_.empty(); }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // The window holds every record of the view.
    bool holdsView() const { return atStart_ && atEnd_; }
    Row readRow(const RowReader& r) const;
    std::vector<Value> orderValues(const Row& r) const;

    // Moves; false when a read failed.
    bool toFirst();
    bool toLast();
    int moveBy(int distance); // the distance actually moved
    // also: a read of the caller's that goes with the rows (in the same round trip where it can).
    bool loadFirst(const SqlConnection::Read* also = nullptr);
    bool loadLast();
    // A new view with the cursor on its last record, past the end when there is none.
    void openAtEnd();
    // At the record or the one after it (inclusive false: after it).
    bool anchorAt(const Row& from, bool inclusive);
    // The cursor on a record already in hand; its neighbours are fetched when needed.
    void placeOn(const Row& row);
    // The current record has left the view: the one that followed it.
    void standOnFollower(const Row& gone);
    // The current record as saved, at the same place in the view.
    void replaceCurrent(Row row);
    // A record saved into the view, or none left in it.
    void recordAdded();
    void emptied();
    bool refresh(); // rereads the view around the current record
    bool fetchByKey(qint64 key, Row& out, bool withinView);

    // Counts of the records stored in the view; nullopt when unreadable.
    std::optional<qint64> countAtMost(qint64 limit, bool* whole, bool browsing);
    std::optional<qint64> countAfterCurrent(qint64 limit, bool* whole);
    std::optional<qint64> knownRecNo(bool browsing);
    qint64 recNo(bool browsing);

    // Searches: false when nothing was found or a read failed.
    bool findKey(const std::vector<Value>& key);
    // The records whose key equals key, counted as far as two; the window
    // stands on the only one. nullopt: the read failed.
    std::optional<int> findSoleKey(const std::vector<Value>& key);
    // nullopt: a read failed; false: the last record was not reached.
    std::optional<bool> findNearest(const std::vector<Value>& key);
    qint64 countByFirstKey(const Value& v, bool before);
    bool seekByFirstKey(const Value& v, KeyRange range, qint64 offset);
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& b);

    // Reads of the view that leave the cursor where it is.
    std::vector<double> sums(const std::vector<int>& fields, bool browsing);
    bool scan(bool afterCurrent, const std::function<bool(const Row&)>& visit, const std::vector<int>& only);
    std::optional<qint64> firstKeyWhere(const ViewSql::Condition& also, bool afterCurrent);
    bool readView(qint64 first, int count, std::vector<Row>& out, const Row* before, const Row* after, bool browsing);

private:
    ViewSql::Place placeOf(const Row& r) const;
    bool run(const ViewSql::Statement& s, const std::function<bool(const RowReader&)>& take);
    // The view in order (after or before a record of it), at most limit records (0: all)
    // after skipping offset; take sees each and may stop the read.
    bool read(Dir dir, const Row* from, bool inclusive, qint64 limit, qint64 offset,
              const std::function<bool(const RowReader&)>& take, const std::vector<int>& only = {});
    bool fetch(Dir dir, const Row* from, bool inclusive, int limit, std::vector<Row>& out);
    // A block at one end of the view, and with it (of a fresh view) what a
    // window over it asks next (its count as far as a grid's first count
    // goes, or the totals it shows) where the database takes them in the
    // same round trip.
    bool fetchEnd(Dir dir, std::vector<Row>& out, bool fresh, const SqlConnection::Read* also);
    // One row of view_->sums(fields): the totals, then the count.
    static std::vector<double> readSums(const RowReader& r, size_t fields, qint64* count);
    // The first record of the view that also meets a condition.
    bool fetchFirst(const ViewSql::Condition& also, Row& out, bool& found, Dir dir = Dir::Forward, qint64 offset = 0);
    bool loadFrom(Dir dir, const Row* from, const SqlConnection::Read* also = nullptr);
    // A filtered view of fewer records than a block: their keys (none for
    // an empty view), so it is read by key instead of along its order.
    // Otherwise keys is left unset.
    bool fewRecords(std::optional<std::vector<qint64>>& keys);
    bool fetchKeys(const std::vector<qint64>& keys, Dir dir, std::vector<Row>& out);
    // The records of the view (that also meet a condition), counted only as far as
    // limit + 1 when limit is above 0; nullopt when unreadable.
    std::optional<qint64> countWhere(const ViewSql::Condition* also, qint64 limit);
    bool extendWindow(Dir dir);
    void trimWindow(bool keepEnd);
    // Where the window's first record stands in the view, when the window
    // reaches either end of it; nullopt otherwise (or while not browsing).
    std::optional<qint64> windowStart(bool browsing) const;

    Reading reading_;
    const ViewSql* view_ = nullptr;
    const TableDef* def_ = nullptr;
    std::vector<ColumnKind> kinds_; // how each stored field reads, asked of the dialect once
    bool filtered_ = false;
    std::optional<int> filterIndexField_;

    std::deque<Row> rows_;
    int pos_ = -1;
    bool atStart_ = false, atEnd_ = false;
    bool eof_ = true, bof_ = true;
    int block_ = 64;
    std::optional<qint64> count_;
    // The count read with a fresh view's rows, good while the view is as it
    // was read (whole false: it holds more records than n).
    struct CountAhead {
        quint64 generation = 0;
        qint64 n = 0;
        bool whole = true;
    };
    std::optional<CountAhead> countAhead_;
    std::optional<qint64> recNo_;
    bool freshView_ = false; // a new view that nothing was read of yet
    bool countNext_ = false;
    std::vector<int> wantedSums_;
    struct Totals {
        std::vector<int> fields;
        std::vector<double> values;
    };
    std::optional<Totals> totals_; // read with the view's rows
    quint64 generation_ = 0;
};
