#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// Answers modal windows in tests. Each call queues one answer for the next
// modal window that shows: a click on the button with the given text
// (ampersands ignored), or a close through the title bar.
struct ModalSeen {
    bool answered = false;
    QString title;
    QStringList texts; // label texts of the window, in child order
};

using ModalInspector = std::function<void(QWidget*)>;

std::shared_ptr<ModalSeen> AnswerModal(const QString& buttonText, ModalInspector inspect = {});
// The same answer, given only once ready holds of the window: one that stays
// up while it asks again and again (a progress window's "Avbryt") is answered
// at the ask the test means.
std::shared_ptr<ModalSeen> AnswerModalWhen(const QString& buttonText, std::function<bool(QWidget*)> ready,
                                           ModalInspector inspect = {});
std::shared_ptr<ModalSeen> CloseModal(ModalInspector inspect = {});

// Modal windows that showed with no answer queued; they were closed after a
// grace period so the test cannot hang.
QStringList TakeUnexpectedModals();
void StartModalWatch();
void ClearModalAnswers();
