/*
 * Shows the system information window over a fresh data folder, checks its values and clicks
 * through what it can open. The usual path is start, which sets up the environment and shows the
 * form, then clicks whose launches the fixture collects in place of running them. The form reads
 * its values when first shown, so user, module name and temporary folder must be set before start.
 * Page, printer, shell launcher and environment variables outlive a test, and TearDown puts back
 * those that the fixture handles.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "app/platform/Shell.h"
#include "info/InfoLabel.h"
#include "info/ModuleName.h"
#include "info/isysinfo.h"
#include "print/PrinterPort.h"
#include "print/RecordingCanvas.h"
#include "print/TPrintForm.h"
#include "print/utskrift.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <optional>

#include <sqlite3.h>

namespace {

// The fields stand in the order of the launcher's arguments, and the recorder fills them by
// position.
struct Launch {
    QString file, parameters, folder;
};

// The system information window over a fresh data folder, with every start
// of a program or file recorded instead of done.
class SysInfoTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        ResetModuleName();
        ResetUtskrift();
        SetShellLauncher([this](const QString& file, const QString& parameters, const QString& folder) {
            launches.push_back({file, parameters, folder});
            return true;
        });
    }

    void TearDown() override
    {
        // The form goes first, before the state it was shown over is put back.
        form.reset();
        ResetPrintForm();
        ResetUtskrift();
        // The report test hands over the address of a printer on its own stack, which is gone by
        // now; the pointer must not stay behind.
        SetPrinter(nullptr);
        ResetModuleName();
        qunsetenv("USERPROFILE");
        // A variable that was not set is removed again, not left as an empty one.
        if (tmpDir)
            qputenv("TMPDIR", *tmpDir);
        else
            qunsetenv("TMPDIR");
        FrameFixture::TearDown();
    }

    // The startup has to come before show, which is when the labels are filled. The reference
    // holds until the next start or TearDown, since the fixture owns the form.
    TSysInfoForm& start(const QStringList& arguments)
    {
        EnvironmentStartup(arguments);
        form = std::make_unique<TSysInfoForm>();
        form->show();
        return *form;
    }

    // The files alone, in the order they were started, so that a test can compare the whole list
    // at once.
    QStringList launched() const
    {
        QStringList files;
        for (const Launch& l : launches)
            files << l.file;
        return files;
    }

    std::vector<Launch> launches;
    std::unique_ptr<TSysInfoForm> form;
    // Read when the fixture is built, before a test body can change the variable. The optional
    // keeps "not set" apart from "set to nothing".
    const std::optional<QByteArray> tmpDir =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
};

TEST_F(SysInfoTest, ValuesOfAFreshDataFolder)
{
    // The module name and the user come before start. The user decides the name of the second INI
    // file: "kari" gives KARI.INI.
    ClaimModuleName(QStringLiteral("Oppsett"));
    SetCurrentUser(QStringLiteral("kari"));
    TSysInfoForm& f = start({});
    const QString root = dataRoot();

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Skarvona systeminformasjon"));
    EXPECT_EQ(f.size(), QSize(527, 375));
    QStringList tabs;
    for (int i = 0; i < f.PageControl1->count(); ++i)
        tabs << f.PageControl1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Program", "Filer og mapper", "Windows", "Quadrel", "Tindravik", "Rapport"}));
    EXPECT_EQ(f.ModulLabel->text(), QStringLiteral("Oppsett"));
    EXPECT_EQ(f.Bilde->pixmap().size(), QSize(73, 73));

    // The log file takes the program's file name up to its first point, so "prog.exe" would give
    // "prog.log", and a name without a point is used whole.
    const std::vector<std::pair<QLabel*, QString>> expected = {
        {f.cProgramnavn, ProgramPath()},
        {f.InitVersjon, "5.13"},
        {f.BuildNr, "364"},
        {f.BuildDato, "30.01.2011"},
        {f.BuildId, "KRT"},
        {f.xmlv, "Skarvona XMLAPI 1.23"},
        {f.ParameterLabel, "Ingen parametere til programmet"},
        {f.n_fil, root + "etc/SKARVONA.INI"},
        {f.nb_fil, root + "etc/KARI.INI"},
        {f.eLogfil, root + "log/" + ProgramFileName().section('.', 0, 0) + ".log"},
        {f.cData, root + "data/"},
        {f.NotesLabel, ""},
        {f.Systemomraade, "/etc"},
        {f.Programdata, appData()},
        {f.HostsFil, root + "etc/hosts/hosts"},
        {f.LmhostsFil, root + "etc/hosts/lmhosts"},
        {f.QuadrelLabel, "Skarvona Quadrel"},
        {f.Versjon, "Versjon 1.7.1"},
        {f.Dato, "Oppdatert 10.01.2011"},
        {f.Bruker, "Enbruker"},
        {f.Peker, "Pekerstørrelse (datapointer) 256 bytes"},
        {f.HexCache, "Skrivebuffer AV"},
        {f.v_firma, "Tindravik CS 4.98"},
        // No data module: the embedded engine the program starts on.
        {f.EngineLabel, "SQLite versjon"},
        {f.v_Flash, QString::fromLatin1(sqlite3_libversion())},
        {f.TavlomatLabel, "Tavlomat 1.00  09.09.2010"},
    };
    for (const auto& [label, text] : expected)
        EXPECT_EQ(label->text(), text) << label->text().toStdString();
    // Without arguments the label says so and the list stays hidden; the next test has the
    // opposite case.
    EXPECT_FALSE(f.Parametere->isVisibleTo(&f));
    EXPECT_TRUE(f.Kompilator->text().contains(QStringLiteral(" og Qt 6."))) << f.Kompilator->text().toStdString();
    EXPECT_TRUE(f.MinneTotal->text().endsWith(QStringLiteral(" KB")));
    EXPECT_TRUE(f.MinneIBruk->text().endsWith(QStringLiteral(" %")));
    EXPECT_TRUE(f.v_platform->text().contains(QStringLiteral(" Version: ")));

    // The hand shows where a click opens something, and only there.
    for (InfoLabel* l : {f.Kompilator, f.n_fil, f.nb_fil, f.eLogfil, f.cData, f.Systemomraade, f.Programdata,
                          f.HostsFil, f.LmhostsFil, f.QuadrelLabel, f.v_firma, f.EngineLabel, f.v_Flash,
                          f.UtskriftLabel, f.ForhandsvisningLabel, f.RapportgeneratorLabel, f.TavlomatLabel})
        EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor) << l->text().toStdString();
    // This label is empty here, so it has nothing to open and must not look as if it had.
    EXPECT_FALSE(f.NotesLabel->opens());
    EXPECT_NE(f.NotesLabel->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(SysInfoTest, ArgumentsEachOnALine)
{
    TSysInfoForm& f = start({QStringLiteral("--debug"), QStringLiteral("-install")});
    EXPECT_EQ(f.ParameterLabel->text(), QStringLiteral("Parameter:"));
    EXPECT_EQ(f.Parametere->toPlainText(), QStringLiteral("--debug\n-install"));
    EXPECT_TRUE(f.Parametere->isVisibleTo(&f));
}

TEST_F(SysInfoTest, ValuesAreReadOnceWhenShown)
{
    TSysInfoForm& f = start({});
    // Changed after the first show. A window that read its values again would now list "--debug"
    // when it comes back.
    Env().arguments = {QStringLiteral("--debug")};
    f.hide();
    f.show();
    EXPECT_EQ(f.ParameterLabel->text(), QStringLiteral("Ingen parametere til programmet"));
}

TEST_F(SysInfoTest, FilesFoldersAndPagesOpenThroughTheDesktop)
{
    // Set before start, or the window would show the temporary folder of the machine running the
    // test. TearDown restores it.
    qputenv("TMPDIR", tempPath("temp").toLocal8Bit());
    QDir().mkpath(tempPath("temp"));
    SetCurrentUser(QStringLiteral("kari"));
    TSysInfoForm& f = start({});
    EXPECT_EQ(f.TempMappe->text(), tempPath("temp"));
    // These must exist, as a click on a missing file gives a message instead of a launch.
    for (QLabel* l : {f.nb_fil, f.HostsFil, f.LmhostsFil})
        writeFile(l->text(), "x");
    writeFile(f.eLogfil->text(), "x");

    // The clicks follow the order of the list below, because the two are compared entry by entry.
    for (InfoLabel* l : {f.n_fil, f.nb_fil, f.eLogfil, f.cData, f.Systemomraade, f.Programdata, f.TempMappe,
                          f.HostsFil, f.LmhostsFil})
        l->click();
    const QStringList shown = {f.n_fil->text(),         f.nb_fil->text(),      f.eLogfil->text(),
                               f.cData->text(),         QStringLiteral("/etc"), appData(),
                               tempPath("temp"),        f.HostsFil->text(),    f.LmhostsFil->text()};
    EXPECT_EQ(launched(), shown);
    // Files and folders are started by name alone; parameters and a working folder stay empty.
    for (const Launch& l : launches)
        EXPECT_TRUE(l.parameters.isEmpty() && l.folder.isEmpty()) << l.file.toStdString();

    // A caption opens what its row shows; the web pages go to the browser.
    launches.clear();
    // The caption is found by its text among the form's labels, and the ASSERT after the loop
    // catches a caption that is gone or reworded.
    InfoLabel* hostsCaption = nullptr;
    for (InfoLabel* l : f.findChildren<InfoLabel*>())
        if (l->text() == QStringLiteral("Hosts:"))
            hostsCaption = l;
    ASSERT_TRUE(hostsCaption);
    hostsCaption->click();
    f.Kompilator->click();
    f.v_firma->click();
    f.EngineLabel->click();
    const QStringList pages = launched();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_EQ(pages[0], f.HostsFil->text());
    EXPECT_TRUE(pages[1].startsWith(QStringLiteral("https://")));
    EXPECT_EQ(pages[2], QStringLiteral("https://www.skarvona.no/tindravik/"));
    // No data module is open, so the engine's page is that of SQLite, in step with the "SQLite
    // versjon" label.
    EXPECT_EQ(pages[3], QStringLiteral("https://www.sqlite.org/"));
    // The launches were cleared halfway, so the first round is added from shown to cover both.
    for (const QString& file : launched() + shown) {
        EXPECT_FALSE(file.contains(QStringLiteral("notepad"), Qt::CaseInsensitive));
        EXPECT_FALSE(file.contains(QStringLiteral("explorer"), Qt::CaseInsensitive));
    }
}

TEST_F(SysInfoTest, MissingFileIsSaidAndNothingStarts)
{
    SetCurrentUser(QStringLiteral("kari"));
    TSysInfoForm& f = start({});
    // The premise of the test: setting a user and starting up must not have made this file.
    ASSERT_FALSE(QFile::exists(f.nb_fil->text()));
    auto said = AnswerModal(QStringLiteral("Ok"));
    f.nb_fil->click();
    EXPECT_TRUE(said->answered);
    EXPECT_TRUE(said->texts.contains(QStringLiteral("Finner ikke")));
    EXPECT_TRUE(said->texts.contains(f.nb_fil->text()));

    // The shell's own failure is said too.
    SetShellLauncher([](const QString&, const QString&, const QString&) { return false; });
    auto failed = AnswerModal(QStringLiteral("Ok"));
    f.cData->click();
    EXPECT_TRUE(failed->texts.contains(QStringLiteral("Kan ikke åpne")));
    // The second launcher records nothing, so this speaks for the first click: a missing file
    // never gets as far as the launcher.
    EXPECT_TRUE(launches.empty());
}

TEST_F(SysInfoTest, QuadrelRunsOnlyWhenInstalledAndTrusted)
{
    TSysInfoForm& f = start({});
    QDir().mkpath(tempPath("bin"));
    // Moved after the window was shown. The click must look beside the current program path, as
    // the message's path shows.
    Env().programPath = tempPath("bin/uttak");
    const QString quadrel = tempPath("bin/quadrel");

    auto missing = AnswerModal(QStringLiteral("Ok"));
    f.QuadrelLabel->click();
    EXPECT_TRUE(missing->texts.contains(QStringLiteral("Skarvona Quadrel er ikke installert."))) << missing->texts.join('|').toStdString();
    EXPECT_TRUE(missing->texts.contains(quadrel));

    writeFile(quadrel, "#!/bin/sh\n");
    // Executable, but writable by others as well, and that alone is enough for a refusal: the next
    // attempt differs only in the permissions for others.
    QFile::setPermissions(quadrel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther |
                                       QFile::ExeOther | QFile::ReadOther);
    auto refused = AnswerModal(QStringLiteral("Ok"));
    f.QuadrelLabel->click();
    EXPECT_TRUE(refused->texts.contains(QStringLiteral("Skarvona Quadrel blir ikke startet."))) << refused->texts.join('|').toStdString();
    // Still nothing after two clicks, so the single launch below belongs to the third.
    EXPECT_TRUE(launches.empty());

    QFile::setPermissions(quadrel, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f.QuadrelLabel->click();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].file, quadrel);
    // Unlike a document, the program is given a working folder, the one it lies in.
    EXPECT_EQ(launches[0].folder, tempPath("bin"));
}

TEST_F(SysInfoTest, ReportTabPreviewsAndPrintsTheTestPage)
{
    TSysInfoForm& f = start({});
    Page().PageDrawProc = [] {};
    f.ForhandsvisningLabel->click();
    ASSERT_TRUE(Page().PageDrawProc.target<void (*)()>());
    EXPECT_EQ(*Page().PageDrawProc.target<void (*)()>(), &TestPage);
    ASSERT_TRUE(PrintForms().form);
    EXPECT_TRUE(PrintForms().form->isVisible());
    // Over a modal window the preview takes input only as one of its windows.
    QWindow* preview = PrintForms().form->windowHandle();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->transientParent(), f.windowHandle());

    Page().PageDrawProc = [] {};
    RecordingPrinter printer;
    SetPrinter(&printer);
    f.UtskriftLabel->click();
    // The print dialog must come before anything is drawn, and the job must be brought to its end.
    EXPECT_EQ(printer.events.first(), QStringLiteral("dialog"));
    EXPECT_EQ(printer.events.last(), QStringLiteral("end"));
    bool heading = false;
    for (const auto* t : printer.recorder.texts())
        heading = heading || t->text == QStringLiteral("Test utskrift");
    EXPECT_TRUE(heading);

    // The preview outlives this window, so closing must release the tie, or it would remain bound
    // to a window that is going away.
    f.accept();
    EXPECT_EQ(preview->transientParent(), nullptr);
}

TEST_F(SysInfoTest, PictureMakesADesktopShortcut)
{
    // Puts the desktop under the test's own folder. The test makes neither "profil" nor
    // "Skrivebord", so the double click has to see to them.
    qputenv("USERPROFILE", tempPath("profil").toLocal8Bit());
    TSysInfoForm& f = start({});
    QTest::mouseDClick(f.Bilde, Qt::LeftButton);
    const QString shortcut = tempPath("profil/Skrivebord/") + ProgramFileName() + QStringLiteral(".URL");
    EXPECT_TRUE(readFile(shortcut).contains("IconFile=" + ProgramPath().toUtf8())) << shortcut.toStdString();

    // A desktop that cannot take it is said.
    writeFile(tempPath("fil"), "x");
    // The profile is now an ordinary file, in which no desktop folder can be made. The window
    // stays open across the change, so the variable has to be read at the double click.
    qputenv("USERPROFILE", tempPath("fil").toLocal8Bit());
    auto said = AnswerModal(QStringLiteral("Ok"));
    QTest::mouseDClick(f.Bilde, Qt::LeftButton);
    EXPECT_TRUE(said->texts.contains(QStringLiteral("Kan ikke lage snarvei på skrivebordet.")));
}

TEST_F(SysInfoTest, ShownModallyOverTheMainWindow)
{
    // The start helper is not used, because ShowSystemInfo makes and runs its own form; the
    // startup is therefore called by hand.
    EnvironmentStartup({});
    QWidget main;
    main.setObjectName(QStringLiteral("VareVindu"));
    main.setGeometry(40, 60, 900, 700);
    main.show();
    QPoint centre;
    QString title;
    // Title and centre are taken in the callback, while the window is up; ShowSystemInfo returns
    // only when it has closed.
    auto closed = AnswerModal(QStringLiteral("Lukk"), [&](QWidget* w) {
        title = w->windowTitle();
        centre = w->frameGeometry().center();
    });
    ShowSystemInfo();
    EXPECT_TRUE(closed->answered);
    EXPECT_EQ(title, QStringLiteral("Skarvona systeminformasjon"));
    // The frames are compared, title bars included, and the main window is larger than the 527 by
    // 375 form, so the form can lie centred within it.
    EXPECT_EQ(centre, main.frameGeometry().center());
}

} // namespace
