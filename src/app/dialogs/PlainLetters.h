#pragma once

class QWidget;

// In the window, a letter typed without Alt presses the button whose
// underlined letter it is ("&Ja" on J), as Alt with the letter does, unless
// the focus is in a control that takes text. Enter and Escape stay as they are.
void AnswerByPlainLetters(QWidget* window);
