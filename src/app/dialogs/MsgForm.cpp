/*
 * Runs one reusable window that serves as message, error, yes/no question, text input and search
 * prompt. MsgDialog and SearchPrompt fetch the shared window from MsgFormInstance, lay it out for
 * the task and run it with exec. The layout has to come first: it sets the size that centring uses
 * and the firstFocus_ that showEvent reads. The answer to an input goes into the shared state,
 * where InputValue finds it after the window has closed.
 */
#include "app/dialogs/MsgForm.h"
#include "app/dialogs/TitleBar.h"
#include "app/dialogs/UpperCaseValidator.h"
#include "app/WindowSystem.h"

#include "app/IniStore.h"
#include "app/textfil.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

namespace {

// The longest line, in characters, that is shown, logged or handed back as an answer.
constexpr int kMaxLine = 255;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 94;
constexpr int kEditLeft = 10;
constexpr int kFeilMsgTop = 6;
constexpr int kMsg1Top = 30;
constexpr int kMsg2Top = 52;
constexpr int kCheckTop = 50;
constexpr int kCheckGap = 19;


QLabel* MakeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // callers' texts are never markup
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A label sized to its text as drawn in the label's own font.
void AutoSize(QLabel* label)
{
    const QFontMetrics fm = label->fontMetrics();
    label->resize(fm.horizontalAdvance(label->text()), fm.height());
}

} // namespace

// Every control is made once here and lives as long as the window; the layout functions only fill,
// move, show and hide them.
TMsgForm::TMsgForm(QWidget* parent)
    : QDialog(parent, TitleBar(Qt::Tool, TitleButtons::Close, true))
{
    // The window itself can hold the focus, so a question can open with no
    // control focused.
    setFocusPolicy(Qt::ClickFocus);

    JaKnapp = new QPushButton(QStringLiteral("Ja"), this);
    OkKnapp = new QPushButton(QStringLiteral("Ok"), this);
    NeiKnapp = new QPushButton(QStringLiteral("Nei"), this);
    for (QPushButton* b : {JaKnapp, OkKnapp, NeiKnapp}) {
        // Enter is handled by the window, so a question can have no default.
        b->setAutoDefault(false);
        b->resize(kButtonWidth, kButtonHeight);
    }
    // Ja and Ok both accept, so the result of exec does not tell them apart; the layouts never
    // show the two together.
    connect(JaKnapp, &QPushButton::clicked, this, &QDialog::accept);
    connect(OkKnapp, &QPushButton::clicked, this, &QDialog::accept);
    connect(NeiKnapp, &QPushButton::clicked, this, &QDialog::reject);

    FeilMsg = MakeLabel(QStringLiteral("Msg"), this);
    QFont big = FeilMsg->font();
    // A font set in pixels has no point size (-1), so its pixel size is scaled by the same factor
    // instead: 15 becomes 21.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.4);
    else
        big.setPixelSize(big.pixelSize() * 7 / 5);
    FeilMsg->setFont(big);
    QPalette maroon = FeilMsg->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    FeilMsg->setPalette(maroon);
    Msg1 = MakeLabel(QStringLiteral("Msg1"), this);
    Msg2 = MakeLabel(QStringLiteral("Msg2"), this);
    LetLabel = MakeLabel(QStringLiteral("Søkekriterie"), this);
    LetLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    LetStr = new QLineEdit(this);
    Hurtig = new QCheckBox(QStringLiteral("Hurtigsøk"), this);
    FraStart = new QCheckBox(QStringLiteral("Søk fra start"), this);
    FraStart->setChecked(true);

    LetLabel->move(kEditLeft, 6);
    AutoSize(LetLabel);
    Hurtig->setGeometry(kEditLeft, kCheckTop, 177, kCheckGap);
    FraStart->setGeometry(kEditLeft, kCheckTop + kCheckGap, 177, kCheckGap);
    setFixedSize(kStartWidth, kHeight);
}

void TMsgForm::setLetStrUpperCase(bool on)
{
    upperCase_ = on;
    if (on) {
        if (!LetStr->validator())
            LetStr->setValidator(new UpperCaseValidator(LetStr));
        // Setting a validator does not rewrite the text already in the field, so that is done
        // here.
        LetStr->setText(LetStr->text().toUpper());
    } else if (const QValidator* v = LetStr->validator()) {
        // setValidator does not free the validator it replaces. Without the delete, each change
        // from search to message would leave another one behind.
        LetStr->setValidator(nullptr);
        delete v;
    }
}

void TMsgForm::centerLabel(QLabel* label, int top)
{
    AutoSize(label);
    label->move((width() - label->width()) / 2, top);
}

void TMsgForm::placeButtons()
{
    const int center = width() / 2;
    OkKnapp->move(center - OkKnapp->width() / 2, kButtonTop);
    // Ja ends 15 left of the middle and Nei starts 15 right of it. In a window 300 wide, Ja covers
    // 60 to 135 and Nei starts at 165.
    JaKnapp->move(center - 15 - JaKnapp->width(), kButtonTop);
    NeiKnapp->move(center + 15, kButtonTop);
}

// Sets afresh what an earlier message or search may have changed, since the same window is used
// again: title, button texts, size, visibility, default button and first focus.
void TMsgForm::layoutMessage(const QString& line1, const QString& line2, const QString& line3,
                             int type)
{
    setWindowTitle(type == MsgError ? QStringLiteral("Feilmelding...") : QStringLiteral("Melding..."));
    JaKnapp->setText(QStringLiteral("Ja"));
    NeiKnapp->setText(QStringLiteral("Nei"));
    FeilMsg->setText(line1.left(kMaxLine));
    Msg1->setText(line2.left(kMaxLine));
    Msg2->setText(line3.left(kMaxLine));
    // Turned off before the preset answer goes in, because an earlier search may have left the
    // field in upper-case mode.
    setLetStrUpperCase(false);
    if (type == MsgInput)
        LetStr->setText(line3.left(kMaxLine));

    // Starts from the base width on each call, so one long message does not leave the next window
    // wide.
    int w = kStartWidth;
    for (QLabel* label : {FeilMsg, Msg1, Msg2}) {
        AutoSize(label);
        if (label->width() > w - 20)
            w = label->width() + 30;
    }
    // Msg2 is hidden for an input but holds the same text as the field, so it serves to measure
    // it. A preset answer 400 wide that brought w to 430 is over the limit of 370, and w becomes
    // 480.
    if (type == MsgInput && Msg2->width() > w - 60)
        w = Msg2->width() + 80;
    setFixedSize(w, kHeight);

    centerLabel(FeilMsg, kFeilMsgTop);
    centerLabel(Msg1, kMsg1Top);
    centerLabel(Msg2, kMsg2Top);
    FeilMsg->show();
    Msg1->show();
    // For an input the edit field takes this label's place.
    Msg2->setVisible(type != MsgInput);
    placeButtons();

    const bool question = type == MsgQuestion || type == MsgInput;
    JaKnapp->setVisible(question);
    NeiKnapp->setVisible(question);
    OkKnapp->setVisible(!question);
    // Enter confirms everything but the plain question, which has to be
    // answered with a button.
    JaKnapp->setDefault(type == MsgInput);
    NeiKnapp->setDefault(false);
    OkKnapp->setDefault(!question);

    LetStr->setGeometry(kEditLeft, type == MsgInput ? 50 : 24, w - 21, LetStr->sizeHint().height());
    LetStr->setVisible(type == MsgInput);
    LetLabel->hide();
    Hurtig->hide();
    FraStart->hide();
    firstFocus_ = type == MsgInput ? FirstFocus::Edit : FirstFocus::Window;
}

void TMsgForm::layoutSearch()
{
    LetStr->setGeometry(kEditLeft, 24, 177, LetStr->sizeHint().height());
    // The field's earlier text is kept, raised to upper case, and showEvent selects it so that
    // typing replaces it.
    setLetStrUpperCase(true);
    FeilMsg->setText(QStringLiteral("*"));
    Msg1->clear();
    Msg2->clear();
    FeilMsg->hide();
    Msg1->hide();
    Msg2->hide();
    setFixedSize(kStartWidth, kHeight);
    setWindowTitle(QStringLiteral("Søk etter...."));
    JaKnapp->setText(QStringLiteral("Søk"));
    NeiKnapp->setText(QStringLiteral("Avbryt"));
    placeButtons();
    JaKnapp->show();
    NeiKnapp->show();
    OkKnapp->hide();
    JaKnapp->setDefault(true);
    NeiKnapp->setDefault(false);
    OkKnapp->setDefault(false);
    LetStr->show();
    LetLabel->show();
    Hurtig->show();
    FraStart->show();
    firstFocus_ = FirstFocus::Edit;
}

void TMsgForm::centerOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center().x() - width() / 2, area.center().y() - height() / 2);
}

void TMsgForm::showEvent(QShowEvent* e)
{
    // Moved before the base class gets the event: QDialog places only a window that has not been
    // moved yet.
    centerOnScreen();
    QDialog::showEvent(e);
    // Set every time: the window would otherwise give the focus back to the
    // control that had it in the previous call.
    if (firstFocus_ == FirstFocus::Edit) {
        LetStr->setFocus(Qt::OtherFocusReason);
        LetStr->selectAll();
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

void TMsgForm::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the numeric pad carries the keypad modifier; without this mask it would not count
    // as a plain Enter.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (!enter || mods != Qt::NoModifier) {
        // Other keys keep their usual meaning in a dialog, such as Escape to reject.
        QDialog::keyPressEvent(e);
        return;
    }
    // A focused button takes Enter; otherwise the default button, if any.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
        focused && focused->window() == this && focused->isVisible()) {
        // Focus goes before the default: with Nei focused, Enter answers Nei even where Ja is the
        // default.
        focused->click();
        return;
    }
    // A plain question has no default button, so the loop finds none and Enter does nothing.
    for (QPushButton* b : {JaKnapp, OkKnapp, NeiKnapp}) {
        if (b->isVisible() && b->isDefault()) {
            b->click();
            return;
        }
    }
}

// The state shared by the functions below: the window, the latest input and whether the clean-up
// is registered.
MsgFormState& MsgForms()
{
    static MsgFormState state;
    return state;
}

// Leaves cleanupRegistered as it is, so a window made after a reset does not register this routine
// twice.
void ResetMsgForm()
{
    MsgFormState& s = MsgForms();
    s.form.reset();
    s.inputValue.clear();
}

// Makes the window when first needed and keeps it. Gives null without a window system, so callers
// need an answer of their own for that case.
TMsgForm* MsgFormInstance()
{
    MsgFormState& s = MsgForms();
    if (!s.form) {
        if (!HaveWindowSystem())
            return nullptr;
        s.form = std::make_unique<TMsgForm>();
        // Widgets must go before the application object does.
        if (!s.cleanupRegistered) {
            qAddPostRoutine(&ResetMsgForm);
            s.cleanupRegistered = true;
        }
    }
    return s.form.get();
}

bool MsgDialog(const QString& line1, const QString& line2, const QString& line3, int type)
{
    if (type < MsgQuestion || type > MsgError)
        type = MsgInformation; // a message nobody could close with a button
    // Cut here as well as in layoutMessage, because the log line and the run without a window use
    // these texts directly.
    const QString l1 = line1.left(kMaxLine);
    const QString l2 = line2.left(kMaxLine);
    const QString l3 = line3.left(kMaxLine);

    bool result = false;
    // Without a window the result stays false, so a question counts as not accepted, and an input
    // hands its preset answer on unchanged.
    if (TMsgForm* shared = MsgFormInstance()) {
        // A message raised while the shared window is up gets a window of its
        // own; a second exec on the same window would return at once.
        std::unique_ptr<TMsgForm> own;
        TMsgForm* form = shared;
        if (shared->isVisible()) {
            own = std::make_unique<TMsgForm>();
            form = own.get();
        }
        form->layoutMessage(l1, l2, l3, type);
        // exec runs an event loop until the window closes, which is how another message can arrive
        // meanwhile. Nei, Escape and the close button all give false.
        result = form->exec() == QDialog::Accepted;
        // Stored after a refusal too, so only the returned result tells whether the answer was
        // confirmed.
        if (type == MsgInput)
            MsgForms().inputValue = form->LetStr->text().left(kMaxLine);
    } else if (type == MsgInput) {
        MsgForms().inputValue = l3;
    }
    // Written once the window has closed, and also when there was none to show.
    if (type == MsgError)
        WriteLog(QStringLiteral("FEILMELDING (") + CurrentUser() + QStringLiteral("): ") + l1
                 + QLatin1Char(' ') + l2 + QLatin1Char(' ') + l3);
    return result;
}

// Runs the shared window as a search prompt, true when it was accepted. The search text stays in
// the window's LetStr; inputValue is not touched.
bool SearchPrompt(bool prepareOnly)
{
    TMsgForm* form = MsgFormInstance();
    // With no window, preparing still counts as done, while a real search counts as cancelled.
    if (!form)
        return prepareOnly;
    if (form->isVisible())
        return prepareOnly; // the window is up already; leave it as it is
    form->layoutSearch();
    if (prepareOnly) {
        // layoutSearch leaves this tick alone, so the next prompt opens with it off, whereas a new
        // window starts with it on.
        form->FraStart->setChecked(false);
        return true;
    }
    return form->exec() == QDialog::Accepted;
}

// The answer of the latest MsgInput call, kept until the next one and empty after ResetMsgForm.
QString InputValue()
{
    return MsgForms().inputValue;
}
