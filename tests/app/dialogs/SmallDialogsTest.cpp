/*
 * Tests the yes/no question, the two confirmations for deleting and emptying, and the status
 * window. The first three are modal and return the answer, so each test queues a key press, button
 * or close before the call and looks at focus and texts from inside it. The status window returns
 * at once and stays until it is closed, replaced or dismissed with Escape, so those tests work on
 * it directly. Flags that an action should set start at the failing value, which also catches an
 * action that never ran.
 */
#include "DialogFixture.h"
#include "app/dialogs/Emptytab.h"
#include "app/dialogs/JaNei.h"
#include "app/dialogs/Slett.h"

#include <QKeySequence>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

using SmallDialogsTest = DialogFixture;

// The default decides two things: which button has the focus, and what a close from the title bar
// returns. Closing with default true therefore answers yes.
TEST_F(SmallDialogsTest, JaNeiAnswersAndKeepsTheDefaultOnClose)
{
    const struct {
        bool defaultAnswer;
        const char* button; // empty: title-bar close
        bool expected;
    } cases[] = {
        {true, "", true}, {false, "", false}, {false, "Ja", true}, {true, "Nei", false},
        {true, "Ja", true},
    };
    for (const auto& c : cases) {
        bool focusOnDefault = false;
        QString title;
        auto inspect = [&](QWidget* w) {
            auto* f = qobject_cast<TJaNeiForm*>(w);
            ASSERT_NE(f, nullptr);
            title = f->windowTitle();
            focusOnDefault = f->focusWidget() == (c.defaultAnswer ? f->JaKnapp : f->NeiKnapp);
        };
        if (*c.button)
            AnswerModal(QString::fromUtf8(c.button), inspect);
        else
            CloseModal(inspect);
        EXPECT_EQ(JaNei(QStringLiteral("Lagre endringene?"), c.defaultAnswer), c.expected)
            << c.defaultAnswer << " " << c.button;
        EXPECT_TRUE(focusOnDefault) << c.defaultAnswer << " " << c.button;
        EXPECT_EQ(title, QStringLiteral("?"));
    }
    // An override cursor left behind would stay in force for the whole application after the
    // question is gone.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window keeps its design width for a short question and otherwise grows to the text's width
// plus 50. With default false the focus is on Nei, so Enter returns false.
TEST_F(SmallDialogsTest, JaNeiWidensForALongQuestionAndEnterTakesTheFocusedAnswer)
{
    int shortWidth = 0;
    AnswerModal("Ja", [&](QWidget* w) { shortWidth = w->width(); });
    JaNei(QStringLiteral("Ok?"), false);
    EXPECT_EQ(shortWidth, TJaNeiForm::kDesignWidth);

    const QString question(80, QLatin1Char('w'));
    int width = 0;
    int expected = 0;
    QRect label;
    WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TJaNeiForm*>(w);
        width = f->width();
        expected = QFontMetrics(f->Label1->font()).horizontalAdvance(question) + 50;
        label = f->Label1->geometry();
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    });
    EXPECT_FALSE(JaNei(question, false));
    // Makes sure the question really is too long for the design width; without this the case could
    // pass with no widening at all.
    EXPECT_GT(expected, TJaNeiForm::kDesignWidth);
    EXPECT_EQ(width, expected);
    EXPECT_EQ(label.x() + label.width() / 2, width / 2);
}

// A letter answers as the button with that underlined letter; Escape keeps
// the default.
TEST_F(SmallDialogsTest, JaNeiAnswersAPlainLetter)
{
    // The letter cases start from the opposite default, so a result that merely fell back to the
    // default would fail. Escape runs with both defaults because it must return either one
    // unchanged.
    const struct {
        bool defaultAnswer;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool expected;
    } cases[] = {
        {false, Qt::Key_J, Qt::NoModifier, true},   {true, Qt::Key_N, Qt::NoModifier, false},
        {false, Qt::Key_J, Qt::ShiftModifier, true}, {true, Qt::Key_Escape, Qt::NoModifier, true},
        {false, Qt::Key_Escape, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        bool stillUp = true;
        WhenModal([&](QWidget* w) {
            QTest::keyClick(w->focusWidget(), c.key, c.mods);
            // Gives a close that doesn't happen at once 20 ms to take effect before the window is
            // looked at.
            QTest::qWait(20);
            stillUp = w->isVisible();
            // A window the key left open has to be closed here, or JaNei would not return and the
            // test would hang.
            if (stillUp)
                w->close();
        });
        EXPECT_EQ(JaNei(QStringLiteral("Lagre endringene?"), c.defaultAnswer), c.expected)
            << c.defaultAnswer << " " << QKeySequence(c.key | c.mods).toString().toStdString();
        EXPECT_FALSE(stillUp) << QKeySequence(c.key | c.mods).toString().toStdString();
    }

    // Another letter, or one with Ctrl, answers nothing.
    for (const auto& [key, mods] : {std::pair{Qt::Key_K, Qt::KeyboardModifiers()}, {Qt::Key_J, Qt::ControlModifier}}) {
        bool stillUp = false;
        WhenModal([&](QWidget* w) {
            QTest::keyClick(w->focusWidget(), key, mods);
            stillUp = w->isVisible();
            // The key left the question unanswered, so this close ends it and gives the default,
            // false.
            w->close();
        });
        EXPECT_FALSE(JaNei(QStringLiteral("Lagre endringene?"), false));
        EXPECT_TRUE(stillUp);
    }
}

// The windows of the frame have the title-bar buttons they are drawn with:
// never minimise or maximise.
TEST_F(SmallDialogsTest, DialogsHaveNoMinimiseOrMaximise)
{
    // The dialogs are built but never shown; their window flags must be in place from
    // construction.
    TJaNeiForm jaNei;
    TSlettedialog slett;
    TEmptyDialog empty;
    const struct {
        const QWidget* window;
        bool close;
    } cases[] = {{&jaNei, true}, {&slett, false}, {&empty, false}, {MsgFormInstance(), true}};
    for (const auto& c : cases) {
        const Qt::WindowFlags f = c.window->windowFlags();
        // With this hint Qt leaves out its default title-bar buttons, so a button flag that is not
        // set means the button is not asked for.
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << c.window->metaObject()->className();
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << c.window->metaObject()->className();
        EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << c.window->metaObject()->className();
        EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.close) << c.window->metaObject()->className();
    }
}

// Ok and its letter K confirm. Enter goes to Avbryt, which has the focus from the start, so a
// stray Enter deletes nothing.
TEST_F(SmallDialogsTest, DeleteDialogConfirmsOnlyWithOk)
{
    const struct {
        const char* how; // button, "Enter" or empty for a close
        bool expected;
    } cases[] = {{"Ok", true}, {"Avbryt", false}, {"Enter", false}, {"", false}, {"K", true}, {"A", false}};
    for (const auto& c : cases) {
        QString label;
        bool cancelFocused = false;
        bool closeButton = true;
        auto inspect = [&](QWidget* w) {
            auto* f = qobject_cast<TSlettedialog*>(w);
            ASSERT_NE(f, nullptr);
            label = f->Label1->text();
            cancelFocused = f->focusWidget() == f->AvbrytKnapp;
            closeButton = f->windowFlags().testFlag(Qt::WindowCloseButtonHint);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Slett"));
        };
        const QString how = QString::fromUtf8(c.how);
        // "Enter" and single letters are sent as keys, an empty text closes the window, and the
        // rest are button captions.
        if (how == QLatin1String("Enter") || how.size() == 1)
            WhenModal([&](QWidget* w) {
                inspect(w);
                // Qt's key codes for A to Z equal the Unicode values of the capital letters, so
                // "K" converts straight to Qt::Key_K.
                const Qt::Key key = how.size() == 1 ? Qt::Key(how.front().unicode()) : Qt::Key_Return;
                QTest::keyClick(w->focusWidget(), key);
            });
        else if (how.isEmpty())
            CloseModal(inspect);
        else
            AnswerModal(how, inspect);
        EXPECT_EQ(DeleteDialog(QStringLiteral("slette denne posten ?")), c.expected) << c.how;
        EXPECT_EQ(label, QStringLiteral("slette denne posten ?"));
        EXPECT_TRUE(cancelFocused) << c.how;
        EXPECT_FALSE(closeButton);
    }
}

// Here too Avbryt has the focus at the start, so Enter returns false and the table is kept.
TEST_F(SmallDialogsTest, EmptyTableDialogConfirmsOnlyWithItsOkButton)
{
    const struct {
        const char* how;
        bool expected;
    } cases[] = {{"Ok, tøm hele tabellen", true}, {"Avbryt operasjonen", false}, {"Enter", false}};
    for (const auto& c : cases) {
        QStringList texts;
        bool cancelFocused = false;
        QString okText;
        auto inspect = [&](QWidget* w) {
            auto* f = qobject_cast<TEmptyDialog*>(w);
            ASSERT_NE(f, nullptr);
            texts = QStringList{f->windowTitle(), f->Label1->text(), f->Label2->text(), f->Label3->text()};
            cancelFocused = f->focusWidget() == f->AvbrytKnapp;
            okText = f->OkKnapp->text();
        };
        const QString how = QString::fromUtf8(c.how);
        if (how == QLatin1String("Enter"))
            WhenModal([&](QWidget* w) {
                inspect(w);
                QTest::keyClick(w->focusWidget(), Qt::Key_Return);
            });
        else
            AnswerModal(how, inspect);
        EXPECT_EQ(EmptyTableDialog(), c.expected) << c.how;
        EXPECT_EQ(texts, (QStringList{QStringLiteral("ADVARSEL"), QStringLiteral("Vil du tømme hele tabellen ?"),
                                      QStringLiteral("Det anbefales å ta sikkerhetskopi før du utfører denne operasjonen."),
                                      QStringLiteral("Det er ingen argrefrist på denne funksjonen.")}));
        // The real caption has a shortcut mark before the k and a space at the end, both left out
        // of the name given to AnswerModal above.
        EXPECT_EQ(okText, QStringLiteral("O&k, tøm hele tabellen "));
        EXPECT_TRUE(cancelFocused) << c.how;
    }
}

// ShowStatus returns with the window already on screen and not modal, so no answer is queued and
// the program can go on working behind it.
TEST_F(SmallDialogsTest, StatusWindowShowsWithoutWaitingAndFollowsTheCalls)
{
    ShowStatus(QStringLiteral("Kobler til server, vent ......"));
    TVisProsessForm* form = VisProsessForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kobler til server, vent ......"));
    EXPECT_EQ(form->Shape->minimum(), 0);
    EXPECT_EQ(form->Shape->maximum(), 100);
    EXPECT_EQ(form->Shape->value(), 0);

    SetStatusText(QStringLiteral("Åpner datafiler....."));
    SetStatusProgress(40);
    EXPECT_EQ(form->VisLabel->text(), QStringLiteral("Åpner datafiler....."));
    EXPECT_EQ(form->Shape->value(), 40);

    // A second window replaces the first rather than leaving it on screen.
    QPointer<TVisProsessForm> first = form;
    ShowStatus(QStringLiteral("database: X, bruker: OLA"));
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(VisProsessForm(), nullptr);
    // The new window starts from 0 although the first one stood at 40.
    EXPECT_EQ(VisProsessForm()->Shape->value(), 0);

    QPointer<TVisProsessForm> second = VisProsessForm();
    CloseStatus();
    EXPECT_EQ(VisProsessForm(), nullptr);
    EXPECT_TRUE(second.isNull());
    // There is no window left here; a repeated close must return normally.
    CloseStatus();
}

// Escape lets go of the window at once, while the object itself is deleted later. Work still in
// progress may go on reporting, so the status calls must accept that there is no window.
TEST_F(SmallDialogsTest, EscapeReleasesTheStatusWindowAndLaterCallsAreIgnored)
{
    ShowStatus(QStringLiteral("Arbeider"));
    QPointer<TVisProsessForm> form = VisProsessForm();
    ASSERT_FALSE(form.isNull());

    // Escape with Shift held is not a dismissal, and the window stays.
    QTest::keyClick(form, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(VisProsessForm(), form.data());
    EXPECT_TRUE(form->isVisible());

    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(VisProsessForm(), nullptr);
    // Deferred deletion waits for an event loop, and none runs here, so the pending deletions are
    // carried out by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());

    // None of these three calls may bring the dismissed window back.
    SetStatusText(QStringLiteral("Ferdig."));
    SetStatusProgress(100);
    CloseStatus();
    EXPECT_EQ(VisProsessForm(), nullptr);

    // A new status window works as before.
    ShowStatus(QStringLiteral("Igjen"));
    SetStatusProgress(250);
    ASSERT_NE(VisProsessForm(), nullptr);
    // QProgressBar ignores a value outside its range, which would have left the bar at 0. The 100
    // shows that 250 was limited before it reached the bar.
    EXPECT_EQ(VisProsessForm()->Shape->value(), 100);
}

} // namespace
