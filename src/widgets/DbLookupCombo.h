#pragma once
#include "widgets/FieldBound.h"

#include "data/engine/Value.h"

#include <QComboBox>
#include <vector>

class DataSource;
class Engine;
class Field;
class FieldLink;

// A drop-down over one text field of a data source whose choices are one
// column of another table (the names of the suppliers). The list is read
// through a cursor of its own each time it opens, so no shared cursor moves.
// Choosing puts the table into edit and writes the chosen text; picked tells
// the whole record it came from, so a window can copy more of it (a number).
class DbLookupCombo : public QComboBox, public FieldBound {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    // The list: a table of the engine's, the field shown, and the fields picked hands over.
    void setList(Engine* engine, const QString& database, const QString& table, const QString& shownField,
                 const QStringList& pickedFields);
    // Reads the list anew (also done each time the drop-down opens); false with why when it cannot.
    bool readList(QString* error);

    void showPopup() override;

signals:
    // The record of the list that was chosen: the picked fields, in order.
    void picked(const std::vector<Value>& values);

private:
    void reload();
    void onActivated(int index);

    Engine* engine_ = nullptr;
    QString database_, table_, shown_;
    QStringList pickedFields_;
    std::vector<std::vector<Value>> rows_; // picked fields of each entry
    bool loading_ = false;
};
