/*
 * Builds a modal save dialog with Norwegian labels and returns the path the user settles on. It
 * only picks a name: nothing is created or written here, so the caller still has to do both.
 */
#include "export/ExportSaveDialog.h"

#include <QFileDialog>
#include <QFileInfo>

QString AskExportFileName(QWidget* parent, const QString& proposed, const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent, QStringLiteral("Lagre som"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The export replaces the file without asking, and only once it is whole.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Lagre i:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Filnavn:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Filtype:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Lagre"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    const QFileInfo where(proposed);
    // A trailing separator marks a folder: "C:/ut/" just opens that folder, while
    // "C:/ut/varer.xml" opens C:/ut with varer.xml filled in as the name.
    if (proposed.endsWith(QLatin1Char('/')) || proposed.endsWith(QLatin1Char('\\'))) {
        dialog.setDirectory(proposed);
    } else {
        dialog.setDirectory(where.absolutePath());
        dialog.selectFile(where.fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string if the list is empty, where at(0) would assert.
    return dialog.selectedFiles().value(0);
}
