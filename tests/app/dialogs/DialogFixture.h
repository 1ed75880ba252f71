#pragma once
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "app/dialogs/MsgForm.h"
#include "app/dialogs/Prosess.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <functional>

// Frame fixture with the dialogs' own state reset on both sides.
class DialogFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetMsgForm();
        ResetStatusWindow();
    }
    void TearDown() override
    {
        ResetMsgForm();
        ResetStatusWindow();
        FrameFixture::TearDown();
    }
};

// Runs act on the next modal window once it is up, for tests that answer it
// with keys rather than with a button click.
inline void WhenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(5);
}

// A run of one letter at least px pixels wide in the label's font.
inline QString TextOfWidth(const QLabel* label, int px)
{
    const QFontMetrics fm(label->font());
    QString text;
    while (fm.horizontalAdvance(text) < px)
        text += QLatin1Char('x');
    return text;
}

inline int TextWidth(const QLabel* label, const QString& text)
{
    return QFontMetrics(label->font()).horizontalAdvance(text);
}
