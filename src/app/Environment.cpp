/*
 * Holds one environment on the heap, made at first use, and answers the program path questions
 * from it.
 */
#include "app/Environment.h"

#include "app/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

Environment* freshEnvironment()
{
    auto* e = new Environment;
    // Without an application object there is no path to ask for, and programPath stays empty.
    if (QCoreApplication::instance())
        e->programPath = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return e;
}

Environment*& instance()
{
    static Environment* e = freshEnvironment();
    return e;
}

} // namespace

Environment& Env()
{
    return *instance();
}

// References taken from Env() earlier die with the old object; fetch them again afterwards.
void ResetEnvironment()
{
    delete instance();
    instance() = freshEnvironment();
}

QString EtcFolder() { return Env().etcFolder; }
QString MainIniFile() { return Env().mainIniFile; }
QString ProgramPath() { return Env().programPath; }

QString ProgramFolder()
{
    return WithTrailingSeparator(QDir::toNativeSeparators(QFileInfo(Env().programPath).absolutePath()));
}

QString ProgramFileName()
{
    return QFileInfo(Env().programPath).fileName();
}
