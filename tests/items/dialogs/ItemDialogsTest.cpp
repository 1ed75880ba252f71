/*
 * Opens the two modal windows of the item dialogs, the list of item registers and the search
 * prompt, and checks what each leaves behind. Both entry functions block until their window
 * closes, so a test queues its answer with AnswerModal or CloseModal before it makes the call, and
 * checks the results after it. The list carries names from the settings into grid rows and back,
 * tested against the aliases of an embedded engine. The search prompt takes its text and its
 * fast-search offer from the shared LetState and writes both back, so that state is reset around
 * each test.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "app/IniStore.h"
#include "app/keys/DatabaseKeys.h"
#include "data/engine/Engine.h"
#include "items/LetUnit.h"
#include "items/varesetu.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

namespace {

// Counts from 1 while the settings count registers from 0, so register n goes with alias(n + 1).
QString alias(int n)
{
    return QStringLiteral("VARER") + QString::number(n);
}

// Settings in a file of the test's own and an embedded engine whose session
// knows VARER1 to VARER25.
class RegisterListTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        Settings().openMain(tempPath(QStringLiteral("SKARVONA.INI")));
        engine_.aliasFile = tempPath(QStringLiteral("ALIASER.INI"));
        QString err;
        ASSERT_TRUE(engine_.setActive(true, &err)) << err.toStdString();
        for (int n = 1; n <= TVareOppsettForm::kRegisters; ++n)
            ASSERT_TRUE(engine_.backend()->addAlias(alias(n), tempPath(alias(n)), &err)) << err.toStdString();
    }

    // Queues the answer to the register list: edit changes the grid, then
    // button is pressed. Further answers queued after this one go to the
    // windows that come while the list saves.
    static void answerList(const QString& button, std::function<void(TVareOppsettForm*)> edit)
    {
        // The edit is copied into the answer because it runs when the window opens, after
        // answerList has returned.
        AnswerModal(button, [edit](QWidget* w) {
            auto* form = qobject_cast<TVareOppsettForm*>(w);
            // A fatal assertion leaves just this lambda. It keeps a null form from being used, but
            // the test itself runs on.
            ASSERT_NE(form, nullptr);
            edit(form);
        });
    }

    // Row 0 is the heading, so row 1 holds register 0 and row 25 holds register 24.
    static void setRow(TVareOppsettForm* form, int row, const QString& text)
    {
        form->Grid->item(row, 0)->setText(text);
    }

    // Declared before the session, which is built on it and must be destroyed first.
    Engine engine_;
    Session session_{engine_};
};

// Registers 0, 3 and 24 are set, so rows 1, 4 and 25 must show names. The form is there to be
// looked at just while it is open, so the lambda copies what it sees into locals and the checks
// follow after the call.
TEST_F(RegisterListTest, ShowsEachRegisterInItsRowUnderAFixedHeading)
{
    WriteIniString(ini::VarerDatabaseTekst(0), alias(1));
    WriteIniString(ini::VarerDatabaseTekst(3), alias(4)); // after a gap
    WriteIniString(ini::VarerDatabaseTekst(24), QStringLiteral("NOEANNET"));
    QStringList rows;
    bool headingFixed = false;
    int rowHeight = 0, columnWidth = 0;
    Qt::WindowFlags flags;
    answerList(QStringLiteral("&Avbryt"), [&](TVareOppsettForm* form) {
        flags = form->windowFlags();
        QTableWidget* g = form->Grid;
        for (int row = 0; row < g->rowCount(); ++row)
            rows << g->item(row, 0)->text();
        // True only when both flags are clear; an editable or a selectable heading would make it
        // false.
        headingFixed = !(g->item(0, 0)->flags() & (Qt::ItemIsEditable | Qt::ItemIsSelectable));
        rowHeight = g->rowHeight(5);
        columnWidth = g->columnWidth(0);
        setRow(form, 1, alias(9)); // dropped by "&Avbryt"
    });
    VareregisterOppsett(session_);

    // One heading and 25 registers. This must be fatal, as the checks below index up to row 25.
    ASSERT_EQ(rows.size(), 26);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) << "a fixed dialog frame";
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(rows[0], QStringLiteral("Navn på vareregister ( database alias )"));
    EXPECT_TRUE(headingFixed);
    EXPECT_EQ(rowHeight, 22);
    EXPECT_EQ(columnWidth, 400);
    EXPECT_EQ(rows[1], alias(1));
    EXPECT_EQ(rows[3], QString());
    EXPECT_EQ(rows[4], alias(4));
    // A stored name is shown even though the engine has no such alias.
    EXPECT_EQ(rows[25], QStringLiteral("NOEANNET"));
    EXPECT_EQ(ReadIniString(ini::VarerDatabaseTekst(0)), alias(1));
}

// Row 3 is register 2. It gets the unknown name, while the other 24 rows get names the engine
// knows.
TEST_F(RegisterListTest, ANameThatIsNoAliasIsReportedAndKeepsItsOldSetting)
{
    WriteIniString(ini::VarerDatabaseTekst(2), QStringLiteral("GAMMEL"));
    answerList(QStringLiteral("&Lagre"), [](TVareOppsettForm* form) {
        for (int row = 1; row <= TVareOppsettForm::kRegisters; ++row)
            setRow(form, row, row == 3 ? QStringLiteral("UKJENT") : alias(row));
    });
    // Queued second, so it goes to the error message that comes while the list saves.
    const auto error = AnswerModal(QStringLiteral("O&k"));
    VareregisterOppsett(session_);

    ASSERT_TRUE(error->answered);
    EXPECT_EQ(error->title, QStringLiteral("FEIL"));
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Databasen finnes ikke"))) << error->texts.join('|').toStdString();
    EXPECT_TRUE(error->texts.contains(QStringLiteral("UKJENT")));
    EXPECT_TRUE(error->texts.contains(QStringLiteral("Vareregister finnes ikke")));
    EXPECT_TRUE(error->texts.contains(QStringLiteral("4101")));
    // The refused name stops neither the rows before it nor those after it: registers 0, 1 and 3
    // to 24 hold their new names.
    for (int n = 0; n < TVareOppsettForm::kRegisters; ++n)
        EXPECT_EQ(ReadIniString(ini::VarerDatabaseTekst(n)), n == 2 ? QStringLiteral("GAMMEL") : alias(n + 1)) << "register " << n;
}

TEST_F(RegisterListTest, EmptyRowsEmptyTheirSettingAndTheRowsAfterAGapAreStored)
{
    for (int n = 0; n < 5; ++n)
        WriteIniString(ini::VarerDatabaseTekst(n), alias(n + 1));
    answerList(QStringLiteral("&Lagre"), [](TVareOppsettForm* form) {
        setRow(form, 1, QString());   // register 0: no register at all
        setRow(form, 3, QString());   // a gap
        setRow(form, 4, alias(14));
    });
    VareregisterOppsett(session_);

    // Register 1 was not touched, and the gap at register 2 stays a gap: VARER14 from row 4 lands
    // in register 3 and does not move up. Register 5 was never set.
    const QStringList expected{QString(), alias(2), QString(), alias(14), alias(5), QString()};
    for (int n = 0; n < expected.size(); ++n)
        EXPECT_EQ(ReadIniString(ini::VarerDatabaseTekst(n)), expected[n]) << "register " << n;
}

// "&Lagre" pressed while a name is still being typed in its cell.
TEST_F(RegisterListTest, TheNameInAnOpenCellEditorIsSaved)
{
    answerList(QStringLiteral("&Lagre"), [](TVareOppsettForm* form) {
        QTableWidget* g = form->Grid;
        g->setCurrentCell(2, 0);
        g->editItem(g->item(2, 0));
        // An item view makes its cell editor a child of the viewport. The typed text is still in
        // that editor when the button is pressed.
        auto* editor = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, alias(7));
    });
    VareregisterOppsett(session_);
    EXPECT_EQ(ReadIniString(ini::VarerDatabaseTekst(1)), alias(7));
}

// LetState outlives a single dialog, so it is reset on both sides of a test to keep texts and
// offers from reaching the next one.
class SearchDialogTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetLetState();
    }
    void TearDown() override
    {
        ResetLetState();
        FrameFixture::TearDown();
    }

    // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
    static TLetForm* letForm(QWidget* w)
    {
        auto* form = qobject_cast<TLetForm*>(w);
        EXPECT_NE(form, nullptr);
        return form;
    }
};

TEST_F(SearchDialogTest, TheTextOfTheFirstSearchIsShownTheSecondTime)
{
    AnswerModal(QStringLiteral("&Finn første .."), [](QWidget* w) { QTest::keyClicks(letForm(w)->LetEdit, "skrue"); });
    EXPECT_EQ(LetEtter(), 2);
    // Typed in small letters, kept in capitals.
    EXPECT_EQ(LetState().text, QStringLiteral("SKRUE"));

    QString shown;
    const auto seen = AnswerModal(QStringLiteral("&Neste ..."), [&shown](QWidget* w) { shown = letForm(w)->LetEdit->text(); });
    EXPECT_EQ(LetEtter(), 1);
    EXPECT_EQ(seen->title, QStringLiteral("Let etter ....."));
    EXPECT_EQ(shown, QStringLiteral("SKRUE"));
    EXPECT_EQ(LetState().text, QStringLiteral("SKRUE"));
}

// However the dialog ends, the text it held becomes the last search text.
TEST_F(SearchDialogTest, AnswerAndTextForEachWayOfClosing)
{
    const QString longText(300, QLatin1Char('a'));
    struct Case {
        const char* name;
        std::function<void(TLetForm*)> close; // nullptr: the title bar
        // What LetEtter returns: 2 for find first, 1 for next, 0 when the search is dropped.
        int answer;
    };
    const std::vector<Case> cases{
        {"Finn første", [](TLetForm* f) { f->FinnForsteKnapp->click(); }, 2},
        {"Neste", [](TLetForm* f) { f->NesteKnapp->click(); }, 1},
        {"Avbryt", [](TLetForm* f) { f->AvbrytKnapp->click(); }, 0},
        {"Enter", [](TLetForm* f) { QTest::keyClick(f->LetEdit, Qt::Key_Return); }, 2},
        {"Esc in the edit", [](TLetForm* f) { QTest::keyClick(f->LetEdit, Qt::Key_Escape); }, 0},
        {"F7 on a button", [](TLetForm* f) { QTest::keyClick(f->NesteKnapp, Qt::Key_F7); }, 2},
        {"title bar", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLetState();
        // A text no case enters, so a case that failed to store its own would show.
        LetState().text = QStringLiteral("FØR");
        // No button is named here, because each case closes the window in its own way. With no
        // close function the window is left to CloseModal.
        CloseModal([&](QWidget* w) {
            TLetForm* f = letForm(w);
            f->LetEdit->setText(longText);
            if (c.close)
                c.close(f);
        });
        EXPECT_EQ(LetEtter(), c.answer);
        // The 300 small letters come back as 255 capitals, also when the answer is 0.
        EXPECT_EQ(LetState().text, QString(255, QLatin1Char('A')));
    }
}

// The old text must not come back when the box is emptied: an empty search is stored as such.
TEST_F(SearchDialogTest, F7WithAnEmptyEditAnswersFindFirstWithAnEmptyText)
{
    LetState().text = QStringLiteral("GAMMEL");
    CloseModal([](QWidget* w) {
        TLetForm* f = letForm(w);
        f->LetEdit->clear();
        QTest::keyClick(f->LetEdit, Qt::Key_F7);
    });
    EXPECT_EQ(LetEtter(), 2);
    EXPECT_EQ(LetState().text, QString());
}

TEST_F(SearchDialogTest, FastSearchIsOfferedOnlyWhenAskedAndKeptOnlyWhenTicked)
{
    struct Seen {
        // Both start as true, so a look that never ran fails where false is expected.
        bool visible = true, checked = true;
        QString hint;
    } first, second, third;
    auto look = [](Seen& s) {
        // Holds a reference to s, so the Seen passed in must live until the dialog has closed.
        return [&s](QWidget* w) {
            TLetForm* f = letForm(w);
            s.visible = f->Speed->isVisible();
            s.checked = f->Speed->isChecked();
            s.hint = f->Speed->toolTip();
        };
    };

    // The item register offers it; the user does not tick it.
    LetState().fast = true;
    AnswerModal(QStringLiteral("&Finn første .."), look(first));
    LetEtter();
    EXPECT_TRUE(first.visible);
    EXPECT_FALSE(first.checked);
    EXPECT_EQ(first.hint, QStringLiteral("Søker på sorteringskriteria der det er muligheter for hurtigsøk."));
    // The flag works both ways: true going in offers the box, and coming out it tells whether the
    // box was ticked.
    EXPECT_FALSE(LetState().fast);

    // So a later search from the main window shows no check box.
    AnswerModal(QStringLiteral("&Avbryt"), look(second));
    LetEtter();
    EXPECT_FALSE(second.visible);
    EXPECT_FALSE(LetState().fast);

    // Offered and ticked: kept, and unticked again when the dialog opens.
    LetState().fast = true;
    AnswerModal(QStringLiteral("&Finn første .."), [](QWidget* w) { letForm(w)->Speed->setChecked(true); });
    LetEtter();
    EXPECT_TRUE(LetState().fast);
    AnswerModal(QStringLiteral("&Avbryt"), look(third));
    LetEtter();
    EXPECT_TRUE(third.visible);
    EXPECT_FALSE(third.checked);
}

TEST_F(SearchDialogTest, IsCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(40, 30, 700, 500);
    owner.show();
    QPoint offset;
    // Measured while the dialog is open, from frame centre to frame centre.
    AnswerModal(QStringLiteral("&Avbryt"), [&](QWidget* w) {
        offset = w->frameGeometry().center() - owner.frameGeometry().center();
    });
    LetEtter(&owner);
    // The sum of both distances, so one pixel off on each axis still passes, but two on one and
    // one on the other does not.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

} // namespace
