/*
 * Opens the about box and checks its texts, its place on the screen and what its buttons lead to.
 * The fixture's launcher notes the file and reports success, so a program start counts as done
 * although nothing runs. ShowAboutBox is modal and needs its answer set up beforehand, while the
 * tests that click buttons show a TAboutBox of their own.
 */
#include "FrameFixture.h"
#include "ModalAnswer.h"

#include "app/Program.h"
#include "app/Updater.h"
#include "app/kt_reg.h"
#include "app/platform/Shell.h"
#include "info/Infobox.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <sqlite3.h>

namespace {

class AboutBoxTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        EnvironmentStartup({});
        SetShellLauncher([this](const QString& file, const QString&, const QString&) {
            launched << file;
            return true;
        });
    }

    QStringList launched;
};

TEST_F(AboutBoxTest, ShownModallyInTheMiddleOfTheScreen)
{
    QRect geometry;
    // Measured in the callback, while the window still exists.
    auto closed = AnswerModal(QStringLiteral("OK"), [&](QWidget* w) { geometry = w->frameGeometry(); });
    ShowAboutBox();
    ASSERT_TRUE(closed->answered);
    EXPECT_EQ(closed->title, QStringLiteral("Program informasjon"));
    EXPECT_EQ(geometry.center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    for (const char* text : {"Tindravik versjon 4.98-364-KRT", "30.01.2011", "Client / Server", "Utvikler-team:"})
        EXPECT_TRUE(closed->texts.contains(QString::fromUtf8(text))) << text;
    // No data module: the embedded engine the program starts on.
    EXPECT_TRUE(closed->texts.contains(QStringLiteral("Databaser: SQLite ") + QString::fromLatin1(sqlite3_libversion())));
}

TEST_F(AboutBoxTest, UpdateEndsTheProgramOnlyWhenTheUpdaterStarts)
{
    QDir().mkpath(tempPath("bin"));
    // The updater is looked for beside the program, so moving the program path to an empty folder
    // makes it missing.
    Env().programPath = tempPath("bin/uttak");
    TAboutBox box;
    box.show();

    auto said = AnswerModal(QStringLiteral("Ok"));
    box.OppdaterKnapp->click();
    EXPECT_TRUE(said->texts.contains(QStringLiteral("Oppdateringsprogrammet er ikke installert.")));
    EXPECT_TRUE(box.isVisible());
    // Without an updater the box stays open and the program goes on.
    EXPECT_FALSE(Program().terminateRequested);

    const QString updater = tempPath("bin/") + UpdaterFileName();
    writeFile(updater, "#!/bin/sh\n");
    // The same click now finds an executable file: it is started, the program is asked to end and
    // the box closes as accepted.
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    box.OppdaterKnapp->click();
    EXPECT_EQ(launched, QStringList{updater});
    EXPECT_TRUE(Program().terminateRequested);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(AboutBoxTest, SystemInformationFromTheBox)
{
    TAboutBox box;
    box.show();
    auto closed = AnswerModal(QStringLiteral("Lukk"));
    box.SysInfoKnapp->click();
    EXPECT_TRUE(closed->answered);
    EXPECT_EQ(closed->title, QStringLiteral("Skarvona systeminformasjon"));
    EXPECT_TRUE(box.isVisible());
}

} // namespace
