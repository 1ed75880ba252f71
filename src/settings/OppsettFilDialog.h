#pragma once
#include <QFileDialog>
#include <optional>

// The settings dialog's one open-file dialog: HTML files, all files and
// programs (on this platform the files one may run, whatever their name). It
// keeps the filter entry it last had between uses.
class TOppsettFilDialog : public QFileDialog {
    Q_OBJECT
public:
    enum Filter { Html = 0, AlleFiler = 1, Programfiler = 2 };

    explicit TOppsettFilDialog(QWidget* parent = nullptr);

    int filterIndex() const;
    void setFilterIndex(int index);

    // Shows the dialog from the folder of current (when it has one); the
    // chosen file in native form, or nothing when cancelled.
    std::optional<QString> choose(const QString& current);

private:
    void filterChosen(const QString& filter);
};
