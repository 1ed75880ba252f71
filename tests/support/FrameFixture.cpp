/*
 * Gives each test its own folders inside one temporary directory and returns the frame's shared
 * state to its starting point. SetUp creates the folders and points APPDATA and the working
 * directory at them before it calls ResetFrame. TearDown resets again, drops queued modal answers
 * and fails the test if an unexpected window was seen.
 */
#include "FrameFixture.h"

#include "ModalAnswer.h"
#include "app/Felles.h"
#include "app/IniStore.h"
#include "app/Program.h"
#include "app/dialogs/MsgForm.h"
#include "app/dialogs/Prosess.h"
#include "app/platform/MachineInfo.h"
#include "app/platform/Shell.h"
#include "app/kt_reg.h"
#include "app/textfil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ResetFrame()
{
    ResetEnvironment();
    ResetSettings();
    ResetLog();
    ResetProgram();
    ResetFelles();
    ResetMachineInfo();
    ResetShell();
    ResetMsgForm();
    ResetStatusWindow();
    StatusWindows().trace = nullptr;
}

void FrameFixture::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("appdata"));
    QDir(dir_.path()).mkpath(QStringLiteral("cwd"));
    qputenv("APPDATA", appData().toLocal8Bit());
    qunsetenv("USERPROFILE");
    // Has to be read before setCurrent, since TearDown goes back to it.
    oldCwd_ = QDir::currentPath();
    QDir::setCurrent(workFolder());
    ResetFrame();
}

void FrameFixture::TearDown()
{
    ResetFrame();
    ClearModalAnswers();
    // Leaves the temporary directory before dir_ is destroyed and removes it.
    QDir::setCurrent(oldCwd_);
    EXPECT_EQ(TakeUnexpectedModals(), QStringList());
}

QString FrameFixture::appData() const
{
    return dir_.path() + QStringLiteral("/appdata");
}

QString FrameFixture::dataRoot() const
{
    return appData() + QStringLiteral("/Skarvona/");
}

QString FrameFixture::workFolder() const
{
    return dir_.path() + QStringLiteral("/cwd/");
}

QString FrameFixture::tempPath(const QString& name) const
{
    return dir_.path() + QLatin1Char('/') + name;
}

void FrameFixture::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray FrameFixture::readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
