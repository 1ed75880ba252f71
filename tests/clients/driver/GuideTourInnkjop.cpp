// The guide tour's buying loop: items given a reorder level, a supplier and
// an order level in the item editor, the proposal, an order sent, printed and
// written as CSV, the goods received by typing and by a scan, the lists.
#include "UserDriver.h"

#include "DriverUi.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using namespace userdriver;

namespace {

// The idle check copes with null, so a name that is not the active modal window gives null here.
// That lets one call serve both as a step's condition and as the window function of shot(), which
// does not take its picture while it gets null.
QWidget* idleModal(const QString& name)
{
    QWidget* m = modalNamed(name);
    return idle(m) ? m : nullptr;
}

// The page of the editor's tabs that holds the named widget, shown with a click on its tab.
bool showPageOf(QWidget* dialog, const char* widget)
{
    // An unknown name leaves w null, no page matches and the answer is false.
    QWidget* w = child<QWidget>(dialog, widget);
    // The search starts from the tab widgets because a page that is not current is hidden, and its
    // fields cannot be clicked. The first page that contains the widget decides; a tab widget
    // nested inside that page is not switched.
    for (QTabWidget* tabs : dialog->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            if (w && tabs->widget(i)->isAncestorOf(w)) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                // The answer is whether the click really changed the page, not just that a page
                // was found.
                return tabs->currentIndex() == i;
            }
    // Also the answer for a widget that lies outside the tabs, so setUpItem() then goes by whether
    // the field is visible.
    return false;
}

} // namespace

// The item's editor (Ctrl+Enter on its line), its fields typed page by page,
// "Lagre og lukk".
void UserDriver::setUpItem(const QString& nr, const std::vector<std::pair<const char*, QString>>& fields, const QString& shotName)
{
    // Activation is a step of its own because a window manager may grant it later. The next step
    // waits for isActiveWindow() before it sends keys, which go to the widget with the focus.
    add(QStringLiteral("register again ") + nr, [] { return idle(registerWindow()); }, [] {
        if (!registerWindow()->isActiveWindow())
            registerWindow()->activateWindow();
    });
    add(QStringLiteral("editor ") + nr, [] { return idle(registerWindow()) && registerWindow()->isActiveWindow(); }, [this, nr] {
        // Set before the key is sent: a modal editor can run its loop inside that call, and the
        // list must name it by then.
        expecting_ = {QStringLiteral("TVareForm")};
        QAbstractItemView* grid = registerGrid();
        // rowWith() gives -1 for a number that is not in the grid, and clickCell() refuses a
        // negative row, so a missing item ends in fail() and no editor is opened on another line.
        if (!clickCell(grid, rowWith(grid, QStringLiteral("varenr."), nr), 0))
            return fail(QStringLiteral("no item ") + nr);
        key(Qt::Key_Return, Qt::ControlModifier);
    });
    // The fields are captured by value because this runs long after setUpItem() has returned. The
    // names are bare pointers, so callers must pass string literals or something that lives as
    // long.
    add(QStringLiteral("fields ") + nr, [] { return idleModal(QStringLiteral("TVareForm")) != nullptr; }, [this, fields] {
        QWidget* editor = modalNamed(QStringLiteral("TVareForm"));
        for (const auto& [name, text] : fields) {
            QWidget* field = child<QWidget>(editor, name);
            // showPageOf() comes first for its side effect, the click on the tab. Visibility
            // counts only when it says no, as for a field placed outside the tabs.
            if (!field || (!showPageOf(editor, name) && !field->isVisible()))
                return fail(QStringLiteral("no field ") + QLatin1String(name));
            // retype() selects what is there before typing, so the text replaces the old value:
            // "40" typed over "0" gives "40", not "040".
            retype(child<QWidget>(editor, name), text);
            // Tab takes the focus out of the field, as a user would, before the next one is looked
            // up, perhaps on another page.
            key(Qt::Key_Tab);
        }
    });
    if (!shotName.isEmpty())
        shot(shotName, [] { return idleModal(QStringLiteral("TVareForm")); });
    // The picture, when one is asked for, is queued ahead of this click, so it shows the typed
    // values in an editor that is still open.
    add(QStringLiteral("saved ") + nr, nullptr, [] { click(child<QToolButton>(modalNamed(QStringLiteral("TVareForm")), "LagreKnapp")); });
    // The register is idle again only when no modal window is left over it, so the expected names
    // can be dropped here.
    add(QStringLiteral("editor closed ") + nr, [] { return idle(registerWindow()); }, [this] { expecting_.clear(); });
}

// The quantity of the goods receipt typed, once the box shows it.
void UserDriver::receiptQuantity(const QString& quantity)
{
    // Two steps on purpose: this one types, the next has no action and just holds the queue until
    // the box shows the whole quantity. Without it the code that follows could be typed before the
    // quantity has arrived.
    add(QStringLiteral("quantity ") + quantity, [] { return idleModal(QStringLiteral("Varemottak")) != nullptr; }, [quantity] {
        retype(child<QLineEdit>(modalNamed(QStringLiteral("Varemottak")), "MottakAntall"), quantity);
    });
    add(QStringLiteral("quantity shown ") + quantity,
        [quantity] { return child<QLineEdit>(modalNamed(QStringLiteral("Varemottak")), "MottakAntall")->text() == quantity; }, nullptr);
}

// Queues the steps and returns; nothing is clicked here. The register window must be open with
// A-1, B-2 and C-3 in it, as guideScenario() arranges, and the last step presses the register's
// "AvbrytKnapp". Each step relies on the window the one before left on top, so the order cannot be
// changed freely.
void UserDriver::buyingTour()
{
    // Three items get what the proposal weighs: the reorder level ("Minimum"),
    // a supplier, the order level and pack; the pipe is bought in metres.
    setUpItem(QStringLiteral("A-1"), {{"DBELeverNr", QStringLiteral("10")}, {"DBEdit3", QStringLiteral("R22-6")},
                                      {"DBEMinimum", QStringLiteral("40")}, {"DBEVariabel", QStringLiteral("6")},
                                      {"DBELeverEnhet", QStringLiteral("m")}, {"DBELeverInnpris", QStringLiteral("2,35")},
                                      {"DBEBestillingsnivaa", QStringLiteral("60")}});
    // The supplier's number B90-22 given here is the code scanned at the goods receipt further
    // down, where the status has to answer with B-2. Change one and the other must follow.
    setUpItem(QStringLiteral("B-2"), {{"DBELeverNr", QStringLiteral("10")}, {"DBEdit3", QStringLiteral("B90-22")},
                                      {"DBEMinimum", QStringLiteral("25")}, {"DBEBestillingsnivaa", QStringLiteral("50")},
                                      {"DBEPakning", QStringLiteral("10")}},
              QStringLiteral("18-vare-bestilling"));
    setUpItem(QStringLiteral("C-3"), {{"DBELeverNr", QStringLiteral("20")}, {"DBEMinimum", QStringLiteral("8")},
                                      {"DBEMinsteAntall", QStringLiteral("4")}});

    // "Fil > Innkjøp": the proposal.
    add(QStringLiteral("buying menu"), [] { return idle(registerWindow()); }, nullptr);
    // menuShot() leaves both the menu and its submenu open, and the next step clicks in that
    // submenu without opening it again.
    menuShot(QStringLiteral("19-innkjop-meny"), [] { return registerWindow(); }, QStringLiteral("&Fil"), QStringLiteral("I&nnkjøp"));
    add(QStringLiteral("proposal"), nullptr, [this] {
        expecting_ = {QStringLiteral("Bestillingsforslag")};
        const QString entry = QStringLiteral("&Bestillingsforslag ...");
        if (!clickInMenu(visibleMenuWith(entry), entry))
            fail(QStringLiteral("no menu entry ") + entry);
    });
    shot(QStringLiteral("20-bestillingsforslag"), [] { return idleModal(QStringLiteral("Bestillingsforslag")); });
    add(QStringLiteral("proposal lines"), nullptr, [this] {
        auto* tree = child<QTreeWidget>(modalNamed(QStringLiteral("Bestillingsforslag")), "ForslagLinjer");
        QStringList lines;
        // The top level holds groups and the lines are their children. Each is recorded as column
        // 0, a space and column 6, joined with "|"; a missing tree records an empty text.
        for (int g = 0; tree && g < tree->topLevelItemCount(); ++g)
            for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
                lines << tree->topLevelItem(g)->child(i)->text(0) + QLatin1Char(' ') + tree->topLevelItem(g)->child(i)->text(6);
        record(QStringLiteral("proposal.lines"), lines.join(QLatin1Char('|')));
        // Appended, not assigned: the message and the list of orders come up after this click
        // while the proposal's name must still count as expected. The list keeps growing this way
        // until the day's receipts start it afresh.
        expecting_ << QStringLiteral("TMsgForm") << QStringLiteral("Bestillinger");
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestillingsforslag")), "LagBestillinger"));
    });
    add(QStringLiteral("orders made"), [] { return idleModal(QStringLiteral("TMsgForm")) != nullptr; }, [this] {
        QWidget* box = modalNamed(QStringLiteral("TMsgForm"));
        record(QStringLiteral("orders.made"), windowText(box));
        click(buttonWithText(box, QStringLiteral("Ok")));
    });

    // The orders by supplier; the first one opened, sent, printed and written as CSV.
    shot(QStringLiteral("21-bestillinger"), [] { return idleModal(QStringLiteral("Bestillinger")); });
    add(QStringLiteral("open order"), nullptr, [this] {
        auto* tree = child<QTreeWidget>(modalNamed(QStringLiteral("Bestillinger")), "AapneBestillinger");
        // Both levels are checked, since a supplier without orders below it would give no child to
        // click.
        if (!tree || tree->topLevelItemCount() == 0 || tree->topLevelItem(0)->childCount() == 0)
            return fail(QStringLiteral("no orders in the list"));
        expecting_ << QStringLiteral("Bestilling");
        QTreeWidgetItem* first = tree->topLevelItem(0)->child(0);
        // The rectangle used for the click is in the viewport's coordinates, so a line scrolled
        // out of sight would be missed.
        tree->scrollToItem(first);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(first).center());
        // The button's name differs from the tree's, "AapneBestillinger", by its ending alone. It
        // is pressed after the line is clicked, so that the first order is the current one.
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestillinger")), "AapneBestilling"));
    });
    add(QStringLiteral("send"), [] { return idleModal(QStringLiteral("Bestilling")) != nullptr; }, [this] {
        expecting_ << QStringLiteral("TJaNeiForm");
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestilling")), "Send"));
    });
    shot(QStringLiteral("22-send"), [] { return idleModal(QStringLiteral("TJaNeiForm")); });
    // Answered in a separate step so that the picture before it catches the question still open.
    add(QStringLiteral("sent"), nullptr, [] { click(buttonWithText(modalNamed(QStringLiteral("TJaNeiForm")), QStringLiteral("&Ja"))); });
    shot(QStringLiteral("23-bestilling"), [] { return idleModal(QStringLiteral("Bestilling")); });
    // The head is read after the question is answered, so the record holds the order's text as it
    // stands after sending.
    add(QStringLiteral("order state"), nullptr, [this] {
        record(QStringLiteral("order.head"), child<QLabel>(modalNamed(QStringLiteral("Bestilling")), "BestillingHode")->text());
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestilling")), "Forhaandsvis"));
    });
    // The preview is a window of its own over the order.
    shot(QStringLiteral("24-forhaandsvisning"), [] { return topLevel(QStringLiteral("PrintForm")); });
    // Found with topLevel() by object name, as in the picture before, so it need not be the active
    // modal window. The printing step then waits until the order itself is on top again.
    add(QStringLiteral("preview closed"), nullptr, [] { topLevel(QStringLiteral("PrintForm"))->close(); });
    add(QStringLiteral("print"), [] { return idleModal(QStringLiteral("Bestilling")) != nullptr; }, [this] {
        // Two windows follow one click: the print dialog, then the message whose text is recorded
        // below.
        expecting_ << QStringLiteral("QPrintDialog") << QStringLiteral("TMsgForm");
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestilling")), "SkrivUt"));
    });
    add(QStringLiteral("print dialog"), [] { return idleModal(QStringLiteral("QPrintDialog")) != nullptr; }, [this] {
        auto* box = modalNamed(QStringLiteral("QPrintDialog"))->findChild<QDialogButtonBox*>();
        QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
        if (!ok)
            return fail(QStringLiteral("the print dialog has no button to print"));
        click(ok);
    });
    add(QStringLiteral("printed"), [] { return idleModal(QStringLiteral("TMsgForm")) != nullptr; }, [this] {
        QWidget* box = modalNamed(QStringLiteral("TMsgForm"));
        record(QStringLiteral("order.printed"), windowText(box));
        click(buttonWithText(box, QStringLiteral("Ok")));
    });
    add(QStringLiteral("csv"), [] { return idleModal(QStringLiteral("Bestilling")) != nullptr; }, [this] {
        expecting_ << QStringLiteral("QFileDialog");
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestilling")), "Csv"));
    });
    add(QStringLiteral("csv saved"), [] { return idleModal(QStringLiteral("QFileDialog")) != nullptr; }, [this] {
        QWidget* dialog = modalNamed(QStringLiteral("QFileDialog"));
        // Read before saving, so the record is the name the program proposes. "fileNameEdit"
        // belongs to Qt's own file dialog; a native one has no such child.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            record(QStringLiteral("order.csv"), name->text());
        click(buttonWithText(dialog, QStringLiteral("Lagre")));
    });

    // The goods receipt from the order: a part of the pipe typed, the bends scanned.
    add(QStringLiteral("receipt"), [] { return idleModal(QStringLiteral("Bestilling")) != nullptr; }, [this] {
        expecting_ << QStringLiteral("Varemottak");
        click(child<QPushButton>(modalNamed(QStringLiteral("Bestilling")), "Varemottak"));
    });
    // Keys typed as fast as the driver types them are held as a scan would be:
    // each box is typed into once the one before has them.
    receiptQuantity(QStringLiteral("12"));
    add(QStringLiteral("typed"), nullptr, [] {
        retype(child<QLineEdit>(modalNamed(QStringLiteral("Varemottak")), "MottakKode"), QStringLiteral("A-1"));
        key(Qt::Key_Return);
    });
    // The status naming A-1 is the sign that the first receipt was handled. Only then is the next
    // quantity typed.
    add(QStringLiteral("typed received"), [] {
        QWidget* w = idleModal(QStringLiteral("Varemottak"));
        return w && child<QLabel>(w, "MottakStatus")->text().contains(QStringLiteral("A-1"));
    }, [this] { record(QStringLiteral("receipt.typed"), child<QLabel>(modalNamed(QStringLiteral("Varemottak")), "MottakStatus")->text()); });
    receiptQuantity(QStringLiteral("30"));
    // Unlike the typed receipt, the code box is not clicked: the keys go to whatever has the
    // focus, and receiptQuantity() has just clicked the quantity box. keyClicks() also skips the
    // settle() that type() makes between characters, so the keys come in one burst like a
    // scanner's.
    add(QStringLiteral("scan"), nullptr, [] {
        QWidget* f = QApplication::focusWidget();
        QTest::keyClicks(f, QStringLiteral("B90-22"));
        QTest::keyClick(f, Qt::Key_Return);
    });
    shot(QStringLiteral("25-varemottak"), [] {
        QWidget* w = idleModal(QStringLiteral("Varemottak"));
        // Null until the status names B-2, so the picture waits for the scan: with the text about
        // A-1 still showing, the window counts as not ready.
        return w && child<QLabel>(w, "MottakStatus")->text().contains(QStringLiteral("B-2")) ? w : nullptr;
    });
    add(QStringLiteral("receipt closed"), nullptr, [this] {
        QWidget* w = modalNamed(QStringLiteral("Varemottak"));
        record(QStringLiteral("receipt.scanned"), child<QLabel>(w, "MottakStatus")->text());
        // The windows are closed from the innermost out, receipt, order, then list, each step
        // waiting for the one beneath to become the active modal window.
        click(child<QPushButton>(w, "LukkMottak"));
    });
    shot(QStringLiteral("26-delvis-mottatt"), [] { return idleModal(QStringLiteral("Bestilling")); });
    add(QStringLiteral("order closed"), nullptr, [] { click(child<QPushButton>(modalNamed(QStringLiteral("Bestilling")), "Lukk")); });
    add(QStringLiteral("orders closed"), [] { return idleModal(QStringLiteral("Bestillinger")) != nullptr; },
        [] { click(child<QPushButton>(modalNamed(QStringLiteral("Bestillinger")), "LukkBestillinger")); });

    // The day's receipts, and what is on order in the item editor.
    add(QStringLiteral("day"), [] { return idle(registerWindow()); }, [this] {
        // Assigned, which drops the names gathered through the order's windows.
        expecting_ = {QStringLiteral("DagensMottak")};
        // This click just opens the submenu. Its entry is clicked in the next step, once a visible
        // menu holds it.
        if (!clickInMenu(openBarMenu(registerWindow(), QStringLiteral("&Fil")), QStringLiteral("I&nnkjøp")))
            return fail(QStringLiteral("no buying menu"));
    });
    add(QStringLiteral("day entry"), [] { return visibleMenuWith(QStringLiteral("Varemottak for en &dag ...")) != nullptr; }, [] {
        const QString entry = QStringLiteral("Varemottak for en &dag ...");
        clickInMenu(visibleMenuWith(entry), entry);
    });
    shot(QStringLiteral("27-dagens-mottak"), [] { return idleModal(QStringLiteral("DagensMottak")); });
    add(QStringLiteral("day closed"), nullptr, [] { click(child<QPushButton>(modalNamed(QStringLiteral("DagensMottak")), "LukkDagensMottak")); });
    add(QStringLiteral("register for the editor"), [] { return idle(registerWindow()); }, [] {
        if (!registerWindow()->isActiveWindow())
            registerWindow()->activateWindow();
    });
    add(QStringLiteral("on order"), [] { return idle(registerWindow()) && registerWindow()->isActiveWindow(); }, [this] {
        expecting_ = {QStringLiteral("TVareForm")};
        QAbstractItemView* grid = registerGrid();
        if (!clickCell(grid, rowWith(grid, QStringLiteral("varenr."), QStringLiteral("A-1")), 0))
            return fail(QStringLiteral("no item A-1"));
        key(Qt::Key_Return, Qt::ControlModifier);
    });
    add(QStringLiteral("on order page"), [] { return idleModal(QStringLiteral("TVareForm")) != nullptr; }, [this] {
        // The widget serves to find its page; it is not typed into, and the editor is later closed
        // without pressing "LagreKnapp".
        if (!showPageOf(modalNamed(QStringLiteral("TVareForm")), "IBestillingNaa"))
            fail(QStringLiteral("no page with what is on order"));
    });
    shot(QStringLiteral("28-i-bestilling"), [] { return idleModal(QStringLiteral("TVareForm")); });
    add(QStringLiteral("editor closed"), nullptr, [] { modalNamed(QStringLiteral("TVareForm"))->close(); });
    add(QStringLiteral("buying done"), [] { return idle(registerWindow()); }, [this] {
        // Cleared before the register is left, so the steps that guideScenario() queues next start
        // with no expected windows.
        expecting_.clear();
        click(child<QPushButton>(registerWindow(), "AvbrytKnapp"));
    });
}
