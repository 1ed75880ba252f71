#pragma once
#include "app/core/Paths.h"
#include <QString>
#include <QStringList>

// The program's environment: command line, folders, the main INI file and the
// log switches. One instance lives for the whole run.
class Environment {
public:
    enum class Phase { BeforeStartup, Running, AfterShutdown };

    Phase phase = Phase::BeforeStartup;
    QStringList arguments; // arguments 1..N, as given
    QString mainIniFile = QStringLiteral("SKARVONA.INI");
    QString etcFolder = QStringLiteral("../etc/");
    bool logEnabled = false;
    bool verboseLog = false;
    bool install = false;
    // A run that only reads (--export): it makes no folder and no settings file.
    bool onlyReads = false;
    QString ipOverride;   // at most 15 characters
    QString userOverride; // at most 63 characters
    QString programPath;  // full path of the running program
};

Environment& Env();
void ResetEnvironment();

// Start-up and shutdown of the frame (the steps before the first window exists
// and after the last one is gone).
void ParseCommandLine(const QStringList& arguments);
void EnvironmentStartup(const QStringList& arguments);
void EnvironmentShutdown();

QString EtcFolder();
QString MainIniFile();
QString ProgramPath();
QString ProgramFolder();
QString ProgramFileName();

QString skarvonapath(const QString& kind);
// The folder skarvonapath gives for the kind, without creating or recording it.
QString FolderOfKind(const QString& kind);
void SetFolderPath(const QString& kind, const QString& path);
void CreateFolderTree();
const QStringList& FolderTreeKinds();
bool mkdirsafe(const QString& path);
QString BinFolder();
QString LogFolder();
QString LogFileName();
QString StdTextFileName();
void DeleteTempFiles(bool system);
void ClearFolder(const QString& folder);
QString UpdaterFileName();
// Starts the updater of the program's own folder and asks the program to end;
// an updater that is missing or that others could have changed is not run,
// and the program goes on. True when it was started.
bool StartUpdate();
bool CreateDesktopShortcut();
QString ChooseFolder(const QString& folder);

// A folder kind ("data\ff2") as a relative native path ("data/ff2").
QString KindToRelativePath(const QString& kind);
