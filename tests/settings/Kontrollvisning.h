#pragma once
#include <QString>

class QWidget;

// What a control of the settings dialog shows, as one text: an edit's or a
// combo box's text, a spin box's number, "[x]" or "[ ]" for a box, the chosen
// item of a radio group, a grid row's text, a memo's lines.
QString Shown(QWidget* control, int row = -1);
// Puts a value in the control as the user would leave it, in the same form.
void SetShown(QWidget* control, const QString& value, int row = -1);
