#pragma once
#include "data/engine/Field.h"
#include "data/engine/Filter.h"
#include "data/engine/RecordWindow.h"
#include "data/engine/TableDef.h"
#include "data/engine/Value.h"
#include "data/engine/ViewSql.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataSource;
class Engine;
class SqlConnection;
class StoreDialect;
class RecordWriter;
class TableSchema;
class Transaction;
struct TableSnapshot;

// A cursor over one table of an alias: a view (fixed filter, filter, master
// link, order) read through a window of records around the current one
// (RecordWindow), and the record being edited or inserted.
class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Outcome { Ok, Aborted, Failed }; // Aborted: a rule stopped it silently

    using Bookmark = RecordWindow::Bookmark;
    // One record of the view as a grid holds it.
    using Row = RecordWindow::Row;

    explicit Table(Engine& engine, QObject* parent = nullptr);
    ~Table() override;

    // Design properties; change them while the table is closed.
    QString databaseName;
    QString tableName;
    QString componentName;
    bool readOnly = false;
    bool exclusive = false;
    // A table definition of its own (tests, tools), which must outlive the
    // table; otherwise the engine's catalog.
    const TableDef* definition = nullptr;

    bool open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    // The record being edited or inserted differs from how it was read (or
    // from what the defaults and the new-record rule gave a new one).
    bool modified() const;
    State state() const { return state_; }
    const TableDef* def() const { return def_; }
    // The connection of the open table's database (nullptr while closed); the
    // SQL name of one of its tables.
    SqlConnection* connection() const { return conn_; }
    Engine& engine() const { return engine_; }
    QString sqlNameOf(const QString& table) const;
    QString lastError() const { return error_; }
    Outcome lastOutcome() const { return outcome_; }

    // Order by a named index; empty: the declared default order. Fails for an unknown index.
    QString indexName() const { return indexName_; }
    bool setIndexName(const QString& name);
    bool addIndex(const QString& name, const QStringList& fields);
    QStringList indexNames() const;
    QStringList indexFields() const; // of the current order

    QString filterText() const { return filterText_; }
    bool filtered() const { return filtered_; }
    // While filtered, the view changes at once (atEnd: as for setFiltered).
    bool setFilterText(const QString& text, bool atEnd = false);
    // atEnd: the cursor lands on the last record of the new view instead of the first.
    bool setFiltered(bool on, bool atEnd = false);

    void setMasterSource(DataSource* master, const QString& masterField, const QString& linkField);
    DataSource* masterSource() const { return master_; }

    bool first();
    bool last();
    bool next();
    bool prior();
    int moveBy(int distance); // the distance actually moved
    bool eof() const { return window_.eof(); }
    bool bof() const { return window_.bof(); }
    bool isEmpty() const { return window_.empty(); }
    // A count that cannot be read is 0 with lastError set, and is asked again next time.
    qint64 recordCount();
    // The same, but nullopt (with lastError) when it cannot be read.
    std::optional<qint64> countRecords();
    // The count when it is at most limit (*whole true); otherwise limit + 1 and
    // *whole false: counting stops there, so a long view costs no more than a
    // short one. The record being inserted counts, as in countRecords.
    std::optional<qint64> countAtMost(qint64 limit, bool* whole);
    // The records of the view after the current one, counted as far as limit
    // (*whole false when there are more): a seek from the current record, so
    // it costs the same anywhere in a long view.
    std::optional<qint64> countAfterCurrent(qint64 limit, bool* whole);
    qint64 recNo(); // 1-based position in the view; 0 when empty
    // The same when the cursor knows it without asking the database.
    std::optional<qint64> knownRecNo();
    bool refresh(); // rereads the view around the current record

    bool edit();
    bool insert();
    bool append();
    bool post();
    // The row key of the record this table inserted last (0: none yet); the
    // cursor may stand elsewhere, as a record saved outside the view is left.
    qint64 insertedKey() const { return insertedKey_; }
    bool cancel();
    bool remove();
    // Deletes every record of the table, whatever the view shows, in one
    // statement; no delete rules run.
    bool emptyTable();
    // Sets one field of every record of the view to a value, in one statement
    // (those holding it already are left alone); no save rules run. Refused
    // while a record is being edited or inserted. The view is read again.
    bool setInView(const QString& fieldName, const Value& value);
    // What setFromMatches sets: a field copied from the matching record, or
    // (from empty) the product of two fields as the record ends, an empty
    // one counting as 0.
    struct MatchedSet {
        QString field;
        QString from;
        QString times1, times2;
    };
    // From the current record to the end of the view, in one statement: each
    // record's fields set from the first record of source's view (a table on
    // the same connection, in the order of one field) whose order field
    // equals this record's link field; records without one are left alone. No
    // save rules run; refused while a record is being edited. The view is
    // read again.
    bool setFromMatches(Table& source, const QString& link, const std::vector<MatchedSet>& sets);
    // Adds delta to a number field of the current record in one statement, so
    // concurrent changes of the same field are never lost.
    // Fields in alsoSet are written in the same statement (a date stamp that
    // goes with the change); the record comes back as the database holds it.
    bool addToNumber(const QString& fieldName, double delta,
                     const std::vector<std::pair<QString, Value>>& alsoSet = {});

    bool findKey(const std::vector<Value>& key);
    // The records of the view whose key (the first fields of the order) is
    // key, counted as far as two, in one read: the cursor goes to the only
    // one, and stays where it stood when there is none or more. nullopt (with
    // lastError) when the record being edited could not be saved or the read failed.
    std::optional<int> findSoleKey(const std::vector<Value>& key);
    bool findNearest(const std::vector<Value>& key);
    // The view's records by the value of the first field of the current order,
    // empty values sorting first: how many sort before v (or equal it), and a
    // place among those equal to, after or (counting backwards) before v.
    using KeyRange = ViewSql::KeyRange;
    qint64 countByFirstKey(const Value& v, bool before);
    bool seekByFirstKey(const Value& v, KeyRange range, qint64 offset);

    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& b);

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    int fieldCount() const { return int(fields_.size()); }
    Field& field(int i) { return *fields_[size_t(i)]; }
    Field* fieldByName(const QString& name);
    Field* findComponent(const QString& componentName);

    // View totals in SQL.
    double sum(const QString& fieldName);
    // Several totals in one pass over the view.
    std::vector<double> sums(const QStringList& fieldNames);
    // The totals a window is about to show of the next view (empty: none):
    // a server sends them with its first rows. Unknown or calculated fields are left out.
    void wantSums(const QStringList& fieldNames);
    // Every record of the view in order, without moving the cursor or
    // telling the controls; stops when visit returns false.
    bool forEach(const std::function<bool(const std::vector<Value>&)>& visit);

    // Up to count records of the view in its order from position first
    // (0-based), without moving the cursor: a grid shows any part of a view.
    // A neighbour already read (the record just before first, or just after
    // the last one wanted) makes it a key seek instead of an offset, and an
    // offset is counted from the nearer end of the view.
    // The records of the view after the current one (or all), in order,
    // without moving the cursor or telling the controls; stops when visit
    // returns false. With only, just those fields (stored ones) are read;
    // the others stay empty.
    bool scan(bool afterCurrent, const std::function<bool(const Row&)>& visit, const std::vector<int>& only = {});
    bool readView(qint64 first, int count, std::vector<Row>& out, const Row* before = nullptr,
                  const Row* after = nullptr);
    // The row key of the first record of the view (after the current one, or
    // from the start) that also meets a condition, found by the database
    // without moving the cursor: 0 when there is none, nullopt (with
    // lastError) when it cannot be read.
    std::optional<qint64> firstKeyWhere(const ViewSql::Condition& also, bool afterCurrent);
    // The records of the open view (fixed filter, filter, master link) as a
    // condition over the table's own columns, for a statement of the caller's
    // that reads what the window shows; empty SQL when the view holds all.
    ViewSql::Condition viewCondition() const;
    // Changes whenever the records of the view may have changed (opened,
    // closed, filtered, ordered, saved, deleted, refreshed); readers of the
    // view drop what they hold when it does.
    quint64 viewGeneration() const { return window_.generation(); }

    // Events; a before-event that returns false stops the operation silently.
    std::function<bool(Table&)> beforeInsert, beforePost, beforeDelete, beforeCancel;
    std::function<void(Table&)> afterInsert, onNewRecord, afterPost, afterDelete, afterScroll, afterOpen;
    // Around each change this table writes, in one transaction with its
    // statement (the open one, else one of their own): what the database
    // should learn about the change, such as who makes it and why. The
    // after-write runs however the statement ended; either failing fails the change.
    std::function<bool(Table&, QString* error)> beforeWrite, afterWrite;
    // Fills calculated fields of a record: (table, field index, stored values) -> value.
    std::function<Value(const Table&, int, const std::vector<Value>&)> calcField;

    // Used by Field.
    const Value& currentValue(int field) const;
    bool assign(int field, const Value& v);
    bool fail(const QString& error);

private:
    friend class DataSource;
    friend class Transaction;

    // What a rolled-back transaction puts back: the state, the record being
    // edited and the records in hand.
    TableSnapshot snapshot() const;
    void restore(TableSnapshot&& s);
    // Before a write: an open transaction learns how the table stood.
    void enlist();

    // A record left for another: what its save tells of the record waits for
    // the move, so controls and details read a record once. Told on every
    // way out that did not tell it.
    class LeavingRecord {
    public:
        explicit LeavingRecord(Table& table) : table_(table) {}
        ~LeavingRecord();
        LeavingRecord(const LeavingRecord&) = delete;
        LeavingRecord& operator=(const LeavingRecord&) = delete;
        bool leave(); // leaveRecord
    private:
        Table& table_;
    };
    bool readyToSearch(size_t keySize, LeavingRecord& leaving);
    // The controls, then the operation's own rule, then the after-scroll rule learn of a move.
    void scrolled(const std::function<void(Table&)>& rule = {});
    TableSchema schema() const; // of the open table, on its connection
    RecordWriter& writer();     // of the open table, with its request time-out
    // Before and after a statement that changes many records of the view:
    // the table in browse and open for changes; the view read again.
    bool readyToSetMany();
    bool setMany(const std::function<bool(QString*)>& statement);
    // One write statement with the write events around it.
    bool written(const std::function<bool(QString*)>& statement, QString* error);
    void buildView();
    // While opening: the named order in force, or one carried over from
    // another database whose index this one lacks (fields: its fields there).
    bool orderCarriedOver(const QStringList& fields);
    bool matchesView(const Row& row) const;
    // A field of a filter index that the view's filter holds to one value.
    std::optional<int> filterIndexField() const;
    bool browsing() const { return state_ == State::Browse; }
    void fillCalculated(Row& r) const;
    bool canChange();
    bool checkRequired();
    bool postInsert();
    bool postEdit();
    void notifyRecord();
    void notifyState();
    void notifyField(int field);
    void masterMoved();
    // Before the record is left: it is saved, and so are what its details
    // hold changed (an unchanged detail edit is dropped).
    bool leaveRecord();
    bool settleDetails();
    // Before a detail record is started or changed: the master record it
    // belongs to is saved, and exists.
    bool settleMaster();
    const Row* current() const { return window_.current(); }
    SqlConnection* db() const; // the connection, with this table's request time-out
    void setBrowse(bool tell = true);

    Engine& engine_;
    const TableDef* def_ = nullptr;
    SqlConnection* conn_ = nullptr;
    const StoreDialect* dialect_ = nullptr;
    QString sqlName_;
    bool locked_ = false;
    State state_ = State::Inactive;
    QString error_;
    Outcome outcome_ = Outcome::Ok;

    QString indexName_;
    // What the last close leaves for the next open.
    struct {
        QHash<QString, bool> shown; // field name (upper case) -> shown
        QString orderName;
        QStringList orderFields;
    } closed_;
    QString filterText_;
    bool filtered_ = false;
    filter::Expression fixedFilter_, userFilter_;
    std::unique_ptr<ViewSql> view_; // the view's SQL, made when the table opens

    DataSource* master_ = nullptr;
    QString masterField_, linkField_;
    std::vector<QPointer<Table>> details_; // tables whose master source shows this one
    Value linkValue_;

    RecordWindow window_;
    bool hasCalculated_ = false;
    std::unique_ptr<RecordWriter> writer_; // the table's writes, made when it opens

    qint64 insertedKey_ = 0;
    Row buffer_;   // the record being edited or inserted
    Row original_; // as it was read, for the stale-save check

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<DataSource*> sources_;
    int disabled_ = 0;
    bool pendingNotify_ = false, pendingState_ = false;
    bool holdingRecord_ = false, recordHeld_ = false; // see LeavingRecord
};

struct TableSnapshot {
    Table::State state = Table::State::Inactive;
    Table::Row buffer, original;
    RecordWindow::Held window;
};

// Keeps a table's controls quiet for a scope; they resume on every way out.
class ControlsSuspended {
public:
    explicit ControlsSuspended(Table& table) : table_(table) { table_.disableControls(); }
    ~ControlsSuspended() { table_.enableControls(); }
    ControlsSuspended(const ControlsSuspended&) = delete;
    ControlsSuspended& operator=(const ControlsSuspended&) = delete;

private:
    Table& table_;
};
