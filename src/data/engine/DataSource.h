#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class Table;

// What grids, edits and navigators bind to. The table tells its data sources
// when the current record, its state or one field changes.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    ~DataSource() override;
    void setDataSet(Table* table);
    Table* dataSet() const { return table_; }

    // A control that holds typed text not yet in the record writes it when the
    // table saves; false stops the save (the control has said why). Each owner
    // has one; it goes with its owner.
    void setUpdater(QObject* owner, std::function<bool()> update);
    void removeUpdater(QObject* owner);
    bool updateRecord();

signals:
    void recordChanged();          // moved, refreshed, opened or closed
    void stateChanged();           // browse / edit / insert / inactive
    void fieldChanged(int field);  // one field of the edited record

private:
    friend class Table;
    Table* table_ = nullptr;
    std::vector<std::pair<QPointer<QObject>, std::function<bool()>>> updaters_;
};
