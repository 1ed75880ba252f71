/*
 * Drives the Qt program from inside its own process the way a user would, with clicks and
 * keystrokes, and writes what it sees to a text file. A startup function creates the driver when
 * UTTAK_DRIVER is set, and the chosen scenario queues its steps before the first one runs. A step
 * is a ready condition, an action and a time limit; a poll timer takes them in order, one at a
 * time. When the queue is empty or something fails, the same poll closes windows until the program
 * ends. Steps pass state on through members such as count_, so such values belong inside the
 * actions, not in the code that queues them.
 */
#include "UserDriver.h"

#include "DriverUi.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QWindow>
#include <QSaveFile>
#include <QToolButton>
#include <cstdlib>

// Scenarios, chosen by UTTAK_DRIVER:
//   main                         the withdrawal list from a fresh start: items, bookings, filters, marks, prices
//   item:NR:TEXT:COST:STOCK      one new item in the register
//   book:NR:COUNT                COUNT withdrawals of one piece of item NR through "&Hent vare"
//   tabline:NR:COST              item NR, then a line typed for it: NR, Tab, quantity 7
//   stall:NR:GOFILE              item NR chosen, "stall.ready" written, then once GOFILE is
//                                there (the server stopped) "V&elg" and the wait for the error
//   deafstart                    the login to a server that does not answer, and the wait for the error
//   guide                        the tour of the user guide, a picture of each step (GuideTour.cpp)
//   modal                        "Oppsett" from the main window, minimised, and the main window activated
// UTTAK_DRIVER_OUT names the output file, UTTAK_DRIVER_SHOT a PNG of the main
// window, UTTAK_DRIVER_SHOTS the folder of the guide's pictures,
// UTTAK_DRIVER_LOGIN "user|alias|protocol|server", or only "user", to type into the login window.

using namespace userdriver;

namespace {

constexpr int kPollMs = 20;
// The watchdog's message in the constructor says 60 s in words, so the two have to change
// together.
constexpr int kWatchdogMs = 60000;
// Counts from finish(), after the watchdog has been stopped.
constexpr int kFinishMs = 15000;
// Sets the gap to expect in a watched wait: about 50 ms between paints while the event loop runs
// freely, more when it is held up.
constexpr int kRepaintMs = 50;

// Looks only at the application-wide override cursor, which is null when none is set. A wait
// cursor set on a single widget does not count.
bool hourglass()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace

// Only stores the options and wires the timers. No timer runs until start() or watchWait() starts
// it.
UserDriver::UserDriver(QString scenario, QString outPath, QString shotPath, QString loginOptions)
    : scenario_(std::move(scenario)), outPath_(std::move(outPath)), shotPath_(std::move(shotPath)),
      loginOptions_(std::move(loginOptions))
{
    poll_.setInterval(kPollMs);
    // One timer serves both phases, which is why finish() leaves it running: from then on each
    // timeout closes windows instead of taking steps.
    connect(&poll_, &QTimer::timeout, this, [this] { finishing_ ? finishTick() : tick(); });
    repaint_.setInterval(kRepaintMs);
    connect(&repaint_, &QTimer::timeout, this, [this] {
        // update() only asks for a repaint. The paint event comes when the program next handles
        // events, so a blocked program shows up in eventFilter() as a long gap.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->update();
        // The last text is kept in signSeen_, so it can still be recorded when the sign itself is
        // gone. Only a window that is itself a QLabel is read.
        if (QWidget* box = topLevel(QStringLiteral("VenterPaaServer")))
            if (auto* label = qobject_cast<QLabel*>(box))
                signSeen_ = label->text();
        // Stays true once seen, until watchWait() clears it for the next wait.
        hourglassSeen_ = hourglassSeen_ || hourglass();
        // Seen as it shows, also when the program waits again behind it.
        if (QWidget* modal = QApplication::activeModalWidget();
            errorShownAt_ < 0 && modal && modal->objectName() == QLatin1String("ErrorForm"))
            errorShownAt_ = waitClock_.elapsed();
    });
    watchdog_.setSingleShot(true);
    // Names the step being waited for and not acting_, which may still hold an action that opened
    // a modal window long ago.
    connect(&watchdog_, &QTimer::timeout, this,
            [this] { failAt(waitingFor(), QStringLiteral("watchdog: scenario not done after 60 s")); });
}

// The steps must be queued before the poll starts, since a tick that finds none left records the
// run as done. stepClock_ starts here because the first step has no earlier action to count its
// limit from.
void UserDriver::start()
{
    record(QStringLiteral("scenario"), scenario_);
    build();
    stepClock_.start();
    poll_.start();
    watchdog_.start(kWatchdogMs);
}

// Line breaks become the two characters \n, so that one record stays one line in the output.
void UserDriver::record(const QString& key, const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    lines_ << key + QLatin1Char('=') + v;
    // Written out at once, so the file holds everything up to the last record even if the program
    // hangs or dies in the next action.
    flush();
}

// For use inside actions. next_ has already moved on when an action runs, so waitingFor() would
// blame the step after it; it serves only when no action is running.
void UserDriver::fail(const QString& why)
{
    failAt(acting_.isEmpty() ? waitingFor() : acting_, why);
}

// Gives "end" once the last step has been taken, so that a late failure still has a name.
QString UserDriver::waitingFor() const
{
    return next_ < steps_.size() ? steps_[next_].name : QStringLiteral("end");
}

// Only the first failure gets through: finish() sets finishing_, and whatever goes wrong while the
// windows are being closed is a consequence, not a finding.
void UserDriver::failAt(const QString& step, const QString& why)
{
    if (finishing_)
        return;
    lines_ << QStringLiteral("FAIL ") + step + QStringLiteral(": ") + why;
    flush();
    finish();
}

// Writes the whole file anew each time. QSaveFile replaces the old file only at commit(), so a
// script that watches the file sees a complete set of lines, never half of one. Without a path
// nothing is written.
void UserDriver::flush()
{
    if (outPath_.isEmpty())
        return;
    QSaveFile f(outPath_);
    if (f.open(QIODevice::WriteOnly)) {
        f.write((lines_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        f.commit();
    }
}

// Either function may be null: without ready the step is taken at the next free tick, without act
// it only waits. timeoutMs counts from the start of the previous step's action.
void UserDriver::add(const QString& name, std::function<bool()> ready, std::function<void()> act, int timeoutMs)
{
    steps_.push_back({name, std::move(ready), std::move(act), timeoutMs});
}

// A modal window a step opened on purpose, named by its object name or class.
bool UserDriver::expected(QWidget* modal) const
{
    // Names are only ever added to expecting_, so a window expected once stays expected for the
    // rest of the scenario.
    return expecting_.contains(modal->objectName()) || expecting_.contains(QLatin1String(modal->metaObject()->className()));
}

// Error windows and questions the scenario does not expect end it: what they
// said is the finding.
bool UserDriver::unexpectedWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    // The login and register windows pass without being listed, because the scenarios do their
    // work inside them.
    if (!modal || modal == loginWindow() || modal == registerWindow() || expected(modal))
        return false;
    failAt(waitingFor(), QStringLiteral("unexpected window ") + windowText(modal));
    return true;
}

// Installed on the application, so it sees the paint events of every widget. restart() returns the
// time since the last paint and begins anew: paints at 0, 50 and 400 ms give gaps of 50 and 350,
// and 350 is kept. The event itself is passed on untouched.
bool UserDriver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && repaint_.isActive())
        longestPaintGap_ = std::max(longestPaintGap_, paintClock_.restart());
    return QObject::eventFilter(watched, event);
}

// Takes at most one step per call. Time under the hourglass counts towards the step's limit, but
// the limit is looked at only once the hourglass is gone. Unexpected windows are checked before
// the step's own condition, so a window that a condition waits for must already be in expecting_
// or it ends the run.
void UserDriver::tick()
{
    // A user waits while the hourglass shows (the windows paint meanwhile).
    if (pending_ || hourglass() || unexpectedWindow())
        return;
    // Reached only when no unexpected window is up, so an error window raised by the last action
    // still fails the run instead of being counted as done.
    if (next_ >= steps_.size()) {
        record(QStringLiteral("done"), QStringLiteral("1"));
        finish();
        return;
    }
    Step& s = steps_[next_];
    if (s.ready && !s.ready()) {
        if (stepClock_.elapsed() > s.timeoutMs)
            failAt(s.name, QStringLiteral("timed out waiting"));
        return;
    }
    // The action starts from an event of its own, so that a modal window it
    // opens runs its loop outside this tick and the steps go on inside it.
    pending_ = true;
    // Copied because the action runs after this function has returned, when the reference s is no
    // longer there.
    auto act = s.act;
    const QString name = s.name;
    // Moved on before the action runs. Ticks inside a modal window that the action opens must find
    // the next step, not start this one again.
    ++next_;
    QTimer::singleShot(0, this, [this, act, name] {
        // Cleared before act(), not after it: while an action sits in a modal window, ticks would
        // otherwise return at the top and the steps inside the window would never be taken.
        pending_ = false;
        // The next step's limit counts from here, so the time this action takes is part of it.
        stepClock_.start();
        if (!act || finishing_)
            return;
        // An action that opens a modal window returns only when it closes;
        // the steps inside it are named by their own actions meanwhile.
        const QString outer = acting_;
        acting_ = name;
        act();
        // Lets a fail() later in the outer action carry the right name. At the outermost level the
        // name goes back to empty, and fail() falls back to waitingFor().
        acting_ = outer;
    });
}

// Only marks the run as finished and starts the time limit. The closing is done by finishTick(),
// from the poll that is still running.
void UserDriver::finish()
{
    if (finishing_)
        return;
    finishing_ = true;
    watchdog_.stop();
    finishClock_.start();
    flush();
}

// Closes what is open, the top window first, until the main window closes and
// the program ends by itself.
void UserDriver::finishTick()
{
    if (finishClock_.elapsed() > kFinishMs) {
        lines_ << QStringLiteral("FAIL finish: the program did not end");
        flush();
        // Ends the process at once, without destructors or exit handlers, so the flush has to come
        // before it. The exit code 70 tells the caller that closing the windows did not work.
        std::_Exit(70);
    }
    // One modal window per tick, then back to the event loop, so that the code that opened it can
    // go on before the next window is dealt with.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (QDialog* login = loginWindow(); login && modal == login) {
            if (QPushButton* cancel = buttonWithText(login, QStringLiteral("&Avbryt")))
                cancel->click();
        } else if (auto* d = qobject_cast<QDialog*>(modal)) {
            d->reject();
        } else {
            modal->close();
        }
        return;
    }
    // Asked again at each tick while the main window is there. If closing brings up a question,
    // that is the modal window a later tick rejects.
    if (QWidget* w = mainWindow())
        w->close();
}

// The number of parts decides as well as the name: "item:A-1:Bend:3:5" splits into five and is
// taken, but a colon inside the text makes six and ends up as an unknown scenario. That case is
// queued as a step too, so it is reported like any other failure.
void UserDriver::build()
{
    const QStringList parts = scenario_.split(QLatin1Char(':'));
    if (parts.first() == QLatin1String("main"))
        mainScenario();
    else if (parts.first() == QLatin1String("item") && parts.size() == 5)
        itemScenario(parts);
    else if (parts.first() == QLatin1String("book") && parts.size() == 3)
        bookScenario(parts);
    else if (parts.first() == QLatin1String("tabline") && parts.size() == 3)
        tabLineScenario(parts);
    else if (parts.first() == QLatin1String("stall") && parts.size() == 3)
        stallScenario(parts);
    else if (scenario_ == QLatin1String("deafstart"))
        deafStartScenario();
    else if (scenario_ == QLatin1String("guide"))
        guideScenario();
    else if (scenario_ == QLatin1String("modal"))
        modalScenario();
    else
        add(QStringLiteral("scenario"), nullptr, [this] { fail(QStringLiteral("unknown scenario ") + scenario_); });
}

// Queues a single step that fills in and leaves the login window. Title and user name are recorded
// before anything is typed, so they show what the program itself put there.
void UserDriver::login()
{
    add(QStringLiteral("login window"),
        [] { return loginWindow() && QApplication::activeModalWidget() == loginWindow(); },
        [this] {
            QDialog* w = loginWindow();
            record(QStringLiteral("login.title"), w->windowTitle());
            if (auto* user = qobject_cast<QLineEdit*>(labelled(w, QStringLiteral("&Brukernavn:"))))
                record(QStringLiteral("login.user"), user->text());
            // A user on a fresh machine: name, then the options under "Alternativer >>".
            const QStringList options = loginOptions_.split(QLatin1Char('|'));
            // A single part, such as "ann", types just the name. Only exactly four parts, such as
            // "ann|db|tcp|host", fill in the options too; with two or three, the rest is left out.
            if (!loginOptions_.isEmpty())
                retype(labelled(w, QStringLiteral("&Brukernavn:")), options[0]);
            if (options.size() == 4) {
                const QString labels[] = {QStringLiteral("&Brukernavn:"), QStringLiteral("Database (alias): "),
                                          QStringLiteral("Protokoll:"), QStringLiteral("Database-server:")};
                click(buttonWithText(w, QStringLiteral("Alternativer >>")));
                // Starts at 1 because the name, part 0, is already typed. Part 1 goes into the
                // alias field, part 2 into the protocol and part 3 into the server.
                for (int i = 1; i < 4; ++i) {
                    QWidget* field = labelled(w, labels[i]);
                    // The fields are checked for being visible because they belong to the part
                    // that the click above unfolds. The return leaves the whole action, so nobody
                    // is logged in with half the options.
                    if (!field || !field->isVisible())
                        return fail(QStringLiteral("no field ") + labels[i]);
                    retype(field, options[i]);
                }
            }
            // Has to come before the click, which may not return until the connection has
            // succeeded or failed; the clocks would otherwise start too late.
            if (watchLogin_)
                watchWait(); // the connect that follows
            click(buttonWithText(w, QStringLiteral("&Logg på")));
        });
}

// Two steps, because activating a window is only a request to the window system. The second step
// waits until it is granted, so that the keystrokes that follow reach the main window.
void UserDriver::waitMainIdle(const QString& name)
{
    add(name, [] { return idle(mainWindow()) && mainGrid(); }, [] {
        if (!mainWindow()->isActiveWindow())
            mainWindow()->activateWindow();
    });
    add(name + QStringLiteral(" active"), [] { return mainWindow() && mainWindow()->isActiveWindow(); }, nullptr);
}

// The click and the wait for the window are separate steps, since the click may not return before
// the register closes again. The title and number of rows are recorded under the given name, as in
// "reg.rows".
void UserDriver::openRegister(const QString& name)
{
    waitMainIdle(name);
    add(name + QStringLiteral(" open"), nullptr, [] { click(child<QToolButton>(mainWindow(), "HentVareKnapp")); });
    add(name + QStringLiteral(" shown"), [] { return idle(registerWindow()) && registerWindow()->isActiveWindow(); },
        [this, name] {
            record(name + QStringLiteral(".title"), registerWindow()->windowTitle());
            record(name + QStringLiteral(".rows"), QString::number(rowCount(registerGrid())));
        });
}

// A new item typed into the register grid: Insert, the cells from the item
// number on, F3 to save.
void UserDriver::createItem(const QString& nr, const QString& text, const QString& cost, const QString& stock)
{
    add(QStringLiteral("new item ") + nr, [] { return idle(registerWindow()); }, [this, nr, text, cost, stock] {
        QAbstractItemView* grid = registerGrid();
        // Kept in a member because the "item saved" step compares with it later: with two items
        // before, it waits for exactly three.
        count_ = rowCount(grid);
        // An empty grid has no cell to click, so the click goes to its bare surface, to give it
        // the focus before Insert is pressed.
        if (count_ == 0)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            clickCell(grid, 0, 0);
        key(Qt::Key_Insert);
        // Checked before typing, as the text would otherwise go over the cells of an item that is
        // already there.
        if (rowCount(grid) != count_ + 1)
            return fail(QStringLiteral("Insert started no new line"));
        // From the first column, Tab leads through the cells, so the order of this list must match
        // the order of the grid's columns: number, text, cost, stock and unit.
        key(Qt::Key_Home);
        const QString cells[] = {nr, text, cost, stock, QStringLiteral("stk")};
        for (const QString& c : cells) {
            type(c);
            key(Qt::Key_Tab);
        }
        key(Qt::Key_F3);
    });
    // Looks the item up by its number, so it does not matter on which row the grid puts the saved
    // line.
    add(QStringLiteral("item saved ") + nr,
        [this, nr] { return rowCount(registerGrid()) == count_ + 1 && rowWith(registerGrid(), QStringLiteral("varenr."), nr) >= 0; },
        nullptr);
}

// Picking and booking are separate so that stallScenario() can stop between the two.
void UserDriver::chooseItem(const QString& nr, const QString& quantity, int expectLines)
{
    pickItem(nr, quantity);
    velg(nr, expectLines);
}

// The item's line in the register grid current and the quantity typed.
void UserDriver::pickItem(const QString& nr, const QString& quantity)
{
    add(QStringLiteral("choose ") + nr, [] { return idle(registerWindow()); }, [this, nr, quantity] {
        QAbstractItemView* grid = registerGrid();
        if (!clickCell(grid, rowWith(grid, QStringLiteral("varenr."), nr), columnOf(grid, QStringLiteral("varenr."))))
            return fail(QStringLiteral("no item ") + nr + QStringLiteral(" in the register grid"));
        retype(child<QLineEdit>(registerWindow(), "Antall"), quantity);
    });
}

// "V&elg", then the main window again with the new line.
void UserDriver::velg(const QString& nr, int expectLines)
{
    add(QStringLiteral("velg ") + nr, [] { return idle(registerWindow()); },
        [] { click(child<QPushButton>(registerWindow(), "VelgKnapp")); });
    // Asks for at least expectLines, not exactly that many, so further lines in the list do not
    // hold it up. The register must also be gone, since until then the main window cannot be
    // worked in.
    add(QStringLiteral("booked ") + nr,
        [expectLines] { return !registerWindow() && idle(mainWindow()) && rowCount(mainGrid()) >= expectLines; },
        nullptr);
}

// expectLines is both the number of lines to wait for and the label of the records: book("B-2",
// "4", 2) gives "reg2.rows", "booked.2.rows" and "booked.2.sum". It has to be different for each
// booking in a scenario, or the keys repeat.
void UserDriver::book(const QString& nr, const QString& quantity, int expectLines)
{
    openRegister(QStringLiteral("reg") + QString::number(expectLines));
    chooseItem(nr, quantity, expectLines);
    add(QStringLiteral("sums after ") + nr, nullptr, [this, expectLines] {
        record(QStringLiteral("booked.") + QString::number(expectLines) + QStringLiteral(".rows"),
               QString::number(rowCount(mainGrid())));
        record(QStringLiteral("booked.") + QString::number(expectLines) + QStringLiteral(".sum"),
               child<QLabel>(mainWindow(), "SumPanel")->text());
    });
}

// Cells of one line typed over in the main grid, then F3.
void UserDriver::editLine(int row, const QString& column, const QString& text)
{
    // The row counts from 0 in the list as it is shown at that moment, so a filter left on would
    // shift it.
    waitMainIdle(QStringLiteral("edit line"));
    add(QStringLiteral("edit ") + column, nullptr, [this, row, column, text] {
        QAbstractItemView* grid = mainGrid();
        if (!clickCell(grid, row, columnOf(grid, column)))
            return fail(QStringLiteral("no cell ") + column);
        type(text);
        // Tab leaves the cell, so the typed text is handed over before F3. The cell is then read
        // back from the grid, and the record shows what the program made of the text.
        key(Qt::Key_Tab);
        key(Qt::Key_F3);
        record(QStringLiteral("edited.") + QString::number(row) + QLatin1Char('.') + column,
               cell(grid, row, columnOf(grid, column)));
    });
}

// A line typed straight into the main grid: F4, the item number, Enter (or
// Tab) to the quantity, F3.
void UserDriver::typeLine(const QString& nr, const QString& quantity, int expectLines, Qt::Key toQuantity)
{
    waitMainIdle(QStringLiteral("type line"));
    add(QStringLiteral("type line ") + nr, nullptr, [this, nr, quantity, expectLines, toQuantity] {
        QAbstractItemView* grid = mainGrid();
        if (rowCount(grid) == 0)
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            clickCell(grid, 0, 0);
        key(Qt::Key_F4);
        // expectLines counts the new line too: after four bookings the main scenario passes 5.
        if (rowCount(grid) != expectLines)
            return fail(QStringLiteral("F4 started no new line"));
        // Taken from the current cell, because it is F4 that decides where the new line goes. It
        // is kept since the current cell moves on while typing.
        const int row = grid->currentIndex().row();
        // The column headings before and after the item number show where the typing went, and so
        // whether Enter and Tab both lead to the quantity.
        record(QStringLiteral("typed.column"), grid->model()->headerData(grid->currentIndex().column(), Qt::Horizontal).toString());
        type(nr);
        key(toQuantity);
        record(QStringLiteral("typed.quantity.column"),
               grid->model()->headerData(grid->currentIndex().column(), Qt::Horizontal).toString());
        // Read before the quantity is typed, so these two show what the item number alone brought
        // into the line.
        record(QStringLiteral("typed.filled.tekst"), cell(grid, row, columnOf(grid, QStringLiteral("tekst"))));
        record(QStringLiteral("typed.filled.antall"), cell(grid, row, columnOf(grid, QStringLiteral("antall"))));
        type(quantity);
        key(Qt::Key_Tab);
        key(Qt::Key_F3);
        recordGrid(grid, QStringLiteral("typed.lines"));
    });
}

// The item numbers are joined in the order shown and with repeats, so the effect of a filter can
// be read from one record, such as "A-1,A-1".
void UserDriver::recordView(const QString& prefix)
{
    QWidget* w = mainWindow();
    record(prefix + QStringLiteral(".title"), w->windowTitle());
    record(prefix + QStringLiteral(".rows"), QString::number(rowCount(mainGrid())));
    record(prefix + QStringLiteral(".varenr"), columnTexts(mainGrid(), QStringLiteral("varenr.")).join(QLatin1Char(',')));
    record(prefix + QStringLiteral(".sum"), child<QLabel>(w, "SumPanel")->text());
}

// Writes one line of headings and one per row: two rows under "items" give "items.columns",
// "items.0" and "items.1". The columns are counted in the model, so those hidden in the view are
// included.
void UserDriver::recordGrid(QAbstractItemView* view, const QString& prefix)
{
    QStringList titles;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        titles << view->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    record(prefix + QStringLiteral(".columns"), titles.join(QLatin1Char('|')));
    for (int r = 0; r < rowCount(view); ++r) {
        QStringList cells;
        for (int c = 0; c < titles.size(); ++c)
            cells << cell(view, r, c);
        record(prefix + QLatin1Char('.') + QString::number(r), cells.join(QLatin1Char('|')));
    }
}

// A filter button pressed with a given line of the whole list current.
void UserDriver::filter(const QString& button, int row, const QString& key)
{
    waitMainIdle(QStringLiteral("filter ") + key);
    add(QStringLiteral("filter ") + key + QStringLiteral(" press"), nullptr, [this, button, row, key] {
        QWidget* w = mainWindow();
        // Pressed first so that row counts in the whole list and not in what the previous filter
        // left.
        click(child<QToolButton>(w, "SpeedButton1"));
        if (!clickCell(mainGrid(), row, 0))
            return fail(QStringLiteral("no line ") + QString::number(row));
        // The temporary byte array lives until the end of this statement, long enough for the
        // lookup. The pointer must not be kept beyond it.
        QToolButton* b = child<QToolButton>(w, button.toLatin1().constData());
        if (!b || !b->isVisible())
            return fail(QStringLiteral("no button ") + button);
        click(b);
        record(QStringLiteral("filter.") + key + QStringLiteral(".checked"), b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        recordView(QStringLiteral("filter.") + key);
    });
}

// Each part builds on the lines left by the one before, and the line numbers and counts are
// written out: the bookings expect 1, 2, 3 and 4 lines, the typed line makes 5. A booking added or
// moved here changes the rows that the later steps click on.
void UserDriver::mainScenario()
{
    login();
    waitMainIdle(QStringLiteral("main window"));
    add(QStringLiteral("panels"), nullptr, [this] {
        QWidget* w = mainWindow();
        record(QStringLiteral("main.title"), w->windowTitle());
        record(QStringLiteral("main.rows"), QString::number(rowCount(mainGrid())));
        record(QStringLiteral("filterrow.visible.before"), child<QWidget>(w, "Sorterpanel")->isVisible() ? "1" : "0");
        record(QStringLiteral("sumpanel.visible.before"), child<QWidget>(w, "SumPanel")->isVisible() ? "1" : "0");
        click(child<QToolButton>(w, "KnapperadKnapp"));
        click(child<QToolButton>(w, "SumPanelKnapp"));
        record(QStringLiteral("filterrow.visible"), child<QWidget>(w, "Sorterpanel")->isVisible() ? "1" : "0");
        record(QStringLiteral("sumpanel.visible"), child<QWidget>(w, "SumPanel")->isVisible() ? "1" : "0");
        record(QStringLiteral("sum.empty"), child<QLabel>(w, "SumPanel")->text());
    });

    openRegister(QStringLiteral("reg"));
    createItem(QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), QStringLiteral("12,5"), QStringLiteral("10"));
    createItem(QStringLiteral("B-2"), QStringLiteral("Bend 90"), QStringLiteral("3"), QStringLiteral("5"));
    createItem(QStringLiteral("C-3"), QStringLiteral("Kran"), QStringLiteral("100"), QStringLiteral("2"));
    add(QStringLiteral("items"), nullptr, [this] { recordGrid(registerGrid(), QStringLiteral("items")); });
    // Not book(), because the register is still open after the items were made, and book() would
    // begin by opening it.
    chooseItem(QStringLiteral("A-1"), QStringLiteral("2"), 1);
    add(QStringLiteral("first booking"), nullptr, [this] {
        record(QStringLiteral("booked.1.sum"), child<QLabel>(mainWindow(), "SumPanel")->text());
        recordGrid(mainGrid(), QStringLiteral("line1"));
    });
    // The project typed into the first line carries to the next bookings.
    editLine(0, QStringLiteral("prosjektnr."), QStringLiteral("1200"));
    book(QStringLiteral("B-2"), QStringLiteral("4"), 2);
    editLine(1, QStringLiteral("tillegg"), QStringLiteral("Ja"));
    book(QStringLiteral("C-3"), QStringLiteral("1"), 3);
    // Project 1300 and department 2 set this row apart from the first, which has project 1200, so
    // that the filters on row 2 and "mark all" below have something to tell apart.
    editLine(2, QStringLiteral("prosjektnr."), QStringLiteral("1300"));
    editLine(2, QStringLiteral("avdeling"), QStringLiteral("2"));
    book(QStringLiteral("A-1"), QStringLiteral("1,5"), 4);
    typeLine(QStringLiteral("B-2"), QStringLiteral("3"), 5, Qt::Key_Return);

    waitMainIdle(QStringLiteral("all lines"));
    add(QStringLiteral("all lines"), nullptr, [this] {
        click(child<QToolButton>(mainWindow(), "SpeedButton1"));
        recordView(QStringLiteral("all"));
        recordGrid(mainGrid(), QStringLiteral("lines"));
        // grab() draws the window into a picture from within the program, so windows lying over it
        // do not show. A picture that cannot be saved is recorded as "failed" and does not stop
        // the run.
        if (!shotPath_.isEmpty())
            record(QStringLiteral("shot"), mainWindow()->grab().save(shotPath_) ? shotPath_ : QStringLiteral("failed"));
    });

    // The first line read (left click), then every filter.
    waitMainIdle(QStringLiteral("mark one"));
    add(QStringLiteral("mark one"), nullptr, [this] {
        clickCell(mainGrid(), 0, 0);
        click(child<QToolButton>(mainWindow(), "UtforKnapp"));
        record(QStringLiteral("read1.avlest"), columnTexts(mainGrid(), QStringLiteral("avlest")).join(QLatin1Char(',')));
    });
    // The button's object name and the row made current before it is pressed. Row 2 is the one
    // edited to project 1300.
    const std::pair<const char*, int> filters[] = {
        {"SpeedButton1", 0}, {"GulKnapp", 0},     {"GronKnapp", 0},    {"TilleggKnapp", 0},
        {"AvlestKnapp", 0},  {"SpeedButton2", 2}, {"systemknapp", 0},  {"SpeedButton3", 0},
        {"SpeedButton4", 2}, {"SpeedButton9", 0}, {"SpeedButton8", 0}, {"SpeedButton7", 0},
    };
    // The object name also serves as the label, which gives records such as
    // "filter.GulKnapp.rows".
    for (const auto& [button, row] : filters)
        filter(QLatin1String(button), row, QLatin1String(button));

    // The right button on "#": the project's lines narrowed to the item of line 1.
    waitMainIdle(QStringLiteral("combine"));
    add(QStringLiteral("combine"), nullptr, [this] {
        QWidget* w = mainWindow();
        click(child<QToolButton>(w, "SpeedButton1"));
        clickCell(mainGrid(), 0, 0);
        click(child<QToolButton>(w, "SpeedButton2"));
        // Clicked again because the filter has just changed the rows, and the right button works
        // from the line that is current now.
        clickCell(mainGrid(), 0, 0);
        rightPress(child<QToolButton>(w, "SpeedButton8"));
        recordView(QStringLiteral("combine"));
    });

    // The right button on the mark button: every unread line of project 1300.
    waitMainIdle(QStringLiteral("mark all"));
    add(QStringLiteral("mark all"), nullptr, [this] {
        QWidget* w = mainWindow();
        click(child<QToolButton>(w, "SpeedButton1"));
        clickCell(mainGrid(), 2, 0);
        click(child<QToolButton>(w, "GulKnapp"));
        recordView(QStringLiteral("markall.before"));
        rightPress(child<QToolButton>(w, "UtforKnapp"));
        // Counted while the filter is still on, which shows how many lines remain in it after the
        // marking. The avlest column is read only after SpeedButton1, so it covers the lines
        // outside the filter too.
        record(QStringLiteral("markall.after.rows"), QString::number(rowCount(mainGrid())));
        click(child<QToolButton>(w, "SpeedButton1"));
        record(QStringLiteral("markall.avlest"), columnTexts(mainGrid(), QStringLiteral("avlest")).join(QLatin1Char(',')));
    });

    // A new cost price in the register, then the lines priced again from it.
    openRegister(QStringLiteral("regcost"));
    add(QStringLiteral("new cost price"), [] { return idle(registerWindow()); }, [this] {
        QAbstractItemView* grid = registerGrid();
        if (!clickCell(grid, rowWith(grid, QStringLiteral("varenr."), QStringLiteral("B-2")), columnOf(grid, QStringLiteral("kostpris"))))
            return fail(QStringLiteral("no item B-2"));
        // B-2 was created with cost 3, so 4 is a change that the lines booked earlier do not have
        // yet.
        type(QStringLiteral("4"));
        key(Qt::Key_Tab);
        key(Qt::Key_F3);
        recordGrid(grid, QStringLiteral("items.after"));
        // F3 has already saved the price, so the register is left with AvbrytKnapp and no booking
        // is waited for.
        click(child<QPushButton>(registerWindow(), "AvbrytKnapp"));
    });
    waitMainIdle(QStringLiteral("cost prices"));
    add(QStringLiteral("cost prices"), nullptr, [this] {
        QWidget* w = mainWindow();
        click(child<QToolButton>(w, "SpeedButton1"));
        clickCell(mainGrid(), 0, 0);
        click(child<QToolButton>(w, "SpeedButton6"));
        // Pressed again before recording, so that "final" holds the whole list whatever
        // SpeedButton6 left on the screen.
        click(child<QToolButton>(w, "SpeedButton1"));
        recordView(QStringLiteral("priced"));
        recordGrid(mainGrid(), QStringLiteral("final"));
    });
}

// parts[0] is the scenario's name and is not used; the other four are the cells in the order that
// createItem() types them.
void UserDriver::itemScenario(const QStringList& parts)
{
    login();
    openRegister(QStringLiteral("reg"));
    createItem(parts[1], parts[2], parts[3], parts[4]);
    add(QStringLiteral("close register"), [] { return idle(registerWindow()); }, [this] {
        recordGrid(registerGrid(), QStringLiteral("items"));
        click(child<QPushButton>(registerWindow(), "AvbrytKnapp"));
    });
    waitMainIdle(QStringLiteral("main again"));
}

// One item, then a line typed for it with Tab after the item number.
void UserDriver::tabLineScenario(const QStringList& parts)
{
    // Puts the parts into the layout itemScenario() reads: "tabline:X:5" becomes item X with text
    // "Vare", cost 5 and stock 10. The typed line is expected to be the only one, so the list has
    // to be empty at the start.
    itemScenario({parts[0], parts[1], QStringLiteral("Vare"), parts[2], QStringLiteral("10")});
    typeLine(parts[1], QStringLiteral("7"), 1, Qt::Key_Tab);
}

void UserDriver::bookScenario(const QStringList& parts)
{
    login();
    waitMainIdle(QStringLiteral("main window"));
    add(QStringLiteral("start"), nullptr, [this] { count_ = rowCount(mainGrid()); });
    // A count that is not a number becomes 0, and the scenario then ends after the login without
    // booking.
    const int n = parts[2].toInt();
    for (int i = 1; i <= n; ++i) {
        openRegister(QStringLiteral("reg") + QString::number(i));
        // The item number is copied into the action, because parts belongs to build(), which has
        // returned long before the action runs.
        add(QStringLiteral("choose ") + QString::number(i), [] { return idle(registerWindow()); }, [this, item = parts[1]] {
            QAbstractItemView* grid = registerGrid();
            // Read anew just before each booking, and the next step waits for more than this. That
            // way lines already in the database do not matter.
            count_ = rowCount(mainGrid());
            if (!clickCell(grid, rowWith(grid, QStringLiteral("varenr."), item), 0))
                return fail(QStringLiteral("no item ") + item);
            retype(child<QLineEdit>(registerWindow(), "Antall"), QStringLiteral("1"));
            click(child<QPushButton>(registerWindow(), "VelgKnapp"));
        });
        add(QStringLiteral("booked ") + QString::number(i),
            [this] { return !registerWindow() && idle(mainWindow()) && rowCount(mainGrid()) > count_; },
            [this, i] {
                record(QStringLiteral("booked"), QString::number(i));
                // When, so that a reader can see how the bookings of two copies interleave.
                record(QStringLiteral("booked.") + QString::number(i) + QStringLiteral(".at"),
                       QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")));
            });
    }
}

// Clears what the last wait left behind and starts measuring. Call it right before the action that
// blocks; waitEndsWithError() ends the measuring.
void UserDriver::watchWait()
{
    longestPaintGap_ = 0;
    signSeen_.clear();
    hourglassSeen_ = false;
    // Means not seen yet; 0 would be a valid time.
    errorShownAt_ = -1;
    waitClock_.start();
    paintClock_.start();
    repaint_.start();
    qApp->installEventFilter(this);
}

void UserDriver::waitEndsWithError(const QString& prefix)
{
    // Added while the steps are being queued, so the error window is accepted from the scenario's
    // first step on.
    expecting_ << QStringLiteral("ErrorForm");
    add(prefix + QStringLiteral(" error"),
        [] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->objectName() == QLatin1String("ErrorForm"); },
        [this, prefix] {
            // The repaint timer notes the error window when it first shows, which can be well
            // before this step runs, since tick() holds back under the hourglass. The clock is
            // used only if the timer had not seen it.
            const qint64 waited = errorShownAt_ < 0 ? waitClock_.elapsed() : errorShownAt_;
            // Closes the last gap, which no paint event has ended: with 60 ms as the longest so
            // far and the last paint 300 ms ago, the result is 300.
            longestPaintGap_ = std::max(longestPaintGap_, paintClock_.elapsed());
            repaint_.stop();
            // Taken off before the error window is closed, so the repaints after it do not count.
            qApp->removeEventFilter(this);
            record(prefix + QStringLiteral(".waited"), QString::number(waited));
            record(prefix + QStringLiteral(".gap"), QString::number(longestPaintGap_));
            record(prefix + QStringLiteral(".sign"), signSeen_);
            record(prefix + QStringLiteral(".hourglass"), hourglassSeen_ ? QStringLiteral("1") : QStringLiteral("0"));
            QWidget* error = QApplication::activeModalWidget();
            record(prefix + QStringLiteral(".message"), windowText(error));
            error->close();
        });
}

void UserDriver::stallScenario(const QStringList& parts)
{
    login();
    openRegister(QStringLiteral("reg"));
    pickItem(parts[1], QStringLiteral("1"));
    // A signal to the script outside: record() writes the file at once, and the script can now
    // stop the server and then create GOFILE.
    add(QStringLiteral("stall ready"), nullptr, [this] { record(QStringLiteral("stall.ready"), QStringLiteral("1")); });
    // The order matters: the item is already chosen while the server still answers, so VelgKnapp
    // is the first click after it has stopped.
    add(QStringLiteral("server stopped"), [go = parts[2]] { return QFileInfo::exists(go); }, [this] {
        watchWait();
        click(child<QPushButton>(registerWindow(), "VelgKnapp"));
    });
    waitEndsWithError(QStringLiteral("stall"));
}

void UserDriver::deafStartScenario()
{
    // Read by the login step when it runs, which then starts the measuring just before the login
    // button is pressed.
    watchLogin_ = true;
    login();
    waitEndsWithError(QStringLiteral("start"));
}

namespace {

// Runs in the QApplication constructor; the scenario starts with the event loop.
void startDriver()
{
    const QString scenario = qEnvironmentVariable("UTTAK_DRIVER");
    // Without the variable, or in a program that is not a QApplication, nothing is created and the
    // program runs as usual.
    if (scenario.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The guide's tour prints to a PDF file as on a machine without printers,
    // never on paper, so its pictures are the same everywhere: no print server,
    // from before the program first asks for one.
    if (scenario == QLatin1String("guide"))
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    auto* driver = new UserDriver(scenario, qEnvironmentVariable("UTTAK_DRIVER_OUT"),
                                  qEnvironmentVariable("UTTAK_DRIVER_SHOT"), qEnvironmentVariable("UTTAK_DRIVER_LOGIN"));
    // The application owns the driver and deletes it when it ends itself.
    driver->setParent(QCoreApplication::instance());
    QTimer::singleShot(0, driver, &UserDriver::start);
}

} // namespace

// Has Qt call startDriver() when the application object is created, so linking this code in is
// enough and main() needs no call.
Q_COREAPP_STARTUP_FUNCTION(startDriver)

// The settings dialog opened from the main window, as a window manager sees
// it: whose window it is, what minimising it does, and what a click on the
// main window (the window manager activates it) brings up.
void UserDriver::modalScenario()
{
    login();
    waitMainIdle(QStringLiteral("main"));
    // Looks the dialog up at each use instead of keeping a pointer, because it may be gone by the
    // next step.
    auto settings = [] { return topLevel(QStringLiteral("OppsettDialog")); };
    // Gives false for a null window, so "not minimised" also holds when the dialog is not there.
    auto minimised = [](QWidget* w) { return w && (w->windowState() & Qt::WindowMinimized); };
    add(QStringLiteral("open settings"), nullptr, [this] {
        // Listed before the action is triggered. The question comes up only on leaving the dialog,
        // but it has to be known by then, as tick() checks for unexpected windows before it looks
        // at a step's condition.
        expecting_ << QStringLiteral("OppsettDialog") << QStringLiteral("TJaNeiForm");
        // trigger() may not return until the dialog is closed. The return leaves the action, so
        // the failure below is reached only when no action has this text.
        for (QAction* a : mainWindow()->findChildren<QAction*>())
            if (a->text() == QLatin1String("Bruker oppsett"))
                return a->trigger();
        fail(QStringLiteral("no \"Bruker oppsett\" in the main window"));
    });
    add(QStringLiteral("settings shown"),
        [settings] { return settings() && settings()->isActiveWindow() && QApplication::activeModalWidget() == settings(); },
        [this, settings] {
            QWidget* dialog = settings();
            // The transient parent is what the window manager goes by when it keeps a dialog above
            // its owner and minimises the two together.
            const QWindow* owner = dialog->windowHandle()->transientParent();
            record(QStringLiteral("owner"), owner == mainWindow()->windowHandle() ? QStringLiteral("main")
                                                                              : owner ? QStringLiteral("other")
                                                                                      : QStringLiteral("none"));
            dialog->showMinimized();
        });
    // Down with its owner, or back at once: never down on its own.
    add(QStringLiteral("minimised"),
        [settings, minimised] { return minimised(mainWindow()) || !minimised(settings()); },
        [this, settings, minimised] {
            // The condition accepts more than one outcome, so these two records tell which it was:
            // 1 and 1 when both windows went down, 0 and 0 when both are up.
            record(QStringLiteral("minimised.main"), minimised(mainWindow()) ? QStringLiteral("1") : QStringLiteral("0"));
            record(QStringLiteral("minimised.settings"), minimised(settings()) ? QStringLiteral("1") : QStringLiteral("0"));
            mainWindow()->showNormal();
            mainWindow()->windowHandle()->requestActivate();
        });
    add(QStringLiteral("main clicked"),
        [settings, minimised] {
            // The main window was the one activated, yet the focus must end up on the dialog. If
            // it stays on the main window, the step times out and the run fails.
            return !minimised(mainWindow()) && !minimised(settings()) && QGuiApplication::focusWindow() == settings()->windowHandle();
        },
        [this, settings] {
            record(QStringLiteral("front"), QApplication::activeWindow() == settings() ? QStringLiteral("settings")
                                                                                     : QStringLiteral("other"));
            record(QStringLiteral("blocked"), QApplication::activeModalWidget() == settings() ? QStringLiteral("1")
                                                                                            : QStringLiteral("0"));
            // Leaving asks for the working hours of a fresh set-up: not now.
            qobject_cast<QDialog*>(settings())->reject();
        });
    // Finds the question by its "&Nei" button and not by its name, and answers with that button.
    add(QStringLiteral("working hours question"),
        [] { return QApplication::activeModalWidget() && buttonWithText(QApplication::activeModalWidget(), QStringLiteral("&Nei")); },
        [] { click(buttonWithText(QApplication::activeModalWidget(), QStringLiteral("&Nei"))); });
    // Waits for the dialog to be gone, then records whether any modal window still blocks the main
    // window; 0 means it is free again.
    add(QStringLiteral("settings closed"), [settings] { return !settings() && idle(mainWindow()); },
        [this] { record(QStringLiteral("after.blocked"), QApplication::activeModalWidget() ? QStringLiteral("1") : QStringLiteral("0")); });
}
