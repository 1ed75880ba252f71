#pragma once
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

QString EtcFolder();
QString MainIniFile();
QString ProgramPath();
QString ProgramFolder();
QString ProgramFileName();
