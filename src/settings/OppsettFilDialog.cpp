#include "settings/OppsettFilDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

const QStringList& FilterTexts()
{
    // Names shown as they stand; the patterns of the HTML entry in both cases,
    // since the file system here tells them apart.
    static const QStringList filters = {
        QStringLiteral("Hyper Text Markup Language (*.HTM* *.htm*)"),
        QStringLiteral("Alle filter (*)"),
        QStringLiteral("Programfiler (*)"),
    };
    return filters;
}

// Under the programs entry only the files that may be run, and the folders
// to get to them.
class ProgramProxy : public QSortFilterProxyModel {
public:
    explicit ProgramProxy(TOppsettFilDialog* dialog) : QSortFilterProxyModel(dialog), dialog_(dialog) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (dialog_->filterIndex() != TOppsettFilDialog::Programfiler)
            return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        const QFileInfo info = files->fileInfo(index);
        return info.isDir() || info.isExecutable();
    }

private:
    TOppsettFilDialog* dialog_;
};

} // namespace

TOppsettFilDialog::TOppsettFilDialog(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(QStringLiteral("Åpne"));
    setOption(QFileDialog::HideNameFilterDetails);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(FilterTexts());
    setProxyModel(new ProgramProxy(this));
    connect(this, &QFileDialog::filterSelected, this, &TOppsettFilDialog::filterChosen);
    setFilterIndex(Html);
    // Last: the texts go to the widgets the calls above have made.
    setLabelText(QFileDialog::LookIn, QStringLiteral("Søk i:"));
    setLabelText(QFileDialog::FileName, QStringLiteral("Filnavn:"));
    setLabelText(QFileDialog::FileType, QStringLiteral("Filtype:"));
    setLabelText(QFileDialog::Accept, QStringLiteral("&Åpne"));
    setLabelText(QFileDialog::Reject, QStringLiteral("Avbryt"));
}

int TOppsettFilDialog::filterIndex() const
{
    // The dialog gives the entry as it shows it: without its patterns.
    const QString shown = selectedNameFilter();
    for (int i = 0; i < FilterTexts().size(); ++i)
        if (FilterTexts()[i] == shown || FilterTexts()[i].startsWith(shown + QStringLiteral(" (")))
            return i;
    return -1;
}

void TOppsettFilDialog::setFilterIndex(int index)
{
    selectNameFilter(FilterTexts().value(index));
    filterChosen(selectedNameFilter());
}

// "HTM" is added to a name typed without an extension only under the HTML
// entry: a program's name here often has none.
void TOppsettFilDialog::filterChosen(const QString&)
{
    setDefaultSuffix(filterIndex() == Html ? QStringLiteral("HTM") : QString());
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(proxyModel()))
        proxy->invalidate();
}

std::optional<QString> TOppsettFilDialog::choose(const QString& current)
{
    const QFileInfo info(QDir::fromNativeSeparators(current));
    if (!current.isEmpty() && info.absoluteDir().exists())
        setDirectory(info.absoluteDir());
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(selectedFiles().constFirst());
}
