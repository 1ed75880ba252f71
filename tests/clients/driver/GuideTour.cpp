// The tour of the user guide (docs/guide.md): a fresh start walked through
// the way the guide tells it, with a picture of the window on top at each
// step, saved under a fixed name into the folder UTTAK_DRIVER_SHOTS names.
#include "UserDriver.h"

#include "DriverUi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace userdriver;

namespace {

// Under a window manager a window is framed and painted some time after it
// is shown; offscreen it is ready at once.
bool onScreen()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

int settleMs()
{
    return onScreen() ? 500 : 0;
}

// The window as the user sees it, with the menus open over it. On a screen the
// picture comes from the screen, so the frame and the title the window manager
// draws are in it; offscreen there is no screen and each window paints itself.
QImage picture(QWidget* window, const QList<QWidget*>& popups)
{
    if (onScreen()) {
        QRect area = window->frameGeometry();
        for (QWidget* p : popups)
            area |= p->geometry();
        QScreen* screen = window->screen();
        area &= screen->geometry();
        return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    }
    QRect area = window->geometry();
    for (QWidget* p : popups)
        area |= p->geometry();
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    for (QWidget* p : popups)
        painter.drawPixmap(p->geometry().topLeft() - area.topLeft(), p->grab());
    return image;
}

} // namespace

// A picture of the window once it is up and idle, painted, with the menus
// that are open.
void UserDriver::shot(const QString& name, std::function<QWidget*()> window, std::function<QList<QWidget*>()> popups)
{
    add(QStringLiteral("shot ") + name, [this, window, popups] {
        QWidget* w = window();
        return w && w->isVisible() && (!popups || !popups().isEmpty()) && stepClock_.elapsed() >= settleMs();
    }, [this, name, window, popups] {
        QWidget* w = window();
        const QImage image = picture(w, popups ? popups() : QList<QWidget*>());
        const QString path = QDir(shotsDir_).filePath(name + QStringLiteral(".png"));
        if (image.isNull() || !image.save(path))
            return fail(QStringLiteral("cannot save ") + path);
        record(QStringLiteral("shot.") + name, QStringLiteral("%1x%2").arg(image.width()).arg(image.height()));
    });
}

// A menu of the window's bar opened (and a submenu of it), and its picture.
void UserDriver::menuShot(const QString& name, std::function<QWidget*()> window, const QString& menu, const QString& submenu)
{
    add(name + QStringLiteral(" menu"), nullptr, [this, window, menu, submenu] {
        QMenu* m = openBarMenu(window(), menu);
        if (!m)
            return fail(QStringLiteral("no menu ") + menu);
        if (!submenu.isEmpty() && !clickInMenu(m, submenu))
            return fail(QStringLiteral("no submenu ") + submenu);
    });
    const qsizetype menus = submenu.isEmpty() ? 1 : 2;
    add(name + QStringLiteral(" menu open"), [menus] { return openMenus().size() == menus; }, nullptr);
    shot(name, window, [] { return openMenus(); });
}

// A price file written to disk, then chosen from the register's "&Fil" menu:
// its preview up.
void UserDriver::openPriceFile(const QString& name, const QString& path, const QByteArray& contents)
{
    add(name + QStringLiteral(" file"), [] { return idle(registerWindow()); }, [this, path, contents] {
        QFile f(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !f.open(QIODevice::WriteOnly) || f.write(contents) < 0
            || !f.flush())
            return fail(QStringLiteral("cannot write ") + path);
        expecting_ = {QStringLiteral("QFileDialog"), QStringLiteral("TPrisfilForm")};
        const QString entry = QStringLiteral("Importer prisfil ...");
        if (!clickInMenu(openBarMenu(registerWindow(), QStringLiteral("&Fil")), entry))
            fail(QStringLiteral("no menu entry ") + entry);
    });
    add(name + QStringLiteral(" file chosen"), [] { return modalNamed(QStringLiteral("QFileDialog")) != nullptr; },
        [this, path] {
            QWidget* dialog = modalNamed(QStringLiteral("QFileDialog"));
            auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (!fileName || !open)
                return fail(QStringLiteral("no file name or open button in the file dialog"));
            fileName->setText(path);
            click(open);
        });
    add(name + QStringLiteral(" preview"), [] { return idle(modalNamed(QStringLiteral("TPrisfilForm"))); }, nullptr);
}

void UserDriver::guideScenario()
{
    shotsDir_ = qEnvironmentVariable("UTTAK_DRIVER_SHOTS");
    add(QStringLiteral("pictures folder"), nullptr, [this] {
        if (shotsDir_.isEmpty() || !QDir().mkpath(shotsDir_))
            fail(QStringLiteral("UTTAK_DRIVER_SHOTS names no folder that can be made"));
    });

    // Logging in.
    shot(QStringLiteral("01-logg-inn"), [] { return idle(loginWindow()) ? loginWindow() : nullptr; });
    login();

    // The filter row and the sums, on for the rest of the tour.
    waitMainIdle(QStringLiteral("main window"));
    add(QStringLiteral("panels"), nullptr, [] {
        QWidget* w = mainWindow();
        click(child<QToolButton>(w, "KnapperadKnapp"));
        click(child<QToolButton>(w, "SumPanelKnapp"));
    });

    // A few items typed into the register, then a booking with "V&elg".
    openRegister(QStringLiteral("reg"));
    createItem(QStringLiteral("A-1"), QStringLiteral("Rør 22 mm"), QStringLiteral("12,5"), QStringLiteral("40"));
    createItem(QStringLiteral("B-2"), QStringLiteral("Bend 90"), QStringLiteral("3"), QStringLiteral("25"));
    createItem(QStringLiteral("C-3"), QStringLiteral("Kran"), QStringLiteral("100"), QStringLiteral("6"));
    pickItem(QStringLiteral("A-1"), QStringLiteral("2"));
    shot(QStringLiteral("02-hent-vare"), [] { return idle(registerWindow()) ? registerWindow() : nullptr; });
    velg(QStringLiteral("A-1"), 1);
    editLine(0, QStringLiteral("prosjektnr."), QStringLiteral("1200"));
    book(QStringLiteral("B-2"), QStringLiteral("4"), 2);
    book(QStringLiteral("C-3"), QStringLiteral("1"), 3);
    editLine(2, QStringLiteral("prosjektnr."), QStringLiteral("1300"));
    book(QStringLiteral("A-1"), QStringLiteral("1,5"), 4);
    waitMainIdle(QStringLiteral("booked"));
    shot(QStringLiteral("03-vareuttak"), [] { return mainWindow(); });

    // A filter: the lines of the current line's project, and their sum.
    filter(QStringLiteral("SpeedButton2"), 0, QStringLiteral("prosjekt"));
    shot(QStringLiteral("04-filter-prosjekt"), [] { return mainWindow(); });

    // The first line marked as read, then every line again.
    waitMainIdle(QStringLiteral("mark"));
    add(QStringLiteral("mark"), nullptr, [this] {
        QWidget* w = mainWindow();
        click(child<QToolButton>(w, "SpeedButton1"));
        clickCell(mainGrid(), 0, 0);
        click(child<QToolButton>(w, "UtforKnapp"));
        record(QStringLiteral("marked.avlest"), columnTexts(mainGrid(), QStringLiteral("avlest")).join(QLatin1Char(',')));
    });
    shot(QStringLiteral("05-avlest"), [] { return mainWindow(); });

    // The list printed without prices: the print menu, the print dialog, and
    // where the file went on a machine without a printer.
    waitMainIdle(QStringLiteral("print"));
    add(QStringLiteral("print menu"), nullptr, [] { click(child<QToolButton>(mainWindow(), "SpeedButton11")); });
    shot(QStringLiteral("06-utskriftmeny"), [] { return mainWindow(); }, [] { return openMenus(); });
    add(QStringLiteral("print"), [] { return visibleMenuWith(QStringLiteral("Utskrift av &vareliste")) != nullptr; }, [this] {
        expecting_ = {QStringLiteral("QPrintDialog"), QStringLiteral("TMsgForm")};
        clickInMenu(visibleMenuWith(QStringLiteral("Utskrift av &vareliste")), QStringLiteral("Utskrift av &vareliste"));
    });
    shot(QStringLiteral("07-skriv-ut"), [] { return modalNamed(QStringLiteral("QPrintDialog")); });
    add(QStringLiteral("print dialog ok"), nullptr, [this] {
        auto* box = modalNamed(QStringLiteral("QPrintDialog"))->findChild<QDialogButtonBox*>();
        QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
        if (!ok)
            return fail(QStringLiteral("the print dialog has no button to print"));
        click(ok);
    });
    shot(QStringLiteral("08-utskrift-lagret"), [] { return modalNamed(QStringLiteral("TMsgForm")); });
    add(QStringLiteral("printed"), nullptr, [this] {
        QWidget* box = modalNamed(QStringLiteral("TMsgForm"));
        record(QStringLiteral("printed.message"), windowText(box));
        click(buttonWithText(box, QStringLiteral("Ok")));
    });
    add(QStringLiteral("print done"), [] { return !QApplication::activeModalWidget(); }, [this] { expecting_.clear(); });

    // The item register and the item editor "Vare" (Ctrl+Enter on an item).
    openRegister(QStringLiteral("register"));
    add(QStringLiteral("item editor"), [] { return idle(registerWindow()); }, [this] {
        expecting_ = {QStringLiteral("TVareForm")};
        QAbstractItemView* grid = registerGrid();
        if (!clickCell(grid, rowWith(grid, QStringLiteral("varenr."), QStringLiteral("A-1")), 0))
            return fail(QStringLiteral("no item A-1"));
        key(Qt::Key_Return, Qt::ControlModifier);
    });
    shot(QStringLiteral("09-vare"), [] { return modalNamed(QStringLiteral("TVareForm")); });
    // The item's stock history, from the editor's tool bar.
    add(QStringLiteral("stock history"), nullptr, [this] {
        expecting_ = {QStringLiteral("TVareForm"), QStringLiteral("TLagerbevegelser")};
        click(child<QToolButton>(modalNamed(QStringLiteral("TVareForm")), "LagerKnapp"));
    });
    shot(QStringLiteral("15-lagerbevegelser"), [] { return modalNamed(QStringLiteral("TLagerbevegelser")); });
    add(QStringLiteral("stock history closed"), nullptr, [this] {
        QWidget* w = modalNamed(QStringLiteral("TLagerbevegelser"));
        record(QStringLiteral("history.title"), w->windowTitle());
        w->close();
    });
    // Closed as with the title bar's close button: Escape belongs to its boxes.
    add(QStringLiteral("item editor closed"), [] { return modalNamed(QStringLiteral("TVareForm")) != nullptr; },
        [] { modalNamed(QStringLiteral("TVareForm"))->close(); });

    // An export from the register's menu: the price list as CSV.
    add(QStringLiteral("back in the register"), [] { return idle(registerWindow()); }, [] {
        if (!registerWindow()->isActiveWindow())
            registerWindow()->activateWindow();
    });
    add(QStringLiteral("register active"), [] { return registerWindow() && registerWindow()->isActiveWindow(); }, nullptr);
    menuShot(QStringLiteral("10-eksporter"), [] { return registerWindow(); }, QStringLiteral("&Fil"), QStringLiteral("Eksporter"));
    add(QStringLiteral("export"), nullptr, [this] {
        expecting_ = {QStringLiteral("QFileDialog")};
        const QString entry = QStringLiteral("Prisliste for regneark, csv");
        if (!clickInMenu(visibleMenuWith(entry), entry))
            fail(QStringLiteral("no menu entry ") + entry);
    });
    shot(QStringLiteral("11-lagre-som"), [] { return modalNamed(QStringLiteral("QFileDialog")); });
    add(QStringLiteral("save"), nullptr, [this] {
        QWidget* dialog = modalNamed(QStringLiteral("QFileDialog"));
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            record(QStringLiteral("export.name"), name->text());
        click(buttonWithText(dialog, QStringLiteral("Lagre")));
    });
    add(QStringLiteral("saved"), [] { return idle(registerWindow()); }, [this] {
        expecting_.clear();
        const QFileInfo csv(QDir(qEnvironmentVariable("APPDATA")).filePath(QStringLiteral("Skarvona/export/varer.csv")));
        record(QStringLiteral("export.size"), QString::number(csv.exists() ? csv.size() : -1));
        click(child<QPushButton>(registerWindow(), "AvbrytKnapp"));
    });

    // The settings: "Bruker oppsett" in "&Muligheter", the dialog "Oppsett"
    // and its page with the configuration server.
    waitMainIdle(QStringLiteral("settings"));
    menuShot(QStringLiteral("12-muligheter"), [] { return mainWindow(); }, QStringLiteral("&Muligheter"));
    add(QStringLiteral("settings open"), nullptr, [this] {
        expecting_ = {QStringLiteral("TOppsettDialog"), QStringLiteral("TJaNeiForm")};
        const QString entry = QStringLiteral("Bruker oppsett");
        if (!clickInMenu(visibleMenuWith(entry), entry))
            fail(QStringLiteral("no menu entry ") + entry);
    });
    shot(QStringLiteral("13-oppsett"), [] { return modalNamed(QStringLiteral("TOppsettDialog")); });
    add(QStringLiteral("configuration page"), nullptr, [this] {
        QWidget* dialog = modalNamed(QStringLiteral("TOppsettDialog"));
        QWidget* tabs = child<QWidget>(dialog, "PageControl1");
        QWidget* send = child<QWidget>(dialog, "SendKnapp");
        for (int i = 0; tabs && send && !send->isVisible() && i < 20; ++i)
            QTest::keyClick(tabs, Qt::Key_Right);
        if (!send || !send->isVisible())
            return fail(QStringLiteral("no page with \"Send til server\""));
        record(QStringLiteral("settings.send"), static_cast<QPushButton*>(send)->text());
        record(QStringLiteral("settings.fetch"), child<QPushButton>(dialog, "HentFraServerKnapp")->text());
    });
    shot(QStringLiteral("14-oppsett-system"), [] { return modalNamed(QStringLiteral("TOppsettDialog")); });
    // "&Avbryt"; a fresh machine has no working time yet, and the dialog asks.
    add(QStringLiteral("settings closed"), nullptr, [] {
        click(child<QPushButton>(modalNamed(QStringLiteral("TOppsettDialog")), "AvbrytKnapp"));
    });
    add(QStringLiteral("no working time now"), [] { return modalNamed(QStringLiteral("TJaNeiForm")) != nullptr; }, [] {
        click(buttonWithText(modalNamed(QStringLiteral("TJaNeiForm")), QStringLiteral("&Nei")));
    });

    // "Skannemodus": a code and Enter as fast as a scanner types them book at once.
    openRegister(QStringLiteral("scan"));
    add(QStringLiteral("scan"), nullptr, [] {
        QWidget* w = registerWindow();
        auto* mode = child<QCheckBox>(w, "Skannemodus");
        if (mode && !mode->isChecked())
            click(mode);
        child<QLineEdit>(w, "Antall")->setText(QStringLiteral("1"));
        QAbstractItemView* grid = registerGrid();
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(grid, QStringLiteral("B-2"));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    add(QStringLiteral("scanned"), [] {
        auto* bar = registerWindow() ? registerWindow()->findChild<QStatusBar*>() : nullptr;
        return bar && bar->currentMessage().startsWith(QStringLiteral("Bokført"));
    }, [this] { record(QStringLiteral("scan.status"), registerWindow()->findChild<QStatusBar*>()->currentMessage()); });
    shot(QStringLiteral("16-skannemodus"), [] { return idle(registerWindow()) ? registerWindow() : nullptr; });
    add(QStringLiteral("scan done"), nullptr, [] { click(child<QPushButton>(registerWindow(), "AvbrytKnapp")); });

    // A supplier's price list from "&Fil": last month's imported, this month's
    // previewed before anything is saved.
    openRegister(QStringLiteral("prices"));
    const QString folder = QDir(qEnvironmentVariable("APPDATA")).filePath(QStringLiteral("Grossisten"));
    openPriceFile(QStringLiteral("november"), folder + QStringLiteral("/prisliste-november.csv"),
                  "Varenr;Tekst;Innpris\r\nA-1;R\xc3\xb8r 22 mm;12,00\r\nB-2;Bend 90;2,80\r\nC-3;Kran;95,00\r\n");
    add(QStringLiteral("november imported"), nullptr, [this] {
        expecting_ << QStringLiteral("TMsgForm");
        click(buttonWithText(modalNamed(QStringLiteral("TPrisfilForm")), QStringLiteral("&Importer")));
    });
    add(QStringLiteral("november summary"), [] { return modalNamed(QStringLiteral("TMsgForm")) != nullptr; }, [this] {
        QWidget* box = modalNamed(QStringLiteral("TMsgForm"));
        record(QStringLiteral("prices.imported"), windowText(box));
        click(buttonWithText(box, QStringLiteral("Nei"))); // no printed summary
    });
    openPriceFile(QStringLiteral("december"), folder + QStringLiteral("/prisliste-desember.csv"),
                  "Varenr;Tekst;Innpris\r\nA-1;R\xc3\xb8r 22 mm;14,20\r\nB-2;Bend 90;3,50\r\nC-3;Kran;89,50\r\n"
                  "D-4;Kuleventil 15 mm;64,00\r\nE-5;Pakning;tolv\r\n");
    add(QStringLiteral("changed prices"), nullptr, [this] {
        auto* tabs = modalNamed(QStringLiteral("TPrisfilForm"))->findChild<QTabWidget*>();
        if (!tabs || tabs->count() < 2)
            return fail(QStringLiteral("no lists in the preview"));
        QStringList lists;
        for (int i = 0; i < tabs->count(); ++i)
            lists << tabs->tabText(i);
        record(QStringLiteral("prices.lists"), lists.join(QLatin1Char('|')));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    });
    shot(QStringLiteral("17-prisfil"), [] { return modalNamed(QStringLiteral("TPrisfilForm")); });
    add(QStringLiteral("price file seen"), nullptr, [] { modalNamed(QStringLiteral("TPrisfilForm"))->close(); });
    add(QStringLiteral("prices done"), [] { return idle(registerWindow()); }, [this] {
        expecting_.clear();
        click(child<QPushButton>(registerWindow(), "AvbrytKnapp"));
    });

    openRegister(QStringLiteral("buying"));
    buyingTour();

    waitMainIdle(QStringLiteral("end"));
    add(QStringLiteral("end"), nullptr, [this] { expecting_.clear(); });
}
