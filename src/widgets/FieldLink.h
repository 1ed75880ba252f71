#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class DataSource;
class Field;
class Table;
class QWidget;

// Binds one control to one field of a data source: it finds the field by name
// (case-insensitive) whenever the table is open, tells the control when the
// record, the field or the table's state changes, and puts the table into
// edit for it through the uniform table operations.
// Whoever saves the record, the control's pending text is written first.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setFieldName(const QString& name);
    QString fieldName() const { return fieldName_; }

    Table* table() const;  // null without a data source or data set
    Field* field() const;  // null while the table is closed or has no such field
    bool active() const { return field() != nullptr; }
    bool editing() const;  // the table is editing or inserting
    bool hasRecord() const; // a record to show: the view is not empty, or one is being inserted
    // The field could take a value now or after an edit: open, writable table,
    // a stored field that takes text.
    bool canModify() const;

    // Puts the table into edit (EditRecord), unless it is editing already.
    // False when it did not; the operation has said why.
    bool edit();

    // Writes the control's pending text to the field; the control sets this.
    // False when the field refused it (the control has shown why).
    std::function<bool()> updateData;
    bool updateRecord();

signals:
    void dataChanged();  // another record, the table opened or closed, or the field changed
    void stateChanged(); // browse, edit, insert or inactive

private:
    void onFieldChanged(int index);

    QPointer<DataSource> source_;
    QString fieldName_;
};
