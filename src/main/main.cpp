#include "app/Program.h"
#include "app/QtOversettelse.h"
#include "app/dialogs/FeilBox.h"
#include "app/dialogs/ModalOwner.h"
#include "app/dialogs/SuiteForms.h"
#include "app/kt_reg.h"
#include "data/Dbdialog.h"
#include "data/bruker.h"
#include "data/datafile.h"
#include "export/htmldata.h"
#include "export/sql_vare.h"
#include "info/Infodlg.h"
#include "info/ModuleName.h"
#include "items/VareForm.h"
#include "items/Velgvare.h"
#include "main/CreateAliasCommand.h"
#include "main/ExportCommand.h"
#include "main/StartOptions.h"
#include "print/PrinterPort.h"
#include "print/TPrintForm.h"
#include "print/TablePrint.h"
#include "tools/KalkulatorUnit.h"
#include "tools/ftpunit.h"
#include "withdrawal/Vareutak.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    // An export and --create-alias run without a window, so also where no display is.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (const std::optional<int> answered = AnswerInfoOption(arguments))
        return *answered;
    QString wrong;
    if (const auto command = ParseExportCommand(arguments, &wrong)) {
        QCoreApplication app(argc, argv);
        return RunExportCommand(*command);
    }
    if (const auto command = wrong.isEmpty() ? ParseCreateAliasCommand(arguments, &wrong) : std::nullopt) {
        QCoreApplication app(argc, argv);
        return RunCreateAliasCommand(*command);
    }
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "uttak: %s\n", wrong.toLocal8Bit().constData());
        return 2;
    }

    if (!HasGraphicalSession(arguments)) {
        std::fprintf(stderr, "uttak: vinduene trenger en grafisk økt (DISPLAY eller WAYLAND_DISPLAY er ikke satt); "
                             "--export går uten\n");
        return 1;
    }
    QApplication app(argc, argv);
    if (const std::optional<QString> unknown = UnknownStartOption(app.arguments().mid(1))) {
        std::fprintf(stderr, "uttak: ukjent valg \"%s\" (se uttak --help)\n", unknown->toLocal8Bit().constData());
        return 2;
    }
    InstallQtOversettelse(app);
    app.setQuitOnLastWindowClosed(false);
    // Every window carries the program's icon; the desktop finds its entry by this name.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/uttak/no.skarvona.Vareuttak.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("no.skarvona.Vareuttak"));
    InstallTerminationSignals();
    // A modal window belongs to the window it was opened from.
    InstallModalOwners(app);
    // A file the frame cannot open, write or close is shown in a "FEIL" box.
    InstallFeilBox();

    EnvironmentStartup(app.arguments().mid(1));
    // The login window fetches the configuration over FTP when asked to.
    InstallFtpLoginHook();
    // Ctrl+P in any table window prints the table, Ctrl+F8 shows it as a page.
    InstallTablePrint();
    InstallTabellSomHtml();
    // Shift+F1 in any table window, and the "Info" entries, describe the table.
    InstallTableInfo();
    SetApplicationTitle(QStringLiteral("Registrering av vareuttak"));

    // The windows and the data module of the run, in their order of creation;
    // each lives to the end. Creating the data module connects and may end
    // the program at once, after which nothing more is made.
    std::vector<std::unique_ptr<QObject>> windows;
    QWidget* mainWindow = nullptr;
    const std::vector<std::function<std::unique_ptr<QObject>()>> startup = {
        [&mainWindow] {
            auto window = std::make_unique<TVareVindu>();
            mainWindow = window.get();
            return window;
        },
        [] { Aliasdialog(); return nullptr; },
        [] { return std::make_unique<TJaNeiAvbrytForm>(); },
        [] { return std::make_unique<TBildeForm>(); },
        // The settings dialog is made where it is opened; here it only
        // takes the module's name, as it did when it was made at start-up.
        [] { ClaimModuleName(QStringLiteral("Oppsett")); return nullptr; },
        [] {
            auto module = std::make_unique<TDataFiler>(DefaultEngine());
            module->DataFilerCreate();
            return module;
        },
        [] { return std::make_unique<TBrukerform>(); },
        [] { return std::make_unique<TInputForm>(); },
        [] {
            PrintForms().form = std::make_unique<TPrintForm>();
            return nullptr;
        },
        [] { return std::make_unique<TProgForm>(); },
        [] { return std::make_unique<TKalkulatorForm>(); },
        [] {
            SqlVareForms().form = std::make_unique<Tsql_vareform>();
            return nullptr;
        },
    };
    for (const auto& create : startup) {
        if (Program().halted)
            break;
        if (auto made = create())
            windows.push_back(std::move(made));
    }

    RunMessageLoop(mainWindow);

    // The windows that show the data module's tables go before it.
    ResetVareUttakForm();
    ResetVareForm();
    ResetSqlVareForm();
    ResetPrintForm(); // keeps its zoom and place in the settings
    if (!windows.empty() && windows.front().get() == mainWindow)
        windows.front().reset();
    while (!windows.empty())
        windows.pop_back();
    ResetAliasdialog();
    ResetPrinter(); // the printer goes before the application
    EnvironmentShutdown();
    return Program().exitCode;
}
