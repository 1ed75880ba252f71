/*
 * Tests the message window through its public calls: layout, buttons, results, typed input, the
 * search prompt and the error log. Those calls block while the window is up, so a test first
 * queues an answer with AnswerModal, CloseModal or WhenModal and only then opens the window. What
 * the queued code sees is carried out in local variables and checked after the call returns. One
 * window instance serves the whole run, so several tests look at what one call leaves behind for
 * the next, and the fixture resets it around each test.
 */
#include "DialogFixture.h"
#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "app/kt_reg.h"
#include "app/textfil.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class MsgFormTest : public DialogFixture {
protected:
    TMsgForm* form() { return MsgFormInstance(); }

    // A copy of what was on screen, taken because the buttons and labels can only be seen as
    // visible while the window is up.
    struct Geometry {
        int width = 0;
        QRect feil, msg1, msg2, ja, ok, nei, edit;
        bool jaShown = false, okShown = false, neiShown = false, editShown = false, msg2Shown = false;
        QString title;
    };

    // Shows the message, records the window as it is on screen and answers
    // with the given button.
    Geometry showAndAnswer(const QString& l1, const QString& l2, const QString& l3, int type,
                           const QString& button)
    {
        Geometry g;
        // Capturing g by reference is sound because MsgDialog below does not return until the
        // window has been answered. The ASSERT leaves only this lambda, not the test.
        AnswerModal(button, [&g](QWidget* w) {
            auto* f = qobject_cast<TMsgForm*>(w);
            ASSERT_NE(f, nullptr);
            g.width = f->width();
            g.feil = f->FeilMsg->geometry();
            g.msg1 = f->Msg1->geometry();
            g.msg2 = f->Msg2->geometry();
            g.ja = f->JaKnapp->geometry();
            g.ok = f->OkKnapp->geometry();
            g.nei = f->NeiKnapp->geometry();
            g.edit = f->LetStr->geometry();
            g.jaShown = f->JaKnapp->isVisible();
            g.okShown = f->OkKnapp->isVisible();
            g.neiShown = f->NeiKnapp->isVisible();
            g.editShown = f->LetStr->isVisible();
            g.msg2Shown = f->Msg2->isVisible();
            g.title = f->windowTitle();
        });
        MsgDialog(l1, l2, l3, type);
        return g;
    }

    // Points log and settings at the test's own folder, and gives the remembered user and the
    // current user different names, so that a log line shows which of the two was used.
    void openLog()
    {
        Log().fileName = tempPath(QStringLiteral("uttak.log"));
        Env().logEnabled = true;
        Settings().openMain(tempPath(QStringLiteral("SKARVONA.INI")));
        // The name remembered for the next start is not who is logged in now.
        WriteIniString(ini::Brukernavn, QStringLiteral("per"));
        SetCurrentUser(QStringLiteral("ola"));
    }
    QString lastLogLine() const
    {
        // Lines end in CR LF, so the split would leave an empty last part; skipping empty parts
        // makes last() the last real line.
        QStringList lines = QString::fromLatin1(readFile(Log().fileName)).split(QStringLiteral("\r\n"),
                                                                              Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last();
    }
};

// Halves with integer division: a label 41 wide in a window of 202 must start at 80.
void ExpectCentered(const QRect& r, int windowWidth, const char* what)
{
    EXPECT_EQ(r.x(), (windowWidth - r.width()) / 2) << what;
}

TEST_F(MsgFormTest, WidthFollowsTheWidestLine)
{
    // Measured in the same fonts as the window's labels.
    const QLabel* feil = form()->FeilMsg;
    // The first line is measured with FeilMsg's font and the two others with Msg1's, since the
    // same text may differ in width between them.
    const QLabel* msg = form()->Msg1;
    const QString wide1 = TextOfWidth(feil, 400);
    const QString mid2 = TextOfWidth(msg, 300);
    const QString wide3 = TextOfWidth(msg, 400);
    const QString third = TextOfWidth(msg, 200);
    // TextOfWidth stops at the first text that reaches the limit, so the real width can be a
    // little more than 400. The expectations build on the measured width.
    const int w1 = TextWidth(feil, wide1);
    const int w2 = TextWidth(msg, mid2);
    const int w3wide = TextWidth(msg, wide3);
    const int w3 = TextWidth(msg, third);

    // The window is the widest line plus 30, or plus 80 when the third line is the text of an
    // input, and 202 when the lines are short. In the third case both later lines are too wide for
    // the start width, and the wider one must win.
    const struct {
        const char* name;
        QString l1, l2, l3;
        int type;
        int expected;
    } cases[] = {
        {"short lines keep the start width", "Kort", "linje", "her", 1, 202},
        {"a wide first line", wide1, "b", "c", 1, w1 + 30},
        {"a later, wider line widens again", "a", mid2, wide3, 3, w3wide + 30},
        {"a wide second line", "a", mid2, "", 0, w2 + 30},
        {"a wide third line", "a", "b", third, 1, w3 + 30},
        {"an input's text gets room for its edit", "a", "b", third, 2, w3 + 80},
    };
    for (const auto& c : cases) {
        // Types 1 and 3 are closed with "Ok", types 0 and 2 with "Nei"; the button must be one
        // that the type shows.
        const Geometry g = showAndAnswer(c.l1, c.l2, c.l3, c.type, c.type == 1 || c.type == 3 ? "Ok" : "Nei");
        EXPECT_EQ(g.width, c.expected) << c.name;
        ExpectCentered(g.feil, g.width, c.name);
        ExpectCentered(g.msg1, g.width, c.name);
        ExpectCentered(g.msg2, g.width, c.name);
        // The label is as wide as its text, which is what makes centring the label centre the
        // words.
        EXPECT_EQ(g.feil.width(), TextWidth(feil, c.l1)) << c.name;
    }
}

TEST_F(MsgFormTest, ButtonsCaptionAndEditFollowTheType)
{
    const struct {
        int type;
        const char* title;
        const char* answer;
        bool yesNo;
        bool edit;
    } cases[] = {
        {0, "Melding...", "Ja", true, false},
        {1, "Melding...", "Ok", false, false},
        {2, "Melding...", "Ja", true, true},
        {3, "Feilmelding...", "Ok", false, false},
    };
    for (const auto& c : cases) {
        // A first line of 300 pixels pushes the window past its start width, so the positions
        // below must follow the current width and cannot be fixed numbers.
        const Geometry g = showAndAnswer(TextOfWidth(form()->FeilMsg, 300), "b", "c", c.type, c.answer);
        const int center = g.width / 2;
        EXPECT_EQ(g.title, QString::fromUtf8(c.title)) << c.type;
        EXPECT_EQ(g.jaShown, c.yesNo) << c.type;
        EXPECT_EQ(g.neiShown, c.yesNo) << c.type;
        EXPECT_EQ(g.okShown, !c.yesNo) << c.type;
        EXPECT_EQ(g.editShown, c.edit) << c.type;
        // The edit and the second message line are never shown together.
        EXPECT_EQ(g.msg2Shown, !c.edit) << c.type;
        // Positions are checked for hidden buttons too. With a width of 330 the centre is 165,
        // "Ja" ends at 150 and "Nei" begins at 180.
        EXPECT_EQ(g.ja.x() + g.ja.width(), center - 15) << c.type;
        EXPECT_EQ(g.nei.x(), center + 15) << c.type;
        EXPECT_EQ(g.ok.x(), center - g.ok.width() / 2) << c.type;
        if (c.edit) {
            EXPECT_EQ(g.edit.y(), 50);
            EXPECT_EQ(g.edit.width(), g.width - 21);
        }
    }
}

TEST_F(MsgFormTest, ResultIsTrueOnlyForTheOkButtons)
{
    const struct {
        int type;
        const char* button; // empty: title-bar close
        bool expected;
    } cases[] = {
        {0, "Ja", true}, {0, "Nei", false}, {0, "", false}, {1, "Ok", true},
        {1, "", false},  {2, "Ja", true},   {2, "Nei", false},
    };
    for (const auto& c : cases) {
        // An empty name means that no button is pressed and the window is closed from its title
        // bar, which must count as a no for the types tried here.
        if (*c.button)
            AnswerModal(QString::fromUtf8(c.button));
        else
            CloseModal();
        EXPECT_EQ(MsgDialog("a", "b", "c", c.type), c.expected) << c.type << " " << c.button;
    }
}

TEST_F(MsgFormTest, InputPromptKeepsTheEditTextWhateverCloses)
{
    QString shown;
    // Answering "Nei" gives false, yet the proposed text can still be read afterwards. A caller
    // must therefore go by the result and not by whether InputValue is empty.
    AnswerModal("Nei", [&shown](QWidget* w) { shown = qobject_cast<TMsgForm*>(w)->LetStr->text(); });
    EXPECT_FALSE(MsgDialog("Angi nummeret du vil starte på:", "", "1000", 2));
    EXPECT_EQ(shown, QStringLiteral("1000"));
    EXPECT_EQ(InputValue(), QStringLiteral("1000"));

    // Typed text in its own case, cut to 255 characters.
    AnswerModal("Ja", [](QWidget* w) {
        QLineEdit* edit = qobject_cast<TMsgForm*>(w)->LetStr;
        edit->clear();
        // 303 characters are typed and 255 kept: the three letters and 252 of the z's.
        QTest::keyClicks(edit, QStringLiteral("abc") + QString(300, QLatin1Char('z')));
    });
    EXPECT_TRUE(MsgDialog("Angi", "", "", 2));
    EXPECT_EQ(InputValue(), QStringLiteral("abc") + QString(252, QLatin1Char('z')));

    CloseModal();
    EXPECT_FALSE(MsgDialog("Angi", "", "77", 2));
    EXPECT_EQ(InputValue(), QStringLiteral("77"));
}

TEST_F(MsgFormTest, ErrorIsLoggedAfterTheWindowClosesHoweverItCloses)
{
    openLog();
    // Starts as true so that the test also fails if the callback never runs.
    bool loggedWhileOpen = true;
    CloseModal([&](QWidget*) { loggedWhileOpen = lastLogLine().contains(QStringLiteral("FEILMELDING")); });
    EXPECT_FALSE(MsgDialog("Feil med søket.....", "linje to", "tre", 3));
    EXPECT_FALSE(loggedWhileOpen);
    // The user name is written in capitals, and the three lines are joined with one space between
    // them.
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral(" FEILMELDING (OLA): Feil med søket..... linje to tre")))
        << lastLogLine().toStdString();

    AnswerModal("Ok");
    EXPECT_TRUE(MsgDialog(QString(300, QLatin1Char('e')), "", "", 3));
    // The long line is cut to 255, and the two empty lines still bring their separating spaces,
    // hence the two blanks at the end.
    EXPECT_TRUE(lastLogLine().endsWith(QStringLiteral("FEILMELDING (OLA): ") + QString(255, QLatin1Char('e'))
                                       + QStringLiteral("  ")));

    // Other types write nothing.
    AnswerModal("Ok");
    MsgDialog("bare info", "", "", 1);
    // The last line is still the error from before, so the plain message added nothing after it.
    EXPECT_FALSE(lastLogLine().contains(QStringLiteral("bare info")));
}

TEST_F(MsgFormTest, EnterConfirmsExceptForAPlainQuestion)
{
    // The question opens with no control focused and no default button.
    bool stillOpen = false;
    bool windowHadFocus = false;
    WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TMsgForm*>(w);
        // A window that is its own focus widget has no control in focus, so the Enter below
        // reaches the window itself.
        windowHadFocus = f->focusWidget() == f;
        QTest::keyClick(f, Qt::Key_Return);
        // Must be read before Tab and the second Enter, which close the window.
        stillOpen = f->isVisible();
        // Tab reaches "Ja", which then takes Enter.
        QTest::keyClick(f, Qt::Key_Tab);
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(MsgDialog("Vil du?", "", "", 0));
    EXPECT_TRUE(windowHadFocus);
    EXPECT_TRUE(stillOpen);

    // The key goes to whatever control has the focus, so this also shows that the message opens
    // with a control that takes Enter.
    WhenModal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
    EXPECT_TRUE(MsgDialog("Info", "", "", 1));

    WhenModal([](QWidget* w) {
        QLineEdit* edit = qobject_cast<TMsgForm*>(w)->LetStr;
        // Focus must already be in the edit when the prompt opens, so that the user can type over
        // the proposal at once.
        ASSERT_EQ(w->focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("42")); // replaces the selected text
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(MsgDialog("Antall", "", "1000", 2));
    EXPECT_EQ(InputValue(), QStringLiteral("42"));

    WhenModal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
    EXPECT_TRUE(MsgDialog("Feil", "", "", 3));
}

TEST_F(MsgFormTest, SearchPromptLayoutAndAnswers)
{
    EXPECT_TRUE(form()->FraStart->isChecked());
    const struct {
        const char* button;
        bool expected;
    } cases[] = {{"Søk", true}, {"Avbryt", false}};
    for (const auto& c : cases) {
        // The search prompt keeps the start width of 202, so its centre is 101: "Ja" ends at 86
        // and "Nei" starts at 116. The same two buttons answer here under the names "Søk" and
        // "Avbryt".
        AnswerModal(QString::fromUtf8(c.button), [](QWidget* w) {
            auto* f = qobject_cast<TMsgForm*>(w);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Søk etter...."));
            EXPECT_EQ(f->width(), 202);
            EXPECT_EQ(f->LetStr->geometry().y(), 24);
            EXPECT_EQ(f->LetStr->width(), 177);
            EXPECT_EQ(f->focusWidget(), f->LetStr);
            EXPECT_FALSE(f->FeilMsg->isVisible());
            EXPECT_FALSE(f->Msg1->isVisible());
            EXPECT_FALSE(f->Msg2->isVisible());
            EXPECT_FALSE(f->OkKnapp->isVisible());
            EXPECT_TRUE(f->LetLabel->isVisible());
            EXPECT_TRUE(f->Hurtig->isVisible());
            EXPECT_TRUE(f->FraStart->isVisible());
            EXPECT_EQ(f->JaKnapp->x() + f->JaKnapp->width(), 101 - 15);
            EXPECT_EQ(f->NeiKnapp->x(), 101 + 15);
            // Clearing first keeps text from the round before out of the comparison.
            f->LetStr->clear();
            QTest::keyClicks(f->LetStr, QStringLiteral("rør 12"));
        });
        EXPECT_EQ(SearchPrompt(false), c.expected) << c.button;
        // Typed in small letters and kept in capitals, ø included, also after "Avbryt".
        EXPECT_EQ(form()->LetStr->text(), QStringLiteral("RØR 12"));
    }

    // Enter searches from the edit.
    WhenModal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
    EXPECT_TRUE(SearchPrompt(false));
}

TEST_F(MsgFormTest, SearchBoxesCarryOverUntilPrepared)
{
    AnswerModal("Søk", [](QWidget* w) { qobject_cast<TMsgForm*>(w)->Hurtig->setChecked(true); });
    SearchPrompt(false);
    // An ordinary message in between uses the same window and must leave the ticked boxes alone.
    AnswerModal("Ok");
    MsgDialog("imellom", "", "", 1);
    AnswerModal("Søk");
    SearchPrompt(false);
    EXPECT_TRUE(form()->Hurtig->isChecked());
    EXPECT_TRUE(form()->FraStart->isChecked());

    form()->LetStr->setText(QStringLiteral("kabel"));
    // With true the call answers at once without a window. It unticks FraStart, leaves Hurtig as
    // it was and turns the text already in the edit into capitals.
    EXPECT_TRUE(SearchPrompt(true)); // no answer queued: nothing may show
    EXPECT_FALSE(form()->isVisible());
    EXPECT_FALSE(form()->FraStart->isChecked());
    EXPECT_TRUE(form()->Hurtig->isChecked());
    EXPECT_EQ(form()->LetStr->text(), QStringLiteral("KABEL"));
}

TEST_F(MsgFormTest, InputAfterSearchIsInNormalCase)
{
    // Puts the shared edit into its search state, with capitals, so that the input prompt after it
    // has something to undo; otherwise the text would come back as "BLANDET".
    SearchPrompt(true);
    AnswerModal("Ja", [](QWidget* w) {
        QLineEdit* edit = qobject_cast<TMsgForm*>(w)->LetStr;
        QTest::keyClicks(edit, QStringLiteral("Blandet"));
    });
    MsgDialog("Navn", "", "", 2);
    EXPECT_EQ(InputValue(), QStringLiteral("Blandet"));
}

TEST_F(MsgFormTest, LinesAreCutAndNeverReadAsMarkup)
{
    AnswerModal("Ok");
    MsgDialog(QString(300, QLatin1Char('a')), QStringLiteral("<b>fet</b>"), QString(), 1);
    EXPECT_EQ(form()->FeilMsg->text().size(), 255);
    // The label must be as wide as the raw text with its tags. Read as markup it would show only
    // "fet" and be narrower.
    EXPECT_EQ(form()->Msg1->width(), TextWidth(form()->Msg1, QStringLiteral("<b>fet</b>")));
    EXPECT_EQ(form()->Msg1->textFormat(), Qt::PlainText);
}

TEST_F(MsgFormTest, OneWindowForTheWholeRun)
{
    // The pointer is compared after both a message and a search, since either could have replaced
    // the window.
    TMsgForm* first = form();
    AnswerModal("Ok");
    MsgDialog("a", "", "", 1);
    SearchPrompt(true);
    EXPECT_EQ(form(), first);
}

TEST_F(MsgFormTest, AMessageWhileTheWindowIsUpGetsItsOwnWindow)
{
    bool inner = false;
    QString innerTitle;
    // The inner message is opened from inside the outer one's loop, and its answer is queued there
    // because the outer one has already used up its own. The outer window is closed only after the
    // inner call has returned.
    WhenModal([&](QWidget* outer) {
        AnswerModal("Ja", [&](QWidget* w) { innerTitle = w == outer ? "same" : w->windowTitle(); });
        inner = MsgDialog("indre", "", "", 0);
        qobject_cast<TMsgForm*>(outer)->OkKnapp->click();
    });
    EXPECT_TRUE(MsgDialog("ytre", "", "", 3));
    EXPECT_TRUE(inner);
    // The outer message is of type 3 and titled "Feilmelding...", so this title can only come from
    // the inner one. A reused window would have given "same".
    EXPECT_EQ(innerTitle, QStringLiteral("Melding..."));
}

} // namespace
