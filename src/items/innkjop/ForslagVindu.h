#pragma once
#include "items/innkjop/Forslag.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Table;

namespace innkjop {

// "Bestillingsforslag": the proposal by supplier, each with its total and
// the total of all; quantities are typed over and lines left out by their
// box, and "Lag bestillinger" makes one order per supplier of the lines taken.
class TBestillingsforslag : public QDialog {
    Q_OBJECT
public:
    TBestillingsforslag(Table& items, std::vector<ForslagLinje> linjer, QWidget* parent = nullptr);

    QTreeWidget* Linjer;
    QLabel* SumLabel;
    QPushButton* LagKnapp;
    QPushButton* LukkKnapp;

    // The orders made, by number.
    const std::vector<int>& laget() const { return laget_; }
    void LagBestillinger();
    const std::vector<ForslagLinje>& linjer() const { return linjer_; }

private:
    void fyll();
    void endret(QTreeWidgetItem* item, int column);
    void visSummer();

    Table& items_;
    std::vector<ForslagLinje> linjer_;
    std::vector<Leverandoer> grupper_;
    std::vector<int> laget_;
    bool fyller_ = false;
};

// The menu entry: the proposal over the register as its window shows it.
void VisBestillingsforslag(QWidget* parent, Table& items);

} // namespace innkjop
