/*
 * Lets tests read and fill the controls of the settings dialog as plain text, whatever their type.
 * Shown and SetShown each try the control against one type after another and use the same text
 * form, so a value written by one can be compared with what the other reads. A control of no
 * listed type, or a null one, fails the test without stopping it.
 */
#include "Kontrollvisning.h"

#include "settings/PrinterCombo.h"
#include "settings/RadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

QString Shown(QWidget* control, int row)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    // No button chosen is index -1 and reads as an empty text.
    if (auto* group = qobject_cast<RadioGroup*>(control))
        return group->itemIndex() >= 0 ? group->item(group->itemIndex())->text() : QString();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return QString::number(spin->value());
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* grid = qobject_cast<QTableWidget*>(control))
        return grid->item(row, 0) ? grid->item(row, 0)->text() : QString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    ADD_FAILURE() << "no such control";
    return {};
}

void SetShown(QWidget* control, const QString& value, int row)
{
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(value == QLatin1String("[x]"));
    } else if (auto* group = qobject_cast<RadioGroup*>(control)) {
        // The group answers null past its last item, which ends the loop. A text that matches no
        // item leaves the choice as it was.
        for (int i = 0; group->item(i); ++i)
            if (group->item(i)->text() == value)
                group->setItemIndex(i);
    } else if (auto* printers = qobject_cast<PrinterCombo*>(control)) {
        // Tried before the plain combo box, so that a printer is set by its index. A name not in
        // the list gives -1.
        printers->setPrinterIndex(printers->findText(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentText(value);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(value.toInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
        // setText clears the modified mark, which typing would have set, so it is put back.
        edit->setModified(true);
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        // The row must already have an item in its first column, since its text is changed in
        // place.
        grid->item(row, 0)->setText(value);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        memo->setPlainText(value);
    } else {
        ADD_FAILURE() << "no such control";
    }
}
