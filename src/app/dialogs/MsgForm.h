#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The program's general message window. One instance serves every message,
// input prompt and search prompt of the run; each call lays out the parts it
// uses, so only the search prompt's check boxes carry over between calls.
class TMsgForm : public QDialog {
    Q_OBJECT
public:
    explicit TMsgForm(QWidget* parent = nullptr);

    QPushButton* JaKnapp;  // result OK
    QPushButton* OkKnapp;  // result OK
    QPushButton* NeiKnapp; // result cancel
    QLabel* FeilMsg;
    QLabel* Msg1;
    QLabel* Msg2;
    QLabel* LetLabel;
    QLineEdit* LetStr;
    QCheckBox* Hurtig;
    QCheckBox* FraStart;

    static constexpr int kStartWidth = 202;
    static constexpr int kHeight = 128;

    // Letters typed into LetStr become upper case while this is on; turning it
    // on also converts the text already there.
    void setLetStrUpperCase(bool on);
    bool letStrUpperCase() const { return upperCase_; }

    // Widths and positions of MsgDialog for the given lines and type, without
    // showing anything.
    void layoutMessage(const QString& line1, const QString& line2, const QString& line3, int type);
    void layoutSearch();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    enum class FirstFocus { Window, Ok, Edit };

    void placeButtons();
    void centerLabel(QLabel* label, int top);
    void centerOnScreen();

    bool upperCase_ = false;
    FirstFocus firstFocus_ = FirstFocus::Window;
};

// The window's state for the run: the shared window and the last input text.
struct MsgFormState {
    std::unique_ptr<TMsgForm> form;
    QString inputValue; // at most 255 characters
    bool cleanupRegistered = false;
};

MsgFormState& MsgForms();
// Releases the window and forgets the input text (tests; the end of the run).
void ResetMsgForm();

// The shared window, created on first use. Null when no window system runs.
TMsgForm* MsgFormInstance();

enum MsgType { MsgQuestion = 0, MsgInformation = 1, MsgInput = 2, MsgError = 3 };

// True when the window closed with a button whose result is OK ("Ja"/"Ok").
// Type 2 leaves the edit's text in InputValue; type 3 logs the message.
bool MsgDialog(const QString& line1, const QString& line2, const QString& line3, int type);
// True when "Søk" closed the prompt; with prepareOnly, lays the window out,
// unticks "Søk fra start" and returns true without showing it. The caller
// reads LetStr, Hurtig and FraStart from MsgFormInstance().
bool SearchPrompt(bool prepareOnly);
QString InputValue();
