#pragma once
#include <QString>
#include <initializer_list>
#include <utility>

class DbEdit;
class QGridLayout;
class QLabel;
class QTabWidget;
class QWidget;

// The pieces the item editor's panel and pages are laid out with.
namespace vareskjema {

inline constexpr int kNumberWidth = 96;

QLabel* label(const QString& text, QWidget* buddy, QWidget* parent);
// Label and box in two cells of a grid row.
void row(QGridLayout* grid, int r, int column, const QString& text, QWidget* box);
// A column of labelled number boxes from the top of a grid; the rows it took.
int numberColumn(QGridLayout* grid, int column, std::initializer_list<std::pair<const char*, DbEdit*>> boxes);
// A price the editor works out: shown on the window's colour, never typed into.
void computed(DbEdit* e);
// A named page at the end of the tabs.
QWidget* page(QTabWidget* tabs, const QString& title, const char* name);
QGridLayout* pageGrid(QWidget* p);

} // namespace vareskjema
