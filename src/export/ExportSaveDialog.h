#pragma once
#include <QString>

class QWidget;

// The save dialog of the exports. proposed is a folder (ending with its
// separator) or a file in one; filter in Qt's form ("XML-filer (*.xml)");
// defaultSuffix without its point. The chosen file replaces one that is
// there. Empty when the user cancels.
QString AskExportFileName(QWidget* parent, const QString& proposed, const QString& filter = {},
                          const QString& defaultSuffix = {});
