#pragma once
#include <QObject>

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

signals:
    void recordChanged();          // moved, refreshed, opened or closed
    void stateChanged();           // browse / edit / insert / inactive
    void fieldChanged(int field);  // one field of the edited record

private:
    friend class Table;
    Table* table_ = nullptr;
};
