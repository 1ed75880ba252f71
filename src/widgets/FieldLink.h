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
// (case-insensitive) whenever the table is open, tells the control when to
// show the field again (another record, the field changed, the table opened,
// closed or changed state), puts the table into edit when the user starts a
// change, and writes the control's pending change to the field, showing why
// when the field refuses it. Whoever saves the record, the pending change is
// written first. A control on it needs little more than showing and reading
// its own widget.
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
    // A record to show (the view is not empty, or one is being inserted), or
    // for a detail, one that the first change starts.
    bool hasRecord() const;
    // The field could take a value now or after an edit: open, writable table,
    // a stored field that takes text (or, for a picture, bytes).
    bool canModify(bool takesBytes = false) const;

    // Puts the table into edit (EditRecord), unless it is editing already.
    // False when it did not; the operation has said why.
    bool edit();

    // What the control holds goes to the field; the control sets this. False
    // when the field refuses it (the table's error says why).
    std::function<bool(Field&)> writePending;
    // The user began to change the control: the table goes into edit first,
    // without the control being told to show the field again meanwhile. False
    // when it could not (the operation has said why, and reload follows).
    bool beginChange();
    // A change not yet written to the field.
    bool modified() const { return modified_; }
    // Writes the pending change; a refused one is shown in a message, and the
    // control shows the field again. False when it was refused.
    bool updateRecord();
    // Drops the pending change and shows the field again.
    void discard();

signals:
    // Show the field again (its value and the control's mode); any pending change is gone.
    void reload();
    // Only the control's mode may have changed (the table changed state).
    void modeChanged();
    // The field refused the pending change, which is gone; the control shows
    // the field again and the message has been shown.
    void refused();

private:
    void refresh();
    void onStateChanged();
    void onFieldChanged(int index);

    QPointer<DataSource> source_;
    QString fieldName_;
    mutable int found_ = -1; // where the field stood when last found
    bool modified_ = false;
    bool startingEdit_ = false;
};
