#pragma once
#include "widgets/FieldBound.h"

#include <QDateEdit>

// A date field of a data source in a date box with a calendar to pick from.
// It shows the field's date (today's when the field is empty, greyed); a
// date the user picks or types puts the table into edit and goes to the field
// at once, with no time of day. Disabled while nothing can change.
class DbDatePicker : public QDateEdit, public FieldBound {
    Q_OBJECT
public:
    explicit DbDatePicker(QWidget* parent = nullptr);

    void setReadOnly(bool on); // the control's own, beside the table's and the field's
    // Shows a date to pick from without writing it; the field's date comes
    // back with the next record or change.
    void showDate(const QDate& date);

private:
    void reload();
    void updateMode(); // enabled or not
    void onDateChanged(const QDate& date);

    bool readOnly_ = false;
    bool loading_ = false;
};
