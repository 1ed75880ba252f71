#pragma once
#include "widgets/FieldBound.h"

#include <QPlainTextEdit>

// A text of several lines over one field of a data source (a memo). Typing
// puts the table into edit; the text goes to the field when the memo loses
// the focus, or whenever the record is saved. Empty and disabled while the
// table is closed or has no such field; read-only where nothing can change.
class DbMemo : public QPlainTextEdit, public FieldBound {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void setReadOnly(bool on); // the control's own, beside the table's and the field's
    bool modified() const;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void reload();
    void updateMode();
    void onTextChanged();

    bool readOnly_ = false;
    bool loading_ = false;
};
