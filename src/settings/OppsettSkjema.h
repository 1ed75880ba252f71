#pragma once
#include <QString>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The small pieces the settings dialog's pages are laid out with: named
// controls and tight grids, so that every page fits the fixed dialog.
namespace oppsett {

QLineEdit* Felt(QWidget* parent, const char* name);
// An edit for "hh:mm".
QLineEdit* TidFelt(QWidget* parent, const char* name);
QCheckBox* Boks(QWidget* parent, const char* name, const QString& caption = {});
QPushButton* Knapp(QWidget* parent, const char* name, const QString& caption);
// The "..." beside a path.
QPushButton* VelgKnapp(QWidget* parent, const char* name);
QGroupBox* Gruppe(QWidget* parent, const QString& title);
QGridLayout* Rutenett(QWidget* on, int margin = 6);
// A caption (with its buddy, for an "&" in it) at column, the field beside it.
QLabel* Rad(QGridLayout* grid, int row, int column, const QString& caption, QWidget* field, int span = 1);

} // namespace oppsett
