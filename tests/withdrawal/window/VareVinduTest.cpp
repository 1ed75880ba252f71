/*
 * Drives the item withdrawal window TVareVindu through its buttons, keys and menus, and checks the
 * results in the table, the window texts, the settings files and the recorded print. Window and
 * tests work on the same table, lines(), so its cursor and filter are shared state: a test adds
 * lines, stands on one, gives a command that acts on that line or from it, then reads fields back
 * through column() or shown(). Column() reads the whole table and shown() the filtered view. Modal
 * dialogs block the call that opens them, so their answers are set up first, by a timer or
 * AnswerModal(). The tests run once for each engine backend.
 */
#include "EngineFixture.h"
#include "FileStamp.h"
#include "ListPrintFixture.h"
#include "QtPrinters.h"

#include "app/IniStore.h"
#include "app/keys/WindowKeys.h"
#include "app/WindowPlace.h"
#include "app/kt_reg.h"
#include "data/engine/Table.h"
#include "data/tabell/Tableuni.h"
#include "items/LetUnit.h"
#include "items/Velgvare.h"
#include "widgets/DbGrid.h"
#include "widgets/DbGridModel.h"
#include "withdrawal/Vareutak.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Helpers here move the cursor or change the filter that the window uses as well, so their order
// in a test matters. Most filter commands take their values from the current line, which is why
// standOn() comes right before FilterClick() in so many places.
class VareVinduTest : public ListPrintFixture {
protected:
    void SetUp() override
    {
        ListPrintFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it has
        // to be asked about here. Without the return the window would be built on an engine that
        // never came up.
        if (IsSkipped() || HasFatalFailure())
            return;
        ResetLetState();
        // The register form is put in place before the window, since fetching an item shows this
        // form. TearDown() goes the opposite way: window, form, then the base fixture.
        VareUttakForms().form = std::make_unique<TVareUttakForm>();
        window = std::make_unique<TVareVindu>();
        window->show();
        window->activateWindow();
        // Keys are sent to the widget with focus, and Qt gives focus only within an active window,
        // so the tests wait for activation and not just for the window to be shown.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The two register items the tests count on: number, first text, second text, stock and
        // cost price. AB costs 12.50 with 10 in stock, CD costs 3.00 with 5 in stock, and the
        // expected sums below follow from these prices.
        addItem({QStringLiteral("AB"), QStringLiteral("Rør 22 mm"), QStringLiteral("hylle 4"), 10, 12.5});
        addItem({QStringLiteral("CD"), QStringLiteral("Bend"), QString(), 5, 3});
    }
    void TearDown() override
    {
        window.reset();
        ResetVareUttakForm();
        ListPrintFixture::TearDown();
    }

    // One field of every line as the database holds it, in stored order
    // (the filter is switched off for it).
    QStringList column(const char* field)
    {
        // The filter stays off afterwards. A test that goes on with a narrowed view must click its
        // filter again after calling column().
        lines().setFiltered(false);
        return fieldTexts(lines(), field);
    }
    // The same field over the lines of the current view, in view order.
    QStringList shown(const char* field)
    {
        QStringList out;
        // The scan runs over the same cursor the window shows, so the place is kept and restored;
        // otherwise reading the view would change which line the next command acts on. An empty
        // view may give no valid bookmark, and then there is nothing to go back to.
        Table::Bookmark at = lines().bookmark();
        // A row's values lie in the order of the table definition, so the field name is turned
        // into an index once, before the scan.
        const int i = lines().def()->fieldIndex(QLatin1String(field));
        lines().scan(false, [&](const Table::Row& r) {
            out << r.values[size_t(i)].toText();
            return true;
        });
        if (at.valid())
            lines().gotoBookmark(at);
        return out;
    }
    // Puts the cursor on the first line in the current view with this item number and project, and
    // returns true. It searches only what the filter lets through; with no match it returns false
    // and the cursor has run to the end, so callers wrap it in ASSERT_TRUE.
    bool standOn(const QString& varenr, double prosjekt)
    {
        for (bool ok = lines().first(); ok && !lines().eof(); ok = lines().next())
            if (lines().fieldByName(QStringLiteral("VARENR"))->asString() == varenr
                && lines().fieldByName(QStringLiteral("PROSJEKTNR"))->asFloat() == prosjekt)
                return true;
        return false;
    }
    QString currentField() const
    {
        // The grid gives an index into the table's fields, not a column position, so hidden or
        // moved columns do not disturb the name. A negative index means no current field and gives
        // an empty string.
        const int f = window->VareGrid->currentField();
        return f < 0 ? QString() : module->table(QStringLiteral("VareTable"))->def()->fields[size_t(f)].name;
    }
    // A key as the user types it: to the widget that has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        // A fatal assertion can stand only in a function returning void, and it ends just this
        // helper: after a failure here the test itself runs on.
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, k, mods);
    }
    // Only the press is sent, with no release: the window's right-button commands are expected to
    // act on the press itself.
    void rightPress(QWidget* w) { QTest::mousePress(w, Qt::RightButton, {}, QPoint(5, 5)); }
    // The window closed, and made anew over unfiltered lines as at the next start.
    void closeWindow()
    {
        window->close();
        window.reset();
    }
    void openWindow()
    {
        // The table outlives the window, so a filter from the window just closed would still be
        // set. With both filter and text cleared, a filter found after opening can only have come
        // from the stored settings.
        ASSERT_TRUE(lines().setFiltered(false) && lines().setFilterText(QString()));
        window = std::make_unique<TVareVindu>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void restart()
    {
        closeWindow();
        openWindow();
    }
    // Writes the window's stored text straight into the settings and saves them. Call it between
    // closeWindow() and openWindow(): the text is read when a window is made, and a window still
    // open could store its own text on closing.
    static void storeExtraText(const QString& text)
    {
        WriteIniString(ini::WindowDiverse(QStringLiteral("VAREUTTAK")), text);
        ASSERT_TRUE(SaveSettings());
    }
    // The state of a window that restored nothing: no filter, the plain title, the button for no
    // filter down and the filter row hidden. The sum panel is left to the caller.
    void expectDefaults()
    {
        EXPECT_FALSE(lines().filtered());
        EXPECT_EQ(window->windowTitle(), "Vareuttak");
        EXPECT_TRUE(window->filterButton(FilterKnapp::FilterAv)->isChecked());
        EXPECT_FALSE(window->Sorterpanel->isVisible());
    }

    // Null between closeWindow() and openWindow(), and in the test that makes its own window, so
    // nothing may use it there.
    std::unique_ptr<TVareVindu> window;
};

} // namespace

TEST_P(VareVinduTest, FilterButtonsNarrowTheListAndNameItInTheTitle)
{
    // The values are project, order, equipment, item number, price, quantity, then optionally the
    // read mark and department. The quantities 1 to 4 differ so that a list of ANTALL tells which
    // lines are in view.
    addLine({1200, 0, 0, "AB", 10, 1});
    addLine({1200, 0, 0, "CD", 10, 2, true});
    addLine({1300, 0, 0, "AB", 10, 3});
    addLine({0, 17, 0, "CD", 10, 4});
    ASSERT_TRUE(standOn("AB", 1200));
    // The project number comes from the current line. Of the two lines on project 1200 the one
    // with quantity 2 is already read, so only quantity 1 is left.
    window->FilterClick(FilterKnapp::IkkeAvlest);
    EXPECT_EQ(lines().filterText(), "PROSJEKTNR=1200 AND AVLEST=FALSE");
    EXPECT_EQ(shown("ANTALL"), QStringList{"1"});
    EXPECT_EQ(window->windowTitle(), "Vareuttak på prosjekt 1200, ikke avlest");
    EXPECT_TRUE(window->filterButton(FilterKnapp::IkkeAvlest)->isChecked());

    window->FilterClick(FilterKnapp::FilterAv);
    EXPECT_EQ(shown("ANTALL").size(), 4);
    EXPECT_EQ(window->windowTitle(), "Vareuttak");
    EXPECT_TRUE(window->filterButton(FilterKnapp::FilterAv)->isChecked());

    // The project is 0 on this line, so the order button has to tell the line by its order number
    // 17, with project 0 as part of the filter.
    ASSERT_TRUE(standOn("CD", 0));
    window->FilterClick(FilterKnapp::Ordre);
    EXPECT_EQ(lines().filterText(), "PROSJEKTNR=0 AND SYSTEMNR=17");
    EXPECT_EQ(window->windowTitle(), "Vareuttak på ordre 17");
    EXPECT_EQ(shown("ANTALL"), QStringList{"4"});

    // A button replaces the filter before it and does not narrow it: the CD line on project 1200
    // with quantity 2 is back in view, though the order filter had shut it out.
    window->FilterClick(FilterKnapp::Varenr);
    EXPECT_EQ(shown("ANTALL"), (QStringList{"2", "4"}));
    EXPECT_EQ(window->windowTitle(), "Vareuttak på varenr. CD");

    // All four lines have price 10 and an item number, so nothing fits. An empty view must still
    // get its title.
    window->FilterClick(FilterKnapp::UtenPris);
    EXPECT_TRUE(shown("ANTALL").isEmpty());
    EXPECT_EQ(window->windowTitle(), "Vareuttak ikke priset, eller varenr mangler");
}

// Goes through the filter buttons by number, with one line that is unread on project 1200 and one
// that is read on project 1300, and checks how many lines are left and that no message appears.
TEST_P(VareVinduTest, EveryButtonFiltersOnTheCurrentLine)
{
    addLine({1200, 4, 7, "AB", 10, 1, false, 3});
    addLine({1300, 5, 8, "CD", 10, 2, true, 2});
    for (int k = 0; k < kFilterKnapper; ++k) {
        // The filter of the round before may hide the AB line, so it is switched off before
        // standOn() looks for it.
        lines().setFiltered(false);
        ASSERT_TRUE(standOn("AB", 1200));
        window->FilterClick(FilterKnapp(k));
        const QStringList seen = shown("VARENR");
        const auto knapp = FilterKnapp(k);
        // The two lines share their date, so the date button keeps both, as does the one for no
        // filter. The four buttons giving 0 ask for something neither line fits; Avleste, for one,
        // finds no read line on project 1200. A button not named here must single out the AB line,
        // so a new button needs a look at this choice.
        const int expected = knapp == FilterKnapp::FilterAv || knapp == FilterKnapp::Dato ? 2
                             : (knapp == FilterKnapp::Avleste || knapp == FilterKnapp::TilleggIkkeAvlest
                                || knapp == FilterKnapp::TilleggAvlest || knapp == FilterKnapp::UtenPris)
                                 ? 0
                                 : 1;
        EXPECT_EQ(seen.size(), expected) << FilterKnappInfoOf(knapp).name << " " << lines().filterText().toStdString();
        EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << FilterKnappInfoOf(knapp).name;
    }
}

// A booking made today shows its date in the program's form and is found again
// by it, from the "D" button and from a date typed into a filter (ctest runs this
// under other locales as well).
TEST_P(VareVinduTest, ABookingIsShownAndFilteredByItsDate)
{
    // The booking takes the item that FinnVareNr() has just found. No line has been typed or
    // booked yet, so it lands on project 0, which is where standOn() looks for it below.
    ASSERT_TRUE(module->FinnVareNr(QStringLiteral("AB")) && module->BokfoerUttak(1));
    addLine({1300, 0, 0, "CD", 10, 2});
    // The line just added is the current one, so the edit gives the CD line its old date and
    // leaves the booking alone.
    ASSERT_TRUE(EditRecord(lines()));
    lines().fieldByName(QStringLiteral("DATO"))->setAsString(QStringLiteral("1.3.2011"));
    ASSERT_TRUE(PostRecord(lines()));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    ASSERT_TRUE(standOn("AB", 0));
    EXPECT_EQ(lines().fieldByName(QStringLiteral("DATO"))->displayText(), today);
    DbGridModel* grid = window->VareGrid->gridModel();
    // The grid's column is looked up from the field index because the two need not agree; a
    // negative answer would mean the date is not shown in the grid at all.
    const int dato = grid->columnOf(lines().def()->fieldIndex(QStringLiteral("DATO")));
    ASSERT_GE(dato, 0);
    EXPECT_EQ(grid->data(grid->index(grid->currentRow(), dato), Qt::DisplayRole).toString(), today);
    window->FilterClick(FilterKnapp::Dato);
    EXPECT_EQ(lines().filterText(), QStringLiteral("DATO=") + today);
    EXPECT_EQ(shown("VARENR"), QStringList{QStringLiteral("AB")});
    // The strict comparison leaves out today's booking and keeps the line from 2011. Its date was
    // typed as 1.3.2011 and comes back with zeros filled in, as 01.03.2011.
    ASSERT_TRUE(SetTableFilter(lines(), QStringLiteral("DATO<") + today));
    EXPECT_EQ(shown("VARENR"), QStringList{QStringLiteral("CD")});
    EXPECT_EQ(lines().fieldByName(QStringLiteral("DATO"))->displayText(), QStringLiteral("01.03.2011"));
}

TEST_P(VareVinduTest, RightButtonOnTheItemNumberNarrowsTheFilter)
{
    addLine({5, 0, 0, "AB", 10, 1});
    addLine({5, 0, 0, "CD", 10, 2});
    addLine({6, 0, 0, "AB", 10, 3});
    // The panel must be shown for its text to be worked out. The three quantities 1, 2 and 3 make
    // the 6.00 expected below.
    window->SumPanelKnapp->click();
    // No filter text yet: nothing is filtered, the sums are made all the same.
    rightPress(window->filterButton(FilterKnapp::Varenr));
    EXPECT_FALSE(lines().filtered());
    EXPECT_EQ(window->windowTitle(), "Vareuttak");
    EXPECT_TRUE(window->SumPanel->text().startsWith("      6.00 stk varer"));

    ASSERT_TRUE(standOn("AB", 5));
    window->FilterClick(FilterKnapp::Prosjekt); // the sums leave the list on its last line
    ASSERT_TRUE(standOn("AB", 5));
    rightPress(window->filterButton(FilterKnapp::Varenr));
    EXPECT_EQ(lines().filterText(), "PROSJEKTNR=5 AND VARENR='AB'");
    EXPECT_EQ(window->windowTitle(), "Vareuttak på prosjekt 5, utvalgt varenr.");
    EXPECT_EQ(shown("ANTALL"), QStringList{"1"});
    EXPECT_TRUE(window->SumPanel->text().startsWith("      1.00 stk varer"));
}

TEST_P(VareVinduTest, TheFilterRowAndTheSumPanelComeBackAtTheNextStart)
{
    addLine({5, 0, 0, "AB", 10, 1});
    addLine({5, 0, 0, "CD", 10, 2});
    addLine({6, 0, 0, "AB", 10, 3});
    expectDefaults(); // a user without settings
    EXPECT_FALSE(window->SumPanel->isVisible());
    window->KnapperadKnapp->click();
    window->SumPanelKnapp->click();
    ASSERT_TRUE(standOn("AB", 5));
    window->FilterClick(FilterKnapp::Prosjekt);
    ASSERT_TRUE(standOn("AB", 5));
    rightPress(window->filterButton(FilterKnapp::Varenr));
    ASSERT_EQ(lines().filterText(), "PROSJEKTNR=5 AND VARENR='AB'");

    restart();
    EXPECT_TRUE(lines().filtered());
    EXPECT_EQ(lines().filterText(), "PROSJEKTNR=5 AND VARENR='AB'");
    EXPECT_EQ(shown("ANTALL"), QStringList{"1"});
    EXPECT_EQ(window->windowTitle(), "Vareuttak på prosjekt 5, utvalgt varenr.");
    EXPECT_TRUE(window->filterButton(FilterKnapp::Prosjekt)->isChecked());
    EXPECT_TRUE(window->Sorterpanel->isVisible());
    EXPECT_TRUE(window->KnapperadKnapp->isChecked());
    EXPECT_TRUE(window->SumPanel->isVisible());
    EXPECT_TRUE(window->SumPanel->text().startsWith("      1.00 stk varer")) << window->SumPanel->text().toStdString();

    // Opened and closed without a change, the window leaves the file as it was.
    const QByteArray before = readFile(UserIniFile());
    restart();
    EXPECT_EQ(readFile(UserIniFile()), before);
}

// Opened and closed where they stood, the main window and the item register
// write no settings file, neither file of the two; the main window moved
// stores its new place and opens there.
TEST_P(VareVinduTest, OpenedAndClosedWhereTheyStoodTheWindowsWriteNoSettings)
{
    // Opens the register and closes it again. The call that opens it returns only when the form is
    // closed, so the timer is started first and fires while the form is up. The flag is checked
    // afterwards, to show that the timer really met a visible form.
    auto openRegister = [&] {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            TVareUttakForm& f = *VareUttakForms().form;
            shown = f.isVisible();
            f.reject();
        });
        window->HentVareClick();
        EXPECT_TRUE(shown);
    };
    // The first closings store the places the windows never had.
    openRegister();
    restart();
    const QString mainFile = MainIniFile();
    const QString userFile = UserIniFile();
    ASSERT_TRUE(FileStamp::Age(mainFile) && FileStamp::Age(userFile));
    // Taken only after both windows have been closed once. Those first closings do write, so
    // stamps taken earlier would differ for a good reason.
    const FileStamp mainBefore = FileStamp::Of(mainFile);
    const FileStamp userBefore = FileStamp::Of(userFile);
    ASSERT_TRUE(userBefore.bytes.contains("[VINDU-VAREUTTAK]") && userBefore.bytes.contains("[VINDU-VAREREGISTER]"));

    // Each round closes both windows again, and the stamps are compared after each one, so a
    // failure tells which of the two wrote and in which round.
    for (int i = 0; i < 2; ++i) {
        openRegister();
        EXPECT_EQ(FileStamp::Of(mainFile), mainBefore) << "the register closed " << i;
        EXPECT_EQ(FileStamp::Of(userFile), userBefore) << "the register closed " << i;
        restart();
        EXPECT_EQ(FileStamp::Of(mainFile), mainBefore) << "the main window opened again " << i;
        EXPECT_EQ(FileStamp::Of(userFile), userBefore) << "the main window opened again " << i;
    }

    // Down the screen, which the window is wider than.
    const QRect moved = OuterGeometry(window.get()).translated(0, 30);
    window->move(window->pos() + QPoint(0, 30));
    restart();
    EXPECT_EQ(FileStamp::Of(mainFile), mainBefore) << "the main file holds no place";
    // Read afresh from disk, so the check covers what was saved and not just the settings held in
    // memory.
    const IniDocument stored = IniDocument::load(userFile);
    EXPECT_EQ(stored.value(QStringLiteral("VINDU-VAREUTTAK"), QStringLiteral("Top")), QString::number(moved.y()));
    EXPECT_EQ(stored.value(QStringLiteral("VINDU-VAREUTTAK"), QStringLiteral("Left")), QString::number(moved.x()));
    EXPECT_EQ(OuterGeometry(window.get()), moved);
}

// Stores texts that cannot be used in full, opens the window on each, and checks how much of the
// state is still restored, that no message comes up, and that the unusable text is not overwritten
// by a window closed without changes.
TEST_P(VareVinduTest, AStoredFilterTheLinesCannotTakeIsDroppedWithoutAWord)
{
    addLine({5, 0, 0, "AB", 10, 1});
    const char* const stored[] = {
        "v1|1|1|5|1|NOSUCHFIELD=5|Vareuttak på prosjekt 5", // a field the lines do not have
        "v1|1|1|5|1|PROSJEKTNR=|Vareuttak på prosjekt",     // does not read as a filter
        "v1|1|1|99|1|PROSJEKTNR=5|Vareuttak på prosjekt 5", // no such button
        "v0|1|1|5|1|PROSJEKTNR=5|Vareuttak på prosjekt 5",  // another version's text
        "1111",
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        // The window goes first, so that its closing cannot write over the text about to be
        // stored.
        closeWindow();
        storeExtraText(QString::fromUtf8(text));
        openWindow();
        // The first two texts are sound apart from the filter, so the filter row and the sum panel
        // are still restored. The other three, with button 99, version v0 or no fields at all, are
        // turned down whole and give the defaults.
        if (QString::fromUtf8(text).startsWith("v1|1|1|5|")) {
            // Only the filter goes; the row and the panel are as they were left.
            EXPECT_FALSE(lines().filtered());
            EXPECT_EQ(window->windowTitle(), "Vareuttak");
            EXPECT_TRUE(window->filterButton(FilterKnapp::FilterAv)->isChecked());
            EXPECT_TRUE(window->Sorterpanel->isVisible());
            EXPECT_TRUE(window->SumPanel->isVisible());
        } else {
            expectDefaults();
            EXPECT_FALSE(window->SumPanel->isVisible());
        }
        EXPECT_EQ(TakeUnexpectedModals(), QStringList());
        // Closed unchanged, the text stays for the user to see.
        restart();
        EXPECT_EQ(ReadIniString(ini::WindowDiverse(QStringLiteral("VAREUTTAK"))),
                  QString::fromUtf8(text));
    }
}

TEST_P(VareVinduTest, SumPanelTotalsTheViewAndLeavesTheListOnItsLastLine)
{
    addLine({1, 0, 0, "AB", 50, 2});
    addLine({1, 0, 0, "CD", 50, 1});
    addLine({1, 0, 0, "AB", 42, 2});
    // Placed on the first line so that a walk through the list would show: had the hidden panel
    // been summed, the record number would no longer be 1.
    lines().first();
    window->Summer(); // hidden: nothing is computed and the list stays
    EXPECT_EQ(window->SumPanel->text(), "  Sum");
    EXPECT_EQ(lines().recNo(), 1);

    window->SumPanelKnapp->click();
    EXPECT_TRUE(window->SumPanel->isVisible());
    // 2 at 50, 1 at 50 and 2 at 42 make 100 + 50 + 84 = 234 for 5 pieces, and 234 / 5 = 46.80. The
    // average is thus weighted by quantity and is not the mean of the three prices.
    EXPECT_EQ(window->SumPanel->text(),
              "      5.00 stk varer, totalt kr     234.00 til en snittpris på kr      46.80 pr stk");
    EXPECT_EQ(lines().recNo(), 3);
    EXPECT_FALSE(lines().controlsDisabled());
}

// Beyond the description: a shown panel follows every command that changes
// the lines in view, and such a change leaves the list where it stands.
TEST_P(VareVinduTest, SumPanelFollowsEveryChangeOfTheLines)
{
    addLine({1, 0, 0, "AB", 0, 2});
    addLine({1, 0, 0, "CD", 10, 1});
    window->SumPanelKnapp->click();
    // Cuts the amount out of the panel text: what follows "totalt kr", up to the first t, which is
    // the start of "til". A change in the panel's wording breaks this.
    auto total = [&] { return window->SumPanel->text().section(QStringLiteral("totalt kr"), 1).section(QLatin1Char('t'), 0, 0).trimmed(); };
    ASSERT_EQ(total(), "10.00");

    // Showing the panel left the list on its last line, and the cost prices go from the current
    // line onwards, so the list is put back on the first line.
    lines().first();
    window->SpeedButton6->click(); // AB is 12.50 in the register, CD 3.00
    // AB is 2 at 12.50 and CD 1 at 3.00, so 25 + 3 = 28. With the quantity of AB raised to 4
    // below, it becomes 50 + 3 = 53.
    EXPECT_EQ(total(), "28.00") << "cost prices";

    lines().first();
    ASSERT_TRUE(EditRecord(lines()));
    lines().fieldByName(QStringLiteral("ANTALL"))->setAsFloat(4);
    ASSERT_TRUE(PostRecord(lines()));
    EXPECT_EQ(total(), "53.00") << "a line saved";
    EXPECT_EQ(lines().recNo(), 1) << "the list stays on the saved line";

    window->FilterClick(FilterKnapp::IkkeAvlest);
    lines().first();
    window->UtforKnapp->click(); // the read line leaves the view
    EXPECT_EQ(total(), "3.00") << "marked as read";

    window->FilterClick(FilterKnapp::FilterAv);
    ReopenTable(lines());
    EXPECT_EQ(total(), "53.00") << "reopened";
    EXPECT_FALSE(lines().controlsDisabled());
}

// A left click marks the current line only, a right press marks the lines in view. The view shows
// unread lines, so it shrinks under the work while the marks are being set.
TEST_P(VareVinduTest, MarkingAsReadLeavesEveryShownLineRead)
{
    addLine({1200, 0, 0, "AB", 1, 1});
    addLine({1200, 0, 0, "CD", 1, 2});
    addLine({1300, 0, 0, "AB", 1, 3});
    addLine({1200, 3, 0, "CD", 1, 4});
    ASSERT_TRUE(standOn("AB", 1300));
    window->UtforKnapp->click();
    EXPECT_EQ(column("AVLEST"), (QStringList{"0", "0", "1", "0"}));

    ASSERT_TRUE(standOn("AB", 1200));
    window->FilterClick(FilterKnapp::IkkeAvlest);
    // The lines on project 1200 with quantities 1, 2 and 4. The one on 1300 is outside the filter
    // and was marked by the click above.
    ASSERT_EQ(shown("ANTALL").size(), 3);
    // Each marked line leaves the view: none may be skipped.
    rightPress(window->UtforKnapp);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(lines().controlsDisabled());
    EXPECT_EQ(column("AVLEST"), (QStringList{"1", "1", "1", "1"}));
    // The next new line still gets the numbers of the last line typed, not of a line marked.
    EXPECT_EQ(module->Siste.ProsjektNr, 1200);
    EXPECT_EQ(module->Siste.SystemNr, 3);
}

// The next booking goes where the last line booked or typed went: an old line
// of another project marked read, alone or with every line shown, does not
// take it there.
TEST_P(VareVinduTest, MarkingOldLinesReadLeavesTheNextBookingWhereTheLastOneWent)
{
    // Project B's lines, not yet read, then a line typed on project A.
    addLine({2000, 7, 70, "CD", 3, 1, false, 4});
    addLine({2000, 8, 80, "CD", 3, 2, false, 5});
    addLine({2000, 9, 90, "AB", 3, 3, false, 6});
    addLine({1200, 3, 17, "AB", 12.5, 1, false, 2});
    // Books one piece of an item through the form, as a user would. The timer is set before
    // HentVareClick() because that call does not return until the form closes. The callers count
    // the lines afterwards to see that a booking was really made.
    auto book = [&](const QString& varenr) {
        QTimer::singleShot(0, [&] {
            TVareUttakForm& f = *VareUttakForms().form;
            ASSERT_TRUE(module->FinnVareNr(varenr));
            f.Antall->setText(QStringLiteral("1"));
            f.VelgKnapp->click();
        });
        window->HentVareClick();
    };
    // The numbers of the newest line: project, order, equipment, department.
    auto newest = [&] {
        QStringList n;
        for (const char* f : {"PROSJEKTNR", "SYSTEMNR", "UTSTYRNR", "TIMETYPE2"})
            n << column(f).constLast();
        return n;
    };
    const QStringList a{"1200", "3", "17", "2"};
    book(QStringLiteral("AB"));
    ASSERT_EQ(column("VARENR").size(), 5);
    ASSERT_EQ(newest(), a) << "booked on project A";

    // One old line marked read.
    window->FilterClick(FilterKnapp::FilterAv);
    ASSERT_TRUE(standOn("CD", 2000));
    window->UtforKnapp->click();
    ASSERT_EQ(column("AVLEST"), (QStringList{"1", "0", "0", "0", "0"}));
    book(QStringLiteral("CD"));
    ASSERT_EQ(column("VARENR").size(), 6);
    EXPECT_EQ(newest(), a) << "after marking one line of project B read";

    // Every line of project B that is not read yet, marked at once.
    ASSERT_TRUE(standOn("AB", 2000));
    window->FilterClick(FilterKnapp::IkkeAvlest);
    ASSERT_EQ(shown("ANTALL").size(), 2);
    rightPress(window->UtforKnapp);
    ASSERT_EQ(column("AVLEST"), (QStringList{"1", "1", "1", "0", "0", "0"}));
    window->FilterClick(FilterKnapp::FilterAv);
    book(QStringLiteral("AB"));
    ASSERT_EQ(column("VARENR").size(), 7);
    EXPECT_EQ(newest(), a) << "after marking every line of project B read";

    // The cost prices of old lines move it no more than marking does.
    lines().first();
    window->SpeedButton6->click();
    book(QStringLiteral("CD"));
    ASSERT_EQ(column("VARENR").size(), 8);
    EXPECT_EQ(newest(), a) << "after the cost prices of every line";

    // A line the user is typing when it is marked is a typed line: the next booking follows it.
    window->FilterClick(FilterKnapp::FilterAv);
    ASSERT_TRUE(standOn("AB", 2000));
    ASSERT_TRUE(EditRecord(lines()));
    // The project is changed but not saved when the button is clicked. The click must save the
    // typing together with the mark, and the next booking then takes 3000 along with the line's
    // own 9, 90 and 6.
    lines().fieldByName(QStringLiteral("PROSJEKTNR"))->setAsFloat(3000);
    window->UtforKnapp->click();
    EXPECT_EQ(lines().state(), Table::State::Browse);
    book(QStringLiteral("AB"));
    ASSERT_EQ(column("VARENR").size(), 9);
    EXPECT_EQ(newest(), (QStringList{"3000", "9", "90", "6"}));
}

// Marking every line (and the cost prices) is one action: a line the
// database refuses part way leaves every line as it was, the line being typed
// still typed and unsaved, after one message that says so.
TEST_P(VareVinduTest, MarkingEveryLineIsAllOrNothing)
{
    for (int i = 0; i < 5; ++i)
        addLine({1200, 0, 0, "AB", 1, double(i + 1)});
    // The database refuses the fourth line's mark.
    lines().setFiltered(false);
    // Three steps on from the first line is the fourth. Its key goes into the trigger, so three
    // lines can be updated before the refusal comes, and an action that is not undone as a whole
    // would leave those three changed.
    ASSERT_TRUE(lines().first() && lines().moveBy(3) == 3);
    const QString key = QString::number(lines().bookmark().key);
    const QString table = lines().sqlNameOf(QStringLiteral("VAREUTAK"));
    const bool server = onServer();
    QString err;
    // The server's trigger has to call a function, so it takes two statements; the other engine
    // takes the body inside the trigger and needs one. Both raise an error only when the row with
    // this key is updated.
    const QStringList refuse =
        server ? QStringList{QStringLiteral("CREATE FUNCTION ") + lines().sqlNameOf(QStringLiteral("nekt"))
                                 + QStringLiteral("() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'nektet';"
                                                  " END$$"),
                             QStringLiteral("CREATE TRIGGER nekt BEFORE UPDATE ON ") + table
                                 + QStringLiteral(" FOR EACH ROW WHEN (NEW.\"_rowkey\" = ") + key
                                 + QStringLiteral(") EXECUTE FUNCTION ") + lines().sqlNameOf(QStringLiteral("nekt")) + QStringLiteral("()")}
               : QStringList{QStringLiteral("CREATE TRIGGER nekt BEFORE UPDATE ON ") + table
                             + QStringLiteral(" WHEN NEW.\"_rowkey\" = ") + key
                             + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'nektet'); END")};
    for (const QString& sql : refuse)
        ASSERT_TRUE(lines().connection()->exec(sql, {}, &err)) << err.toStdString();

    window->FilterClick(FilterKnapp::IkkeAvlest);
    ASSERT_TRUE(lines().first());
    ASSERT_TRUE(EditRecord(lines()));
    // Typed on the first line and left unsaved. It must neither be saved by the failed action nor
    // be lost from the edit.
    lines().fieldByName(QStringLiteral("ANTALL"))->setAsFloat(9);
    // The answer is arranged before the press because the message blocks until it is closed. A
    // second message would not be answered here and would turn up in TakeUnexpectedModals().
    const auto seen = AnswerModal(QStringLiteral("O&k"));
    rightPress(window->UtforKnapp);
    EXPECT_TRUE(seen->answered);
    EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << "one message";
    EXPECT_TRUE(LastTableError().contains(QStringLiteral("Ingen linje er merket som avlest"))) << LastTableError().toStdString();
    EXPECT_FALSE(lines().controlsDisabled());
    EXPECT_EQ(lines().state(), Table::State::Edit) << "the typed line is still being typed";
    EXPECT_EQ(lines().fieldByName(QStringLiteral("ANTALL"))->asFloat(), 9);
    // The edit is dropped before the columns are read, so what they show is what the database
    // holds.
    ASSERT_TRUE(lines().cancel());
    EXPECT_EQ(column("AVLEST"), (QStringList{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(column("ANTALL"), (QStringList{"1", "2", "3", "4", "5"})) << "the typed line was not saved either";
    // The cost prices are one action too.
    window->FilterClick(FilterKnapp::FilterAv);
    // Starts from the first line so that lines come before the refused fourth. Their price would
    // become 12.50 for AB, so a 1 in all five places shows that none of the changes was kept.
    ASSERT_TRUE(lines().first());
    const auto priced = AnswerModal(QStringLiteral("O&k"));
    window->SpeedButton6->click();
    EXPECT_TRUE(priced->answered);
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
    EXPECT_TRUE(LastTableError().contains(QStringLiteral("Ingen linje har fått ny kostpris"))) << LastTableError().toStdString();
    EXPECT_EQ(column("SUM"), (QStringList{"1", "1", "1", "1", "1"}));

    // Without the refusal, the same action marks them all, the typed line saved as typed.
    ASSERT_TRUE(lines().connection()->exec(QStringLiteral("DROP TRIGGER nekt") + (server ? QStringLiteral(" ON ") + table : QString()),
                                           {}, &err))
        << err.toStdString();
    window->FilterClick(FilterKnapp::IkkeAvlest);
    ASSERT_TRUE(lines().first());
    ASSERT_TRUE(EditRecord(lines()));
    lines().fieldByName(QStringLiteral("ANTALL"))->setAsFloat(9);
    rightPress(window->UtforKnapp);
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(column("AVLEST"), (QStringList{"1", "1", "1", "1", "1"}));
    EXPECT_EQ(column("ANTALL"), (QStringList{"9", "2", "3", "4", "5"}));
}

// With the lines read-only, both commands that work through several lines are refused. Five lines
// could give five messages, so the test asks for exactly one, and for the list to be released for
// display afterwards.
TEST_P(VareVinduTest, ARefusedLineEndsTheWorkWithOneMessage)
{
    for (int i = 0; i < 5; ++i)
        addLine({1, 0, 0, "AB", 0, 1});
    window->SkrivebeskyttetItem->trigger();
    ASSERT_TRUE(lines().readOnly);
    for (QToolButton* b : {window->UtforKnapp, window->SpeedButton6}) {
        lines().first();
        const auto seen = AnswerModal(QStringLiteral("O&k"));
        // The right press is the form of this button that takes all the lines in view; a plain
        // click would try just one and prove nothing about repeated messages.
        if (b == window->UtforKnapp)
            rightPress(b);
        else
            b->click();
        EXPECT_TRUE(seen->answered);
        EXPECT_EQ(TakeUnexpectedModals(), QStringList()) << "one message, not one per line";
        EXPECT_FALSE(lines().controlsDisabled());
    }
    // The same menu item switches read-only off again.
    window->SkrivebeskyttetItem->trigger();
    EXPECT_EQ(column("AVLEST"), (QStringList{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(column("SUM"), (QStringList{"0", "0", "0", "0", "0"}));
}

TEST_P(VareVinduTest, CostPricesFromTheCurrentLineToTheEnd)
{
    addLine({1, 0, 0, "AB", 0, 1});
    addLine({1, 0, 0, "XX", 0, 1});
    addLine({1, 0, 0, "CD", 0, 2});
    addLine({1, 0, 0, "AB", 0, 3});
    window->FilterClick(FilterKnapp::UtenPris); // priced lines leave this view
    ASSERT_EQ(shown("ANTALL").size(), 4);
    lines().first();
    // Starts on the second line, so the first keeps price 0 although AB is in the register.
    lines().next();
    window->SpeedButton6->click();
    // XX is not in the register and stays at 0, without stopping the work. CD gets 3 and the last
    // AB 12.50, and the totals follow: 2 x 3 = 6 and 3 x 12.50 = 37.50. Each priced line drops out
    // of the view on the way, and the one after it must not be skipped.
    EXPECT_EQ(column("SUM"), (QStringList{"0", "0", "3", "12.5"}));
    EXPECT_EQ(column("TOTAL"), (QStringList{"0", "0", "6", "37.5"}));
    EXPECT_FALSE(lines().controlsDisabled());

    // Shift+F9: the current line only.
    window->FilterClick(FilterKnapp::FilterAv);
    lines().first();
    key(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(column("SUM"), (QStringList{"12.5", "0", "3", "12.5"}));
}

// Types an item number and leaves the column with Tab, which fills the line from the register.
// Covers a number that is too short, one that is found, and a line that already has a price.
TEST_P(VareVinduTest, TypedItemNumberIsLookedUpWhenTheColumnIsLeft)
{
    DbGrid* grid = window->VareGrid;
    grid->setFocus();
    key(Qt::Key_F4); // a new line, in the item-number column
    ASSERT_EQ(lines().state(), Table::State::Insert);
    EXPECT_EQ(currentField(), "VARENR");
    lines().fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("A"));
    key(Qt::Key_Tab);
    EXPECT_TRUE(lines().fieldByName(QStringLiteral("TEKST1"))->isNull()) << "one character is no number";

    // Back to the first column, which holds the item number, since the lookup comes from leaving
    // that column. The same unsaved line is used again.
    window->VareGrid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), 0));
    lines().fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("AB"));
    key(Qt::Key_Tab);
    // Lets work queued by the key press finish before the fields and the current column are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(lines().fieldByName(QStringLiteral("TEKST1"))->asString(), "Rør 22 mm");
    EXPECT_EQ(lines().fieldByName(QStringLiteral("TEKST2"))->asString(), "hylle 4");
    EXPECT_EQ(lines().fieldByName(QStringLiteral("ENHET"))->asString(), "stk");
    EXPECT_EQ(lines().fieldByName(QStringLiteral("SUM"))->asFloat(), 12.5);
    EXPECT_EQ(lines().fieldByName(QStringLiteral("ANTALL"))->asFloat(), 1);
    EXPECT_EQ(currentField(), "ANTALL");
    EXPECT_FALSE(grid->isEditingCell()) << "no editor left on the price";
    ASSERT_TRUE(PostRecord(lines()));

    // A priced line is never filled from the register.
    ASSERT_TRUE(EditRecord(lines()));
    // The line already has price 12.50, so the new number CD must not bring the register's text
    // over what is there.
    lines().fieldByName(QStringLiteral("VARENR"))->setAsString(QStringLiteral("CD"));
    window->VareGrid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), 0));
    key(Qt::Key_Tab);
    EXPECT_EQ(lines().fieldByName(QStringLiteral("TEKST1"))->asString(), "Rør 22 mm");
    lines().cancel();
}

TEST_P(VareVinduTest, HentVareBooksALineAndTotals)
{
    window->SumPanelKnapp->click();
    // Set before F9 is pressed, because the key opens the form and does not return until it is
    // closed. The timer then finds the item, fills in the quantity and books it from inside the
    // open form.
    QTimer::singleShot(0, [&] {
        TVareUttakForm& f = *VareUttakForms().form;
        ASSERT_TRUE(f.isVisible());
        ASSERT_TRUE(module->FinnVareNr(QStringLiteral("CD")));
        f.Antall->setText(QStringLiteral("2"));
        f.VelgKnapp->click();
    });
    window->VareGrid->setFocus();
    key(Qt::Key_F9);
    EXPECT_EQ(column("VARENR"), QStringList{"CD"});
    EXPECT_EQ(column("TOTAL"), QStringList{"6"});
    // CD started with 5 in stock and 2 were booked. The total of 6 is 2 at the register price of
    // 3.00.
    EXPECT_EQ(stockOf(QStringLiteral("CD")), 3);
    EXPECT_EQ(window->SumPanel->text(),
              "      2.00 stk varer, totalt kr       6.00 til en snittpris på kr       3.00 pr stk");
    EXPECT_EQ(window->focusWidget(), window->VareGrid);
}

TEST_P(VareVinduTest, TitlesSortOnlyTheirOwnColumns)
{
    addLine({3, 0, 0, "CD", 1, 1});
    addLine({1, 0, 0, "AB", 1, 2});
    EXPECT_EQ(lines().indexName(), QString());
    // A title without a sort order of its own must leave the current order alone. The project
    // title does sort: project 1 with quantity 2 comes before project 3 with quantity 1.
    window->TitleClick(QStringLiteral("TEKST1"));
    EXPECT_EQ(lines().indexName(), QString());
    window->TitleClick(QStringLiteral("PROSJEKTNR"));
    EXPECT_EQ(lines().indexName(), "PROSJEKTNR");
    EXPECT_EQ(shown("ANTALL"), (QStringList{"2", "1"}));
}

TEST_P(VareVinduTest, SearchFindsTheItemNumberInTheList)
{
    addLine({1, 0, 0, "CD", 1, 1});
    addLine({1, 0, 0, "AB", 1, 2});
    // The search dialog is answered by filling in its field and then pressing the named button.
    // The text is in small letters while the line holds AB, so the search must not depend on case;
    // it also switches the list to item number order.
    AnswerModal(QStringLiteral("Finn første .."),
                [](QWidget* w) { w->findChild<QLineEdit*>(QStringLiteral("LetEdit"))->setText(QStringLiteral("ab")); });
    window->LetKnappClick();
    EXPECT_EQ(lines().indexName(), "VARENR");
    EXPECT_EQ(lines().fieldByName(QStringLiteral("VARENR"))->asString(), "AB");
}

// The three menu items work as switches: one click sets the mode, the next takes it back. In the
// read-only and exclusive modes the table must be open again after the click, and only the closing
// item leaves it shut.
TEST_P(VareVinduTest, TableModesReopenTheLines)
{
    window->SkrivebeskyttetItem->trigger();
    EXPECT_TRUE(lines().isOpen());
    EXPECT_TRUE(lines().readOnly);
    EXPECT_FALSE(window->LukkTabellItem->isChecked());
    window->SkrivebeskyttetItem->trigger();
    EXPECT_FALSE(lines().readOnly);

    window->EksklusivItem->trigger();
    EXPECT_TRUE(lines().exclusive);
    EXPECT_FALSE(window->SkrivebeskyttetItem->isChecked());
    window->EksklusivItem->trigger();
    EXPECT_FALSE(lines().exclusive);

    window->LukkTabellItem->trigger();
    EXPECT_FALSE(lines().isOpen());
    window->LukkTabellItem->trigger();
    EXPECT_TRUE(lines().isOpen());
}

TEST_P(VareVinduTest, ViewButtonsSwitchTheColumns)
{
    // Reads the headings the grid shows at the moment, so a column that is hidden is simply
    // missing from the list.
    auto titles = [&] {
        QStringList out;
        for (int c = 0; c < window->VareGrid->model()->columnCount(); ++c)
            out << window->VareGrid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    };
    EXPECT_TRUE(titles().contains("prosjektnr."));
    window->ProsjektVekkKnapp->click();
    EXPECT_FALSE(titles().contains("prosjektnr."));
    EXPECT_TRUE(titles().contains("utstyrnr."));
    // The two view buttons shut each other out: pressing this one releases the other and brings
    // the project column back.
    window->UtstyrVekkKnapp->click();
    EXPECT_FALSE(window->ProsjektVekkKnapp->isChecked());
    EXPECT_TRUE(titles().contains("prosjektnr."));
    EXPECT_FALSE(titles().contains("utstyrnr."));
    // A down button can be released.
    window->UtstyrVekkKnapp->click();
    EXPECT_FALSE(window->UtstyrVekkKnapp->isChecked());

    // Reopening the lines, in any mode, keeps the view the last switch left.
    window->ProsjektVekkKnapp->click();
    // The view without the project column is the yardstick. It is compared after each reopening,
    // because a reopened table could bring back the standard columns while the button stayed down.
    const QStringList equipment = titles();
    ASSERT_FALSE(equipment.contains("prosjektnr."));
    ReopenTable(lines());
    EXPECT_EQ(titles(), equipment) << "Frisk opp";
    window->SkrivebeskyttetItem->trigger();
    EXPECT_EQ(titles(), equipment) << "read-only";
    window->EksklusivItem->trigger();
    EXPECT_EQ(titles(), equipment) << "exclusive";
    EXPECT_TRUE(window->ProsjektVekkKnapp->isChecked());
}

TEST_P(VareVinduTest, EnterGoesToTheQuantity)
{
    addLine({1, 0, 0, "AB", 1, 1});
    window->VareGrid->setFocus();
    // Starts in the first column, so landing on the quantity shows that Enter jumps there and does
    // not just go one column to the right.
    window->VareGrid->setCurrentIndex(window->VareGrid->model()->index(0, 0));
    key(Qt::Key_Return);
    EXPECT_EQ(currentField(), "ANTALL");
}

TEST_P(VareVinduTest, PrintsTheViewUnderItsTitle)
{
    addLine({1200, 0, 0, "AB", 12.5, 2});
    ASSERT_TRUE(standOn("AB", 1200));
    window->FilterClick(FilterKnapp::Prosjekt);
    // Joins the recorded texts with line breaks so that a heading can be looked for as a piece of
    // the whole print.
    auto printed = [&] {
        QStringList out;
        for (const auto* item : printer.recorder.texts())
            out << item->text;
        return out.join(QLatin1Char('\n'));
    };
    window->VareGrid->setFocus();
    key(Qt::Key_F8); // with cost prices
    EXPECT_TRUE(printer.events.contains("begin Vareuttak på prosjekt 1200")) << printer.events.join(",").toStdString();
    EXPECT_TRUE(printer.events.contains("end"));
    EXPECT_TRUE(printed().contains("  varenr                  sum    antall enh.         total  tekst")) << printed().toStdString();
    EXPECT_FALSE(lines().controlsDisabled());

    // Emptied between the prints; otherwise the headings with prices from the first print would
    // still be found and the check for no "total" below would fail.
    printer.events.clear();
    printer.recorder.clear();
    // The action is picked by its place in the menu, so moving the entries means changing this
    // index.
    window->UtskriftMeny->actions().at(1)->trigger(); // "Utskrift av &vareliste"
    EXPECT_TRUE(printed().contains("  varenr           antall enh.  tekst")) << printed().toStdString();
    EXPECT_FALSE(printed().contains("total"));
}

TEST_P(VareVinduTest, ItemRegisterArgumentShowsOnlyTheRegister)
{
    window.reset();
    // Must be in place before the window is made and shown, since the start-up argument decides
    // that the register comes up by itself.
    Env().arguments << QStringLiteral("-vareregister");
    TVareVindu main;
    bool browsing = false;
    // The register comes up by itself once the main window shows; closing it ends the main window.
    QTimer::singleShot(50, [&] {
        TVareUttakForm* f = VareUttakForms().form.get();
        ASSERT_NE(f, nullptr);
        // The register is open for browsing when its panel for fetching items is hidden. The value
        // is kept in a flag and checked after the loop, since the form is gone by then.
        browsing = f->isVisible() && !f->HentPanel->isVisible();
        f->reject();
    });
    main.show();
    // Waits in steps of 10 ms, up to 3 seconds, and stops as soon as the window has closed. Events
    // run during each step, which is what lets the register open and the timer fire.
    for (int waited = 0; waited < 3000 && main.isVisible(); waited += 10)
        QTest::qWait(10);
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(browsing);
    EXPECT_EQ(VareUttakForms().form, nullptr) << "released";
}

// Runs each test above once for every backend that EngineBackends() returns, so the expected
// values must hold for all of them.
INSTANTIATE_TEST_SUITE_P(Backends, VareVinduTest, ::testing::ValuesIn(EngineBackends()));
