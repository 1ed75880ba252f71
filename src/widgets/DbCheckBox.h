#pragma once
#include <QCheckBox>

class DataSource;
class Field;
class FieldLink;

// A check box over a true/false field of a data source. It shows the field
// of the current record; a click puts the table into edit and writes the new
// value to the record at once (the record is saved as any other change is).
// Disabled while the table is closed, has no such field or cannot change.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);
    ~DbCheckBox() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name); // case-insensitive
    QString dataField() const;
    Field* field() const;
    FieldLink* link() const { return link_; }
    // The control's own read-only mode, beside the table's and the field's.
    void setReadOnly(bool on);

private:
    void reload();
    void onClicked(bool checked);

    FieldLink* link_;
    bool readOnly_ = false;
};
