#pragma once
#include "widgets/FieldBound.h"

#include <QCheckBox>

// A check box over a true/false field of a data source. It shows the field
// of the current record; a click puts the table into edit and writes the new
// value to the record at once (the record is saved as any other change is).
// Disabled while the table is closed, has no such field or cannot change.
class DbCheckBox : public QCheckBox, public FieldBound {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& text, QWidget* parent = nullptr);

    // The control's own read-only mode, beside the table's and the field's.
    void setReadOnly(bool on);

private:
    void reload();
    void onClicked(bool checked);

    bool readOnly_ = false;
};
