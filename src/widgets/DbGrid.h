#pragma once
#include <QPersistentModelIndex>
#include <QTableView>
#include <vector>

class DataSource;
class DbGridModel;
class Table;
struct TableDef;

// A grid over a data source: the view's visible fields as columns, the
// table's current record as the current row both ways, editing in place
// through the table. Leaving a new line that nobody typed in drops it.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    Table* table() const;
    DbGridModel* gridModel() const { return model_; }

    void setEditingAllowed(bool on);
    bool editingAllowed() const { return editing_; }
    // Ctrl+Delete asks "slette?" before deleting (ConfirmDelete) when on.
    void setConfirmDelete(bool on) { confirmDelete_ = on; }
    void setIndicator(bool on);
    void setRowLines(bool on) { setShowGrid(on); }
    // Text and title fonts; titles are drawn in the title colour.
    void setFonts(const QFont& text, const QFont& title, const QColor& titleColour = QColor(0x80, 0, 0));
    // Sizes the columns from the fields' display widths (after columns change).
    void sizeColumns();
    // The field of the current column, or -1.
    int currentField() const;
    // A cell editor is open.
    bool isEditingCell() const { return state() == QAbstractItemView::EditingState; }
    using QTableView::edit;

signals:
    // A column title was clicked: the column's field name.
    void titleClicked(const QString& fieldName);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // The current cell on the table's current row; column -1 keeps the grid's.
    void followTable(int row, int column = -1);
    void dropEmptyNewLine();
    std::vector<int> shownFields() const;

    // The columns last sized: a new view over the same columns keeps their
    // widths (also the ones the user dragged) and costs no measuring.
    std::vector<int> sizedFields_;
    const TableDef* sizedDef_ = nullptr;

    DbGridModel* model_;
    bool editing_ = true;
    bool confirmDelete_ = false;
    bool following_ = false;
    QPersistentModelIndex editingAt_; // the cell of the open cell editor
    int keptField_ = -1;              // the current column's field across a new view
    bool keepFocus_ = false;
    bool committing_ = false;         // a cell's text is being written
};
