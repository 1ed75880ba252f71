#pragma once
#include "data/engine/DataSource.h"
#include "data/engine/Table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <map>
#include <vector>

class DataSource;

// The rows of a data source's view for a grid: the visible fields in
// declared order, read from the engine in blocks around what is shown and
// never as a whole table. The record being edited shows its edited values;
// a record being inserted is an extra row where it will go.
class DbGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DbGridModel(QObject* parent = nullptr);
    ~DbGridModel() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    Table* table() const;

    // Field index of a column; -1 when there is none.
    int fieldOf(int column) const;
    int columnOf(int field) const;
    // Rereads which fields are visible (a window hid or showed some).
    void refreshColumns();

    // Model row of the table's current record (or of the record being inserted); -1 when none.
    int currentRow() const { return currentRow_; }
    // Makes the record of a row current; false when the table would not leave its
    // record (a save that failed) or the row has no record.
    bool moveTableTo(int row);
    // Rows are being added or taken away after the table: the grid's own
    // current cell moves with them, which is no move of the user's.
    bool followingTable() const { return following_ > 0; }
    // The next insert goes to the end of the grid (the grid appends a line).
    void expectAppend() { appendNext_ = true; }

    void setTitleStyle(const QFont& font, const QColor& colour);

    // Another client changed the view: the table rereads its current record and
    // the rows shown are read again as the grid paints them, on the current
    // record still. Only while the table browses (a record being edited is never
    // touched); false when it does not, or the view could not be read (lastError).
    bool reloadShown();

    // A long view shows its first rows and grows as the grid scrolls to its
    // end, so opening it neither counts it whole nor lays out a row per record.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Every record of the view has its row (for a jump to the end).
    void showAllRows();
    // The row of a far record that waits for its place, found at once.
    void placeCurrentNow();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The table's current record moved to another row (or to none: -1).
    void currentRowChanged(int row);

private:
    static constexpr int kBlock = 64;
    static constexpr size_t kMaxBlocks = 64;
    static constexpr qint64 kFirstRows = 4 * kBlock;

    void recordChanged();
    void stateChanged();
    void fieldChanged(int field);
    void reset();
    // Far records of a long view (not among the rows read, their place
    // unknown to the table) are placed once the event loop is free: that
    // needs a count of the records before them, which a booking or a burst
    // of moves need not wait for.
    enum class FarPlace { Later, Now };
    void locateCurrent(FarPlace far = FarPlace::Later);
    void growTo(qint64 rows); // 0: to the end of the view
    void growPast(qint64 row); // the table's current record stands at row
    void showRowsTo(qint64 to);
    const Table::Row* viewRow(qint64 viewIndex) const;
    qint64 viewIndexOf(int row) const; // -1 for the inserted row
    QString textOf(int row, int field, bool forEdit) const;
    bool isCurrentRecordRow(int row) const;

    QPointer<DataSource> source_;
    std::vector<int> columns_; // field index per column
    qint64 viewCount_ = 0;      // records of the view with a row, without the one being inserted
    bool counted_ = true;       // viewCount_ is all of the view
    int insertRow_ = -1;        // where the record being inserted shows
    int currentRow_ = -1;
    bool appendNext_ = false;
    int following_ = 0;
    bool placeLater_ = false; // a far record waits for its place
    bool reloading_ = false; // the table's own refresh: no reset of the grid
    Table::State state_ = Table::State::Inactive;
    quint64 generation_ = 0;
    mutable std::map<qint64, std::vector<Table::Row>> blocks_;
    mutable qint64 lastBlock_ = 0;
    QFont titleFont_;
    QColor titleColour_;
};
