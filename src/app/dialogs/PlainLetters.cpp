/*
 * Lets a bare letter answer a dialog. An event filter on the window sees the key presses that
 * reach the window itself, including those the focused child ignored, and clicks the first usable
 * button whose mnemonic matches.
 */
#include "app/dialogs/PlainLetters.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool takesText(const QWidget* w)
{
    if (!w)
        return false;
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

class PlainLetters : public QObject {
public:
    explicit PlainLetters(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt with the letter is the buttons' own shortcut.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const int code = key->key();
        // Special keys such as Escape have codes far above 0xff, while Latin-1 letters such as Å
        // (0xC5) still pass.
        if (mods != Qt::NoModifier || code > 0xff || !QChar(code).isLetter())
            return false;
        if (takesText(QApplication::focusWidget()))
            return false;
        const QKeySequence withAlt(QKeyCombination(Qt::AltModifier, Qt::Key(code)));
        for (QAbstractButton* b : window_->findChildren<QAbstractButton*>()) {
            // The search is recursive, so it also finds buttons in child windows; those must not
            // answer for this one.
            if (b->window() != window_ || !b->isVisible() || !b->isEnabled())
                continue;
            // "&Ja" has the mnemonic Alt+J, so a typed J matches it.
            if (QKeySequence::mnemonic(b->text()) == withAlt) {
                b->click();
                return true;
            }
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void AnswerByPlainLetters(QWidget* window)
{
    // The window is the filter's parent and deletes it.
    window->installEventFilter(new PlainLetters(window));
}
