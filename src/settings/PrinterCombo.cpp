/*
 * Keeps the stored index apart from the one shown, so an index with no printer here survives.
 */
#include "settings/PrinterCombo.h"

#include <QCheckBox>

PrinterCombo::PrinterCombo(QCheckBox* standardBox, QWidget* parent) : QComboBox(parent), standard_(standardBox)
{
    setEditable(false);
    connect(standard_, &QCheckBox::clicked, this, &PrinterCombo::StandardClick);
    // activated comes from the user's choice only, so setPrinterIndex never triggers this.
    connect(this, &QComboBox::activated, this, [this](int chosen) {
        index_ = chosen;
        standard_->setChecked(false);
    });
}

void PrinterCombo::setPrinters(const QStringList& names)
{
    clear();
    addItems(names);
    setPrinterIndex(index_);
}

void PrinterCombo::setPrinterIndex(int index)
{
    index_ = index;
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    standard_->setChecked(index == -1);
}

int PrinterCombo::printerIndex() const
{
    // With three printers and 5 stored, nothing is shown and 5 is returned.
    return currentIndex() >= 0 ? currentIndex() : index_;
}

void PrinterCombo::StandardClick(bool checked)
{
    if (checked)
        setPrinterIndex(-1);
}
