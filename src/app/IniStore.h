#pragma once
#include "app/Setting.h"
#include "app/core/IniDocument.h"

#include <QSet>
#include <QString>
#include <optional>

class QWidget;

// The process-wide settings store: the main file, loaded when the run opens
// it, and the current user's file, loaded at its first use and again when the
// user changes. Each is written only when it changed, by SaveSettings.
class SettingsStore {
public:
    QString userName; // as it was set; CurrentUser() gives it in upper case
    QString loggedInUser; // as the login gave it; empty before the login
    bool readOnly = false; // a run that only reads (--export): nothing is written to disk

    void openMain(const QString& path);
    const QString& mainPath() const { return main_.path; }
    bool isOpen() const { return !main_.path.isEmpty(); }
    void close();

    IniDocument& document(SettingsFile file);
    // The path the file's document is kept in.
    QString path(SettingsFile file);
    // Where a read of the key looks: UserOverMain falls back to the main file.
    const IniDocument& source(const Setting& s);
    bool contains(const Setting& s);
    QString value(const Setting& s);

    // Writes each file that changed since it was read or last written, and the
    // main file while it is not on disk; a user's file only when changed, so
    // that no file is made for a user who never saved one.
    bool save();
    // The file the last save could not write; empty when it wrote them all.
    const QString& notSaved() const { return notSaved_; }
    bool saveMain();
    bool saveUser();

private:
    struct Kept {
        IniDocument doc;
        QString path;
        quint64 saved = 0; // the revision the file on disk holds
        bool loaded = false;
    };
    Kept& user();
    IniDocument::SaveResult save(Kept& file, bool whileMissing);
    bool saveLogged(Kept& file, bool whileMissing); // false when it failed

    Kept main_;
    Kept user_;
    QSet<QString> notedInPlace_;
    QString notSaved_;
};

SettingsStore& Settings();
void ResetSettings(); // a fresh, closed store (start of a run, tests)

// Conversion rules of the stored text. nullopt where the text does not convert.
std::optional<qint32> IniTextToInteger(const QString& text);
std::optional<double> IniTextToFloat(const QString& text);

// Reads and writes of a declared key. Text is cut to 255 characters; a sealed
// secret (ProtectSecret) is read whole. A number reads as the key's default
// while the file does not hold it, and a stored text that is no number as 0.
QString ReadIniString(const Setting& s);
bool IniHasKey(const Setting& s);
qint32 ReadIniInteger(const Setting& s);
bool ReadIniBool(const Setting& s);
bool ReadIniNotNei(const Setting& s);
bool ReadIniIsJa(const Setting& s);
double ReadIniFloat(const Setting& s);
void WriteIniString(const Setting& s, const QString& value);
void WriteIniBool(const Setting& s, bool value);
void WriteIniInteger(const Setting& s, qint32 value);
void RemoveIniKey(const Setting& s);
// Section names of a file, for keys whose sections are named by the user.
QStringList IniSections(SettingsFile file);
// Writes what changed (SettingsStore::save); a failure is logged and gives
// false, and a read-only file is left alone and is no failure.
bool SaveSettings();

// The yes-no texts, written "Ja" or "Nei" and compared exactly. A setting on
// unless told no is on for every other text and while it is missing; one on
// only when told yes is off for them.
inline const QString kIniJa = QStringLiteral("Ja");
inline const QString kIniNei = QStringLiteral("Nei");

// Saves what changed, makes path the main file for the rest of the run and
// reopens the store on it. False when the save failed.
bool RebindMainIni(const QString& path);

QString CurrentUser();
// Only the login remembers a name for the next start ("Brukernavn").
void SetCurrentUser(const QString& name);
// The name given at the login is the program's user for the rest of the run.
void LogInUser(const QString& name);
// That name as it was typed; empty while no login has been made.
QString LoggedInUser();
// The current user's own settings file in the etc folder; the user name is
// made a safe file name, so no name writes outside the folder.
QString UserIniFile();

void SaveWindowPos(QWidget* window, const QString& name, const QString& extra);
QString LoadWindowPos(QWidget* window, const QString& name, int maxlen);

// The alias the program opens, of the main file; the login window shows the
// one of the file it shows. An empty one reads as the default.
QString NetAlias(SettingsFile file);
inline QString NetAlias() { return NetAlias(SettingsFile::Main); }
qint32 LastAccountIn();
void SetLastAccountIn(qint32 n);
void SetLastAccountOut(qint32 n);
