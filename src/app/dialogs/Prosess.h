#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;

// The non-modal status window that long operations keep up to date. At most
// one exists; Esc takes it away, and the status calls that follow are then
// ignored.
class TVisProsessForm : public QDialog {
    Q_OBJECT
public:
    explicit TVisProsessForm(QWidget* parent = nullptr);

    QLabel* VisLabel;
    QProgressBar* Shape; // 0 to 100

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void release();
};

struct StatusWindowState {
    QPointer<TVisProsessForm> form; // the open status window, if any
    bool cleanupRegistered = false;
    // Sees every status call ("caption:…", "text:…", "progress:N", "close"), so
    // the steps of a long operation can be checked.
    std::function<void(const QString&)> trace;
};

StatusWindowState& StatusWindows();
void ResetStatusWindow();

// The open status window, or null.
TVisProsessForm* VisProsessForm();

void ShowStatus(const QString& caption);
void SetStatusText(const QString& text);
void SetStatusProgress(int position);
void CloseStatus();
