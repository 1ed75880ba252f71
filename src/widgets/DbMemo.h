#pragma once
#include <QPlainTextEdit>

class DataSource;
class Field;
class FieldLink;

// A text of several lines over one field of a data source (a memo). Typing
// puts the table into edit; the text goes to the field when the memo loses
// the focus, or whenever the record is saved. Empty and disabled while the
// table is closed or has no such field; read-only where nothing can change.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);
    ~DbMemo() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name); // case-insensitive
    QString dataField() const;
    Field* field() const;
    FieldLink* link() const { return link_; }
    void setReadOnly(bool on); // the control's own, beside the table's and the field's
    bool modified() const;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void reload();
    void updateMode();
    void onTextChanged();

    FieldLink* link_;
    bool readOnly_ = false;
    bool loading_ = false;
};
