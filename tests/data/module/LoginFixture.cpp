/*
 * Gives login tests a fixed Windows user name, kari, and settings files in a folder of their own,
 * and clears the remembered client configuration and alias dialog before and after each test.
 */
#include "LoginFixture.h"

#include "app/core/IniDocument.h"
#include "app/IniStore.h"
#include "app/kt_reg.h"
#include "data/Dbdialog.h"
#include "data/engine/ClientConfig.h"

#include <QDir>

void LoginFixture::SetUp()
{
    FrameFixture::SetUp();
    // qgetenv gives an empty value both for an unset and for an empty variable, so this flag
    // decides whether TearDown restores or removes it.
    hadUserName_ = qEnvironmentVariableIsSet("USERNAME");
    oldUserName_ = qgetenv("USERNAME");
    qputenv("USERNAME", "kari");
    QDir().mkpath(etc());
    Env().etcFolder = etc();
    Env().mainIniFile = mainFile();
    Settings().openMain(mainFile());
    ResetClientConfig();
    ResetAliasdialog();
}

void LoginFixture::TearDown()
{
    ResetAliasdialog();
    ResetClientConfig();
    if (hadUserName_)
        qputenv("USERNAME", oldUserName_);
    else
        qunsetenv("USERNAME");
    FrameFixture::TearDown();
}

QString LoginFixture::onDisk(const QString& file, const QString& key)
{
    return IniDocument::load(file).value(QStringLiteral("STANDARD"), key);
}
