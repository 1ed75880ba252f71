#include "app/dialogs/Prosess.h"
#include "app/dialogs/TitleBar.h"
#include "app/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TVisProsessForm::TVisProsessForm(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Dialog, TitleButtons::None))
{
    setFixedSize(340, 80);

    VisLabel = new QLabel(this);
    VisLabel->setTextFormat(Qt::PlainText);
    VisLabel->setAlignment(Qt::AlignCenter);
    QFont bold = VisLabel->font();
    bold.setBold(true);
    VisLabel->setFont(bold);
    VisLabel->setGeometry(8, 10, width() - 16, VisLabel->fontMetrics().height() + 4);

    Shape = new QProgressBar(this);
    Shape->setRange(0, 100);
    Shape->setValue(0);
    Shape->setTextVisible(false);
    Shape->setGeometry(8, 44, width() - 16, 18);
}

void TVisProsessForm::release()
{
    StatusWindowState& s = StatusWindows();
    if (s.form == this)
        s.form = nullptr;
    hide();
    // Inside one of its own events: the object has to outlive the handler.
    deleteLater();
}

void TVisProsessForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (e->modifiers() == Qt::NoModifier)
            release();
        return; // never the dialog's own Esc, which would only hide it
    }
    QDialog::keyPressEvent(e);
}

void TVisProsessForm::closeEvent(QCloseEvent* e)
{
    // Closed by the window system: the same as Esc.
    e->accept();
    release();
}

StatusWindowState& StatusWindows()
{
    static StatusWindowState state;
    return state;
}

void ResetStatusWindow()
{
    StatusWindowState& s = StatusWindows();
    delete s.form.data();
    s.form = nullptr;
}

TVisProsessForm* VisProsessForm()
{
    return StatusWindows().form.data();
}

namespace {
void trace(const QString& step)
{
    if (StatusWindows().trace)
        StatusWindows().trace(step);
}
} // namespace

void ShowStatus(const QString& caption)
{
    trace(QStringLiteral("caption:") + caption);
    if (!HaveWindowSystem())
        return;
    StatusWindowState& s = StatusWindows();
    // One status window at a time: a second one would stay on screen with
    // nobody holding it.
    ResetStatusWindow();
    s.form = new TVisProsessForm;
    if (!s.cleanupRegistered) {
        qAddPostRoutine(&ResetStatusWindow);
        s.cleanupRegistered = true;
    }
    TVisProsessForm* form = s.form.data();
    form->Shape->setValue(0);
    form->setWindowTitle(caption);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form->move(area.center().x() - form->width() / 2, area.center().y() - form->height() / 2);
    }
    form->show();
    form->activateWindow();
    form->repaint();
}

void SetStatusText(const QString& text)
{
    trace(QStringLiteral("text:") + text);
    if (TVisProsessForm* form = VisProsessForm()) {
        form->VisLabel->setText(text);
        // The caller is busy and the event loop will not run for a while.
        form->VisLabel->repaint();
    }
}

void SetStatusProgress(int position)
{
    trace(QStringLiteral("progress:") + QString::number(position));
    if (TVisProsessForm* form = VisProsessForm())
        form->Shape->setValue(qBound(0, position, 100));
}

void CloseStatus()
{
    trace(QStringLiteral("close"));
    ResetStatusWindow();
}
