#pragma once
#include <QComboBox>

class QCheckBox;

// A drop-down list of the installed printers with its "Bruk standardskriver"
// box: the box is checked exactly when no printer is chosen (index -1, the
// system's default). A stored index that names no printer here (the settings
// come from a machine with more printers) shows no printer and is kept as it
// is until the user chooses one.
class PrinterCombo : public QComboBox {
    Q_OBJECT
public:
    explicit PrinterCombo(QCheckBox* standardBox, QWidget* parent = nullptr);

    void setPrinters(const QStringList& names);
    void setPrinterIndex(int index);
    int printerIndex() const;

    // The box became checked: no printer, the system's default.
    void StandardClick(bool checked);

private:
    QCheckBox* standard_;
    int index_ = 0;
};
