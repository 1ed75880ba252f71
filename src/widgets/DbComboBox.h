#pragma once
#include "widgets/FieldBound.h"

#include <QComboBox>

// A drop-down over one field of a data source with a fixed list of texts
// (a type code). It shows the field's text; choosing puts the table into edit
// and writes the chosen text at once. Disabled while nothing can change.
class DbComboBox : public QComboBox, public FieldBound {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    void setItems(const QStringList& items);

private:
    void reload();
    void onActivated(int index);

    bool loading_ = false;
};
