#pragma once
#include "app/Environment.h"
#include "app/core/Paths.h"
#include <QString>
#include <QStringList>

// Start-up and shutdown of the frame (the steps before the first window exists
// and after the last one is gone).
void ParseCommandLine(const QStringList& arguments);
void EnvironmentStartup(const QStringList& arguments);
void EnvironmentShutdown();
// The start-up's line of who logged in from where (a verbose log only).
void LogLogin();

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
bool CreateDesktopShortcut();
QString ChooseFolder(const QString& folder);
