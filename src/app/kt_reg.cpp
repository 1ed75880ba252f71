/*
 * Builds the program's environment from the command line and the main settings file, keeps the
 * record of where each kind of folder lies, and takes it all down at shutdown. EnvironmentStartup
 * must run first: it opens the settings that the folder functions read and write, and only then
 * can the log get its file name. The folder functions meet in skarvonapath, which looks a kind up,
 * creates its folder if allowed, and records the answer. Clearing of temporary folders goes
 * through ClearFolder, which turns away very short paths.
 */
#include "app/kt_reg.h"
#include "app/WindowSystem.h"

#include "app/core/IniDocument.h"
#include "app/IniStore.h"
#include "app/keys/FolderKeys.h"
#include "app/keys/SystemKeys.h"
#include "app/core/Paths.h"
#include "app/platform/MachineInfo.h"
#include "app/textfil.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString kIniName = QStringLiteral("SKARVONA.INI");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Empties a folder depth first. The folder must end with a separator, since file names are
// appended to it directly. With top set the folder itself stays; the recursion passes false, so
// subfolders go once they are empty. A failure is logged and the rest is still tried.
void clearFolderTree(const QString& folder, bool top)
{
    if (Env().verboseLog)
        WriteLog(QStringLiteral("Sletter mappen ") + folder);
    // Hidden and System bring in dot files, sockets and broken links, which would otherwise stay
    // behind and make rmdir fail. Without NoDotAndDotDot the recursion would climb into the
    // parent.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // A link is removed as a link: its target may lie outside the folder.
        if (entry.isDir() && !entry.isSymLink()) {
            clearFolderTree(WithTrailingSeparator(native(entry.filePath())), false);
            continue;
        }
        const QString name = folder + entry.fileName();
        // Links are left out because changing permissions follows the link and would alter its
        // target.
        if (!entry.isSymLink() && !(entry.permissions() & QFileDevice::WriteOwner))
            QFile::setPermissions(name, entry.permissions() | QFileDevice::WriteOwner);
        if (Env().verboseLog)
            WriteLog(QStringLiteral("Sletter ") + name);
        if (!QFile::remove(name))
            WriteLog(QStringLiteral("FEIL: kan ikke slette filen ") + name);
    }
    if (!top && !QDir().rmdir(folder))
        WriteLog(QStringLiteral("FEIL: kan ikke slette mappen ") + folder);
}

} // namespace

// Records the switches in the shared environment; unknown arguments are passed over. When a switch
// is repeated the last one wins.
void ParseCommandLine(const QStringList& arguments)
{
    Environment& env = Env();
    env.arguments = arguments;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // A switch at the very end has no value and gets an empty one; for "-ip" that equals no
        // override, since IpAddress tests for empty.
        const QString value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (arg == QLatin1String("--debug")) {
            env.logEnabled = env.verboseLog = true;
        } else if (arg == QLatin1String("-install")) {
            env.logEnabled = env.verboseLog = env.install = true;
        } else if (arg == QLatin1String("-ip")) {
            // 15 characters hold the longest dotted IPv4 address, 255.255.255.255.
            env.ipOverride = value.left(15);
        } else if (arg == QLatin1String("--user")) {
            env.userOverride = value.left(63);
        }
    }
}

// The order matters here: switches, settings file, folder tree, log, clean-up. Each step uses what
// the one before has put in place.
void EnvironmentStartup(const QStringList& arguments)
{
    Environment& env = Env();
    ParseCommandLine(arguments);

    // A settings file in the current directory wins over the one in the data root's etc folder.
    const QString local = QDir::current().absoluteFilePath(kIniName);
    env.etcFolder = QFileInfo::exists(local) ? WithTrailingSeparator(native(QDir::currentPath()))
                                             : DataRoot() + QStringLiteral("etc") + QDir::separator();
    if (!QFileInfo(env.etcFolder).isDir()) {
        env.etcFolder = DataRoot() + QStringLiteral("etc") + QDir::separator();
        if (!env.onlyReads)
            QDir().mkpath(env.etcFolder);
    }
    // The file's path is made absolute first and the folder is then taken from it, so the two
    // agree even if the current directory changes later.
    env.mainIniFile = native(QFileInfo(env.etcFolder + kIniName).absoluteFilePath());
    env.etcFolder = WithTrailingSeparator(native(QFileInfo(env.mainIniFile).absolutePath()));

    // The settings must be open, and marked read-only where that applies, before SetFolderPath
    // below writes the first value.
    Settings().openMain(env.mainIniFile);
    Settings().readOnly = env.onlyReads;
    env.phase = Environment::Phase::Running;
    SetFolderPath(QStringLiteral("etc"), env.etcFolder);

    // The tree is laid out when the data folder is missing or "-install" was given, but not in a
    // run that only reads.
    if (!env.onlyReads && (!QFileInfo(DataRoot() + QStringLiteral("data")).isDir() || env.install))
        CreateFolderTree();

    env.logEnabled = ReadIniBool(ini::LogToFile);
    // LogFileName goes through skarvonapath, so this may create and record the log folder. The
    // name must be set before ClearLog and before the lines written below.
    Log().fileName = LogFileName();
    if (ReadIniBool(ini::ClearLogFileOnStartup))
        ClearLog();
    if (ReadIniBool(ini::DeleteTemporaryFiles))
        DeleteTempFiles(ReadIniBool(ini::DeleteSystemTemporaryFiles));
    // A verbose log asked for on the command line stays on. Otherwise the setting needs the log
    // itself: VerboseLogging on with LogToFile off gives false.
    if (!env.verboseLog)
        env.verboseLog = ReadIniBool(ini::VerboseLogging) && env.logEnabled;

    if (env.logEnabled) {
        WriteLog(QStringLiteral("START: ") + ProgramPath());
        WriteLog(QStringLiteral("INIFIL: ") + env.mainIniFile);
        WriteLog(QStringLiteral("BRUKER: ") + CurrentUser());
        if (env.verboseLog)
            LogLogin();
    }
}

// Does its work once: the phase leaves Running at the end, so a second call, or one without a
// start-up before it, returns at once.
void EnvironmentShutdown()
{
    Environment& env = Env();
    if (env.phase != Environment::Phase::Running)
        return;
    // Found out before saving, and kept for the log lines further down.
    const bool readOnly = IsReadOnlyOnDisk(env.mainIniFile);
    if (!readOnly) {
        // The user's file says for itself when it cannot be written.
        Settings().saveUser();
        if (!Settings().saveMain())
            WriteLog(QStringLiteral("INI-CRASH i KT_REG.PAS"));
    }
    Settings().close();

    if (env.verboseLog) {
        if (readOnly)
            WriteLog(QStringLiteral("ADVARSEL: ") + env.mainIniFile
                     + QStringLiteral(" er skrivebeskyttet og vil ikke bli lagret."));
        else
            WriteLog(QStringLiteral("Oppdaterer ") + env.mainIniFile);
        WriteLog(QStringLiteral("AVSLUTTER PROGRAM. ") + QString::number(ErrorCount())
                 + QStringLiteral(" feilmeldinger og ") + QString::number(WarningCount())
                 + QStringLiteral(" advarsler"));
    }

    // Cleared last, after the closing lines have been written to the log.
    Log().fileName.clear();
    env.etcFolder.clear();
    env.mainIniFile.clear();
    env.phase = Environment::Phase::AfterShutdown;
}

void LogLogin()
{
    WriteLog(QStringLiteral("LOGIN: ") + LogonUserName() + QStringLiteral("  node: ") + ComputerName()
             + QLatin1Char('.') + TcpDomain() + QStringLiteral(" IP:") + IpAddress());
}

// Records the folder in the settings without creating it or checking that it exists. The separator
// is added here, so callers may leave it out.
void SetFolderPath(const QString& kind, const QString& path)
{
    WriteIniString(ini::Folder(kind), WithTrailingSeparator(path));
}

namespace {

// The kind's recorded folder, or its place under the data root while none is.
QString recordedOrDefault(const QString& kind)
{
    const QString path = ReadIniString(ini::Folder(kind));
    return path.isEmpty() ? DataRoot() + KindToRelativePath(kind) + QDir::separator() : path;
}

} // namespace

// An empty kind gives the data root, as in skarvonapath.
QString FolderOfKind(const QString& kind)
{
    return kind.isEmpty() ? DataRoot() : WithTrailingSeparator(recordedOrDefault(kind));
}

// More than a lookup: it may create the folder, and it writes the path back and saves the
// settings. After the first call the default is thus a recorded value. An empty kind returns the
// data root and records nothing.
QString skarvonapath(const QString& kind)
{
    const QString base = DataRoot();
    if (kind.isEmpty())
        return base;
    QString path = recordedOrDefault(kind);
    // A configured folder outside the data root is the user's business, and a
    // run that only reads makes none: never create those.
    if (!QFileInfo(path).isDir() && kind != QLatin1String("bin") && path.contains(base) && !Env().onlyReads) {
        WriteLog(QStringLiteral("kt_reg.skarvonapath(") + kind + QStringLiteral("): Lager mappen ") + path);
        QDir().mkpath(path);
    }
    path = WithTrailingSeparator(path);
    SetFolderPath(kind, path);
    SaveSettings();
    return path;
}

// A parent must stand before its children, as mkdirsafe makes one level at a time: "export", then
// "export\html", then "export\html\varer".
const QStringList& FolderTreeKinds()
{
    static const QStringList kinds = {
        QStringLiteral("archive"),   QStringLiteral("backup"),       QStringLiteral("data"),
        QStringLiteral("data\\quadrel"), QStringLiteral("data\\pcalc"), QStringLiteral("data\\ff2"),
        QStringLiteral("data\\docs"), QStringLiteral("data\\tfm"),    QStringLiteral("etc"),
        QStringLiteral("export"),    QStringLiteral("export\\xml"),   QStringLiteral("export\\pdf"),
        QStringLiteral("export\\csv"), QStringLiteral("export\\html"), QStringLiteral("export\\html\\varer"),
        QStringLiteral("import"),    QStringLiteral("images"),       QStringLiteral("spool"),
        QStringLiteral("tmp"),       QStringLiteral("xml"),          QStringLiteral("log"),
        QStringLiteral("maler"),     QStringLiteral("maler\\docs"),  QStringLiteral("maler\\ff2"),
    };
    return kinds;
}

// Records the program's own folders, then creates and records the kinds of the tree under the data
// root.
void CreateFolderTree()
{
    BinFolder();
    // The doc folder lies beside the program's folder: "/x/bin/../doc" is cleaned to "/x/doc".
    SetFolderPath(QStringLiteral("doc"),
                  native(QDir::cleanPath(ProgramFolder() + QStringLiteral("../doc"))));
    const QString root = DataRoot();
    // Made with its parents here, since mkdirsafe below cannot make missing parents.
    QDir().mkpath(root);
    for (const QString& kind : FolderTreeKinds()) {
        const QString folder = root + KindToRelativePath(kind);
        // The result is not used: a folder that exists already gives false, and its path is
        // recorded all the same.
        mkdirsafe(folder);
        SetFolderPath(kind, folder);
    }
}

// True only when this call made the folder. One that exists, or whose parent is missing, gives
// false and a log line with the error number. The mode 0777 is narrowed by the process's umask.
bool mkdirsafe(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
        WriteLog(QStringLiteral("Oppretter mappen ") + path);
        return true;
    }
    WriteLog(QStringLiteral("FEIL: [mkdirsafe:") + QString::number(errno)
             + QStringLiteral("] kan ikke opprette mappen ") + path);
    return false;
}

// The program's folder is recorded anew before the lookup, so an older record does not survive a
// moved program.
QString BinFolder()
{
    SetFolderPath(QStringLiteral("bin"), ProgramFolder());
    return skarvonapath(QStringLiteral("bin"));
}

QString LogFolder()
{
    QString folder = skarvonapath(QStringLiteral("log"));
    // skarvonapath does not create a recorded folder outside the data root. If such a folder is
    // gone, the log moves to the data root's own and the new place is recorded, so the second
    // lookup finds it.
    if (!QFileInfo(folder).isDir()) {
        const QString fallback = DataRoot() + QStringLiteral("log") + QDir::separator();
        SetFolderPath(QStringLiteral("log"), fallback);
        if (!Env().onlyReads)
            QDir().mkpath(fallback);
        folder = skarvonapath(QStringLiteral("log"));
    }
    return folder;
}

QString LogFileName()
{
    return LogFolder() + ChangeExt(ProgramFileName(), QStringLiteral("log"));
}

QString StdTextFileName()
{
    return EtcFolder() + QFileInfo(ChangeExt(ProgramPath(), QStringLiteral("TXT"))).fileName();
}

void DeleteTempFiles(bool system)
{
    WriteLog(QStringLiteral("Sletter midlertidige filer opprettet av Skarvona programmer"));
    const QString tmp = skarvonapath(QStringLiteral("tmp"));
    // The folder comes from the settings and could point anywhere. It is cleared only if its path
    // contains "tmp" in some case and is longer than a bare drive such as "C:\", three characters.
    if (tmp.size() > 3 && tmp.toUpper().contains(QLatin1String("TMP")))
        ClearFolder(tmp);
    if (!system)
        return;
    const QString temp = TempFolder() + QDir::separator();
    // With TEMP unset the path is only the separator, one character, and nothing in this block
    // runs.
    if (temp.size() > 3 && temp.toUpper().contains(QLatin1String("TEMP"))) {
        WriteLog(QStringLiteral("Sletter midlertidige filer i Windows"));
        ClearFolder(temp);
        // With WINDIR unset this becomes "/temp/", six characters, which ClearFolder turns away.
        ClearFolder(qEnvironmentVariable("WINDIR") + QDir::separator() + QStringLiteral("temp")
                    + QDir::separator());
    }
    const QString spool = SpoolDirectory();
    // An empty answer fails this test, so no spool is cleared then.
    if (spool.toUpper().contains(QLatin1String("SPOOL"))) {
        WriteLog(QStringLiteral("Sletter skriverkøer"));
        ClearFolder(spool);
    }
}

// Empties the folder but keeps it. The length is taken with the separator added: "/temp/" has six
// characters and is refused, "/a/tmp/" has seven and passes. A path that is not a folder is passed
// over without a log line.
void ClearFolder(const QString& folder)
{
    const QString top = WithTrailingSeparator(folder);
    if (top.size() <= 6 || !QFileInfo(top).isDir())
        return;
    BusyCursor busy;
    clearFolderTree(top, true);
}

bool CreateDesktopShortcut()
{
    const QString name = DesktopFolder() + ProgramFileName() + QStringLiteral(".URL");
    QDir().mkpath(QFileInfo(name).absolutePath());
    IniDocument doc = IniDocument::load(name);
    const QString section = QStringLiteral("InternetShortcut");
    QString path = ProgramPath();
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    doc.setValue(section, QStringLiteral("URL"), QStringLiteral("file:///") + path);
    doc.setValue(section, QStringLiteral("IconIndex"), QStringLiteral("0"));
    doc.setValue(section, QStringLiteral("IconFile"), ProgramPath());
    // Any other outcome than Written counts as a failure and is logged.
    if (doc.save(name) == IniDocument::SaveResult::Written)
        return true;
    WriteLog(QStringLiteral("FEIL: kan ikke skrive snarveien ") + name);
    return false;
}

// A cancelled dialog gives back the folder passed in, unchanged; a chosen one gets native
// separators and a trailing one.
QString ChooseFolder(const QString& folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Velg mappe"), folder);
    return chosen.isEmpty() ? folder : WithTrailingSeparator(native(chosen));
}
