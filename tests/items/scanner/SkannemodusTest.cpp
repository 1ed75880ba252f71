#include "../window/RegisterFixture.h"
#include "FileStamp.h"

#include "app/Environment.h"
#include "app/IniStore.h"
#include "app/keys/FirmaKeys.h"
#include "app/keys/SkannerKeys.h"
#include "data/tabell/Tableuni.h"
#include "items/SkanneFilter.h"
#include "widgets/DbGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cmath>

namespace {

// Booking by barcode in the item register window, with the scanner's timing
// on a clock of the test's own, so a loaded machine cannot turn a scan into
// typing or the other way round.
class SkannemodusTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The numbers are stock and price. The stocks are small and different, so each expected
        // remainder points to one item.
        addItem({QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), QStringLiteral("hylle 4"), 10, 12.5});
        addItem({QStringLiteral("B-2"), QStringLiteral("Bend 22 mm"), QStringLiteral(""), 5, 3});
        addItem({QStringLiteral("C-3"), QStringLiteral("Kobberrør"), QStringLiteral("lager"), 4, 7});
        form().skanneFilter().setKlokke([this] { return now; });
    }

    // Keys as the window system delivers them, each gapMs after the one before.
    void send(QWidget* to, Qt::Key key, const QString& text, qint64 gapMs, bool post = false)
    {
        // Time moves once for each key, before it is pressed, so press and release share the same
        // moment.
        now += gapMs;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            if (post) {
                // A posted event waits until events are processed and is deleted by Qt, so it must
                // be made with new. A sent one is handled before the call returns and can live on
                // the stack.
                QCoreApplication::postEvent(to, new QKeyEvent(type, key, Qt::NoModifier, text));
            } else {
                QKeyEvent e(type, key, Qt::NoModifier, text);
                QCoreApplication::sendEvent(to, &e);
            }
        }
    }
    void type(QWidget* to, const QString& text, qint64 gapMs, bool post = false)
    {
        // Qt's key codes for these characters equal the codes of the capitals, so "y" is sent as
        // the key Y with the text "y".
        for (const QChar ch : text)
            send(to, Qt::Key(ch.toUpper().unicode()), QString(ch), gapMs, post);
    }
    void scan(const QString& code, bool post = false, bool lineFeed = false)
    {
        // The target is fixed before the first key, as the whole code belongs to the box that had
        // the focus when the scan began.
        QWidget* to = form().focusWidget();
        type(to, code, 4, post);
        if (lineFeed)
            send(to, Qt::Key(0x0a), QStringLiteral("\n"), 4, post);
        else
            send(to, Qt::Key_Return, QStringLiteral("\r"), 4, post);
    }
    // The burst is over: what was held back as typing goes on.
    void pause()
    {
        // A second on the test's clock without waiting for it. The filter is then told to look at
        // the clock at once, so no real timer takes part.
        now += 1000;
        form().skanneFilter().sjekkPause();
    }

    void inWindow(int mode, const std::function<void()>& steps)
    {
        // The window blocks until it is closed, so the steps are queued first and run from its
        // event loop. They can use the caller's variables by reference, because
        // VelgFraVareregister() does not return before they are done.
        QTimer::singleShot(0, [&] {
            form().Skannemodus->setChecked(true);
            steps();
            // Steps that already closed the window, by Enter for instance, must not have it
            // rejected again. A failed ASSERT in the steps leaves just the steps, so the window is
            // still closed here and the test does not hang.
            if (form().isVisible())
                form().reject();
        });
        VelgFraVareregister(mode, false);
    }

    QStringList lineTexts(const char* field) { return fieldTexts(lines(), field); }
    QString status() { return form().StatusBar1->currentMessage(); }
    // "på lager" of the grid's current row, as it is drawn.
    QString shownStock()
    {
        // Read from the grid's model and not from the table, so that a cell the grid has kept from
        // before the booking is noticed. The column is found by its caption, and an unknown
        // caption gives an empty text.
        const QAbstractItemModel* m = form().DBGrid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("på lager"))
                return m->data(m->index(form().DBGrid->currentIndex().row(), c)).toString();
        return {};
    }
    void setLeverVarenr(const QString& nr, const QString& lever)
    {
        // Finding the item makes it the current record, which is the one edited next; it stays
        // current afterwards.
        ASSERT_TRUE(module->FinnVareNr(nr));
        ASSERT_TRUE(EditRecord(items()));
        items().fieldByName(QStringLiteral("LeverVarenr"))->setAsString(lever);
        ASSERT_TRUE(PostRecord(items()));
    }

    // In milliseconds. It stands still while the code runs, however long that takes.
    qint64 now = 1'000'000;
};

TEST_P(SkannemodusTest, AFastCodeBooksAtOnceAndTheWindowStaysOpen)
{
    inWindow(1, [&] {
        form().Antall->clear(); // an empty box books one
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("A-1")));
        EXPECT_EQ(shownStock(), QStringLiteral("10,00")); // drawn once, so the grid holds the row
        scan(QStringLiteral("A-1"));
        EXPECT_TRUE(form().isVisible());
        EXPECT_EQ(status(), QStringLiteral("Bokført 1 stk A-1 Rør 22 mm — på lager 9,00"));
        EXPECT_EQ(currentNr(), QStringLiteral("A-1"));
        EXPECT_EQ(shownStock(), QStringLiteral("9,00")); // the grid shows the stock left too

        // Scanned where the quantity is typed: the code books, the box keeps its text.
        form().Antall->setText(QStringLiteral("2,5"));
        // With the focus in the box, the keys of the code go there first. They have to be taken
        // back or held, or the quantity would read "2,5C-3".
        form().Antall->setFocus();
        scan(QStringLiteral("C-3"));
        EXPECT_EQ(form().Antall->text(), QStringLiteral("2,5"));
        // The quantity in the box is used for the scan: 4 - 2.5 leaves 1.50.
        EXPECT_EQ(status(), QStringLiteral("Bokført 2,5 stk C-3 Kobberrør — på lager 1,50"));

        // A scanner set to end its codes with a line feed.
        form().Antall->setText(QStringLiteral("1"));
        scan(QStringLiteral("B-2"), false, true);
        EXPECT_EQ(status(), QStringLiteral("Bokført 1 stk B-2 Bend 22 mm — på lager 4,00"));
    });
    EXPECT_EQ(lineTexts("VARENR"), (QStringList{QStringLiteral("A-1"), QStringLiteral("C-3"), QStringLiteral("B-2")}));
    EXPECT_EQ(lineTexts("ANTALL"), (QStringList{QStringLiteral("1"), QStringLiteral("2.5"), QStringLiteral("1")}));
    // SUM holds the price of one piece: C-3 gives 7 although 2.5 were booked.
    EXPECT_EQ(lineTexts("SUM"), (QStringList{QStringLiteral("12.5"), QStringLiteral("7"), QStringLiteral("3")}));
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), 9);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("C-3")), 1.5);
}

TEST_P(SkannemodusTest, SlowKeysAreTypingAndReachTheirBoxUnchanged)
{
    inWindow(1, [&] {
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
        form().Antall->clear();
        form().Antall->setFocus();
        // 150 ms between keys is the pace of a hand in these tests, against 4 ms for a scan.
        type(form().Antall, QStringLiteral("2,5"), 150);
        pause();
        EXPECT_EQ(form().Antall->text(), QStringLiteral("2,5"));
        // Typing has booked nothing so far; the line comes with the Enter below, which also closes
        // the window.
        EXPECT_TRUE(lineTexts("VARENR").isEmpty());
        // Enter by hand is "V&elg", as without scanning.
        send(form().Antall, Qt::Key_Return, QStringLiteral("\r"), 400);
        EXPECT_FALSE(form().isVisible());
    });
    EXPECT_EQ(lineTexts("VARENR"), QStringList{QStringLiteral("B-2")});
    EXPECT_EQ(lineTexts("ANTALL"), QStringList{QStringLiteral("2.5")});

    // Typed into the grid: the first key opens the cell's editor, which takes the rest.
    inWindow(1, [&] {
        // The grid must have the focus, since the test is about a key that opens an editor and
        // moves the focus there in the middle of the typing.
        ASSERT_EQ(form().focusWidget(), form().DBGrid);
        type(form().DBGrid, QStringLiteral("Xy"), 150);
        pause();
        ASSERT_TRUE(form().DBGrid->isEditingCell());
        // Both letters have to be in the editor in the right order, the first one included,
        // although it was sent to the grid before the editor existed.
        auto* editor = qobject_cast<QLineEdit*>(form().focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Xy"));
        // Escape drops the edit and closes the editor, not the window.
        send(editor, Qt::Key_Escape, QString(), 400);
        EXPECT_FALSE(form().DBGrid->isEditingCell());
    });
    // No number for the stock means that there is no such item, so the text typed into the cell
    // was not saved.
    EXPECT_TRUE(std::isnan(stockOf(QStringLiteral("Xy"))));
    // The 2.5 from the first part, taken from 5; the second visit booked nothing.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("B-2")), 2.5);
}

TEST_P(SkannemodusTest, ACodeOfNoItemOrOfSeveralBooksNothing)
{
    // Two items share one supplier number, and the number of A-1 is also the supplier number of
    // C-3, so the scans below meet both kinds of doubt.
    setLeverVarenr(QStringLiteral("A-1"), QStringLiteral("LEV-7"));
    setLeverVarenr(QStringLiteral("B-2"), QStringLiteral("LEV-7"));
    setLeverVarenr(QStringLiteral("C-3"), QStringLiteral("A-1")); // an item's own number wins
    inWindow(1, [&] {
        scan(QStringLiteral("X-999"));
        EXPECT_EQ(status(), QStringLiteral("Ingen vare har varenr. eller lev. varenr. \"X-999\" — ikke bokført"));
        scan(QStringLiteral("LEV-7"));
        EXPECT_EQ(status(), QStringLiteral("Flere varer har lev. varenr. \"LEV-7\" — ikke bokført"));
        // The register has A-1, and the small letter is enough to miss it.
        scan(QStringLiteral("a-1")); // exactly, case and all
        EXPECT_TRUE(status().startsWith(QStringLiteral("Ingen vare"))) << status().toStdString();
        EXPECT_TRUE(lineTexts("VARENR").isEmpty());

        scan(QStringLiteral("A-1"));
        EXPECT_TRUE(status().startsWith(QStringLiteral("Bokført 1 stk A-1 "))) << status().toStdString();
        // An item registered after a scan missed it is found at the next.
        addItem({QStringLiteral("X-999"), QStringLiteral("Ny vare"), QString(), 3, 1});
        scan(QStringLiteral("X-999"));
        EXPECT_TRUE(status().startsWith(QStringLiteral("Bokført 1 stk X-999 "))) << status().toStdString();
    });
    EXPECT_EQ(lineTexts("VARENR"), (QStringList{QStringLiteral("A-1"), QStringLiteral("X-999")}));
    // C-3 has "A-1" as its supplier number and still has its 4, so the scan of A-1 went to the
    // item with that number of its own.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("C-3")), 4);
}

// A scan books with the quantity of "V&elg": a box that holds no number in
// the locale's form, or 0, books nothing. The status line says why, as for
// every scan (a message box would take the scanner's next keys), the grid
// stays where it stood and the focus goes to the box to correct it; an empty
// box still books one.
TEST_P(SkannemodusTest, AQuantityThatIsNoNumberBooksNoScan)
{
    inWindow(1, [&] {
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("B-2")));
        const struct {
            QString text, why;
        } refused[] = {
            {QStringLiteral("1/2"), QStringLiteral("\"1/2\" er ikke et gyldig antall")},
            {QStringLiteral("12abc34"), QStringLiteral("\"12abc34\" er ikke et gyldig antall")},
            {QStringLiteral("1e3"), QStringLiteral("\"1e3\" er ikke et gyldig antall")},
            {QStringLiteral("NaN"), QStringLiteral("\"NaN\" er ikke et gyldig antall")},
            {QStringLiteral("0"), QStringLiteral("Antallet kan ikke være 0")},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.text.toStdString());
            form().Antall->setText(c.text);
            form().DBGrid->setFocus();
            scan(QStringLiteral("A-1"));
            EXPECT_EQ(status(), c.why + QStringLiteral(": \"A-1\" — ikke bokført"));
            EXPECT_EQ(currentNr(), QStringLiteral("B-2"));
            EXPECT_EQ(form().focusWidget(), form().Antall);
            EXPECT_EQ(form().Antall->selectedText(), c.text);
        }
        EXPECT_TRUE(lineTexts("VARENR").isEmpty());

        // Corrected in the box, the next scan books.
        form().Antall->setText(QStringLiteral("1 000"));
        scan(QStringLiteral("A-1"));
        EXPECT_TRUE(status().startsWith(QStringLiteral("Bokført 1"))) << status().toStdString();
        form().Antall->clear();
        scan(QStringLiteral("C-3"));
        EXPECT_TRUE(status().startsWith(QStringLiteral("Bokført 1 stk C-3 "))) << status().toStdString();
    });
    EXPECT_EQ(lineTexts("ANTALL"), (QStringList{QStringLiteral("1000"), QStringLiteral("1")}));
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), -990);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("B-2")), 5);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("C-3")), 3);
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}

TEST_P(SkannemodusTest, ScansBySupplierNumberWithinTheSelectionShown)
{
    setLeverVarenr(QStringLiteral("C-3"), QStringLiteral("7070123"));
    setLeverVarenr(QStringLiteral("B-2"), QStringLiteral("7070456"));
    inWindow(1, [&] {
        scan(QStringLiteral("7070123"));
        EXPECT_EQ(status(), QStringLiteral("Bokført 1 stk C-3 Kobberrør — på lager 3,00"));
        form().SetUtvalg(TVareUttakForm::UnderMinimum); // Minimum is empty: nothing shown
        // B-2 has 5 in stock and is left out of this selection, so its supplier number is not
        // found although the item exists. The message then names the selection as the reason.
        form().SetUtvalg(TVareUttakForm::IkkePaaLager);
        scan(QStringLiteral("7070456"));
        EXPECT_EQ(status(),
                  QStringLiteral("Ingen vare har varenr. eller lev. varenr. \"7070456\" i dette utvalget — ikke bokført"));
        // Set back before the window closes, so that the narrow selection is not left behind.
        form().SetUtvalg(TVareUttakForm::AlleVarer);
    });
    EXPECT_EQ(lineTexts("VARENR"), QStringList{QStringLiteral("C-3")});
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("B-2")), 5);
}

TEST_P(SkannemodusTest, ABurstWhileABookingSavesIsBookedInOrderOnce)
{
    // Every save of a line lets the window's events run, as a slow server or a
    // message box would: the scans behind the first arrive meanwhile.
    int keysWhileSaving = 0;
    bool saving = false;
    struct Counter : QObject {
        bool* saving;
        int* keys;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Counts keys that arrive while a line is being saved. Answering false lets each event
            // go on to its receiver; true would swallow the scan.
            if (*saving && e->type() == QEvent::KeyPress)
                ++*keys;
            return false;
        }
    } counter;
    counter.saving = &saving;
    counter.keys = &keysWhileSaving;
    // On the application, the filter sees the events of every widget, whichever has the focus.
    qApp->installEventFilter(&counter);
    lines().afterPost = [&](Table&) {
        // The flag is up just while events run inside the save, so keys delivered before or after
        // it are not counted.
        saving = true;
        QCoreApplication::processEvents();
        saving = false;
    };
    const QStringList codes{"A-1", "B-2", "C-3", "A-1", "A-1", "B-2", "C-3", "C-3", "A-1", "B-2"};
    inWindow(1, [&] {
        form().Antall->clear();
        // Posted and not sent: all ten codes are waiting when the first one is booked, and
        // processEvents() below then starts to deliver them.
        for (const QString& code : codes)
            scan(code, true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(form().isVisible());
    });
    // The filter and the hook use variables of this test and must be gone before these are.
    qApp->removeEventFilter(&counter);
    lines().afterPost = nullptr;
    // Shows that keys really came in during a save; otherwise the order below would prove little.
    EXPECT_GT(keysWhileSaving, 0);
    // The same sequence as scanned, repeats included, so no code was lost, booked twice or
    // overtaken.
    EXPECT_EQ(lineTexts("VARENR"), codes);
    // Four of 10 leave 6; B-2 and C-3 were scanned three times each, which leaves 2 of 5 and 1 of
    // 4.
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("A-1")), 6);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("B-2")), 2);
    EXPECT_DOUBLE_EQ(stockOf(QStringLiteral("C-3")), 1);
}

TEST_P(SkannemodusTest, TheChoiceIsTheUsersAcrossRestartsAndBrowsingBooksNothing)
{
    EXPECT_FALSE(form().Skannemodus->isChecked());
    // On, off and on again, so that both values are seen to survive and neither is just the
    // default.
    for (const bool on : {true, false, true}) {
        if (form().Skannemodus->isChecked() != on)
            form().Skannemodus->click();
        // Dropping the window and making a new one stands for a restart: the choice has to come
        // from where it was stored, not from the old check box.
        ResetVareUttakForm();
        VareUttakForms().form = std::make_unique<TVareUttakForm>();
        EXPECT_EQ(form().Skannemodus->isChecked(), on);
    }
    // The windows made in the loop have filters of their own, which do not know the test's clock
    // yet.
    form().skanneFilter().setKlokke([this] { return now; });
    // Mode 0 opens the register for browsing. inWindow() still ticks the hidden box, so the scan
    // is ignored because of the mode and not because scanning is off.
    inWindow(0, [&] {
        EXPECT_FALSE(form().Skannemodus->isVisible());
        scan(QStringLiteral("A-1"));
    });
    EXPECT_TRUE(lineTexts("VARENR").isEmpty());
}

// The window reads the choice without writing a file; a click stores it in
// the user's file at once, and a file that cannot be written is said.
TEST_P(SkannemodusTest, TheChoiceIsStoredWhenClickedAndReadWithoutAWrite)
{
    const QString mainFile = MainIniFile();
    const QString userFile = UserIniFile();
    ASSERT_TRUE(SaveSettings());
    ASSERT_TRUE(FileStamp::Age(mainFile));
    const FileStamp mainBefore = FileStamp::Of(mainFile);
    const FileStamp userBefore = FileStamp::Of(userFile);
    WriteIniString(ini::FirmaNavn, QStringLiteral("Ulagret AS")); // left for the next save
    ResetVareUttakForm();
    VareUttakForms().form = std::make_unique<TVareUttakForm>();
    EXPECT_EQ(FileStamp::Of(mainFile), mainBefore);
    EXPECT_EQ(FileStamp::Of(userFile), userBefore);

    form().Skannemodus->click();
    EXPECT_EQ(IniDocument::load(userFile).value(ini::Skannemodus.section, ini::Skannemodus.name), QStringLiteral("1"));
    EXPECT_EQ(status(), QStringLiteral("Skannemodus: skannede varer bokføres straks"));

    // A folder where the user's file should be.
    ASSERT_TRUE(QFile::remove(userFile) && QDir().mkdir(userFile));
    Settings().openMain(mainFile);
    form().Skannemodus->click();
    EXPECT_EQ(status(), QStringLiteral("Kan ikke lagre skannemodus i brukeroppsettet"));
}

// The tests run against two engines, single user and TCP/IP.
INSTANTIATE_TEST_SUITE_P(Backends, SkannemodusTest, ::testing::Values(Engine::singleUser(), Engine::tcpIp()));

} // namespace
