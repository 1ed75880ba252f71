#pragma once
#include "widgets/FieldBound.h"

#include <QLineEdit>

// A one-line edit of one field of a data source. It shows the field's display
// text, and its edit text while it has the focus; typing puts the table into
// edit, and the text goes to the field when the edit loses the focus or Enter
// is pressed. Esc brings back the field's value. Empty and disabled while the
// table is closed or has no such field.
class DbEdit : public QLineEdit, public FieldBound {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    // Read-only mode of the control itself; the edit is also read-only while
    // the table or the field cannot change. Use these, not QLineEdit's own.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }
    // At most n characters are typed, below what the field holds (0: the field's size).
    void setTypedLimit(int n);

    // The typed text that has not yet gone to the field.
    bool modified() const;
    // Writes the typed text to the field; false (after a message) when the
    // field refuses it, which brings back the field's value.
    bool updateRecord();
    // Shows the field's value again, dropping the typed text.
    void reset();

signals:
    // The user changed what the box holds: typed into it, or had the typed
    // text dropped (Esc, or a text the field refused). Never for showing
    // another record or a new value of the field.
    void edited();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onTextEdited();
    void reload();
    void updateMode();
    void updateMode(qsizetype shownLength);

    bool readOnly_ = false;
    int typedLimit_ = 0;
    bool showingEditText_ = false;
};
