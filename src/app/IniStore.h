#pragma once
#include "app/core/IniDocument.h"

#include <QSet>
#include <QString>
#include <optional>

class QWidget;

// The process-wide settings store: the main INI file, and while a
// UseUserIni/UseMainIni pair is open, the current user's file in its place.
// Every accessor works on the current section of whichever file is current.
class SettingsStore {
public:
    QString iniSection = QStringLiteral("STANDARD");
    QString userName; // as it was set; CurrentUser() gives it in upper case
    QString loggedInUser; // as the login gave it; empty before the login
    bool readOnly = false; // a run that only reads (--export): nothing is written to disk

    void openMain(const QString& path);
    const QString& mainPath() const { return mainPath_; }
    bool isOpen() const { return !mainPath_.isEmpty(); }
    void close();

    IniDocument& current() { return userDoc_ ? *userDoc_ : mainDoc_; }
    // The value a read gives: the current file's; while the user's file is
    // open with mainFallback set, a key it does not hold gives the main file's.
    QString value(const QString& section, const QString& key) const;
    bool mainFallback = false;
    const QString& currentPath() const { return userDoc_ ? userPath_ : mainPath_; }
    bool userFileOpen() const { return userDoc_.has_value(); }

    // Writes the current file, unless nothing changed since it was read or
    // last written and it is on disk, or is a user's file: window places are
    // read through the user's file at every show, and that must not rewrite
    // two files each time nor make a file for a user who never saved one.
    IniDocument::SaveResult flush();
    void openUser(const QString& path);
    void closeUser();

private:
    IniDocument mainDoc_;
    QString mainPath_;
    quint64 mainSaved_ = 0; // the revision the file on disk holds
    std::optional<IniDocument> userDoc_;
    QString userPath_;
    quint64 userSaved_ = 0;
    QSet<QString> notedInPlace_;
};

SettingsStore& Settings();
void ResetSettings(); // a fresh, closed store (start of a run, tests)

// Conversion rules of the stored text. nullopt where the text does not convert.
std::optional<qint32> IniTextToInteger(const QString& text);
std::optional<double> IniTextToFloat(const QString& text);

// Text is cut to 255 characters; a sealed secret (ProtectSecret) is read whole.
QString ReadIniString(const QString& key);
bool IniHasKey(const QString& key); // in the current section, whatever its value
qint32 ReadIniInteger(const QString& key);
// whenMissing while the key is not in the section at all; a stored text that
// is no number still reads as 0.
qint32 ReadIniInteger(const QString& key, qint32 whenMissing);
bool ReadIniBool(const QString& key);
// The yes-no texts, written "Ja" or "Nei" and compared exactly. A setting on
// unless told no is on for every other text and while it is missing; one on
// only when told yes is off for them.
inline const QString kIniJa = QStringLiteral("Ja");
inline const QString kIniNei = QStringLiteral("Nei");
bool ReadIniNotNei(const QString& key);
bool ReadIniIsJa(const QString& key);
double ReadIniFloat(const QString& key);
void WriteIniString(const QString& key, const QString& value);
void WriteIniBool(const QString& key, bool value);
void WriteIniInteger(const QString& key, qint32 value);

QString IniSection();
void SetIniSection(const QString& name);
void ResetIniSection();

// Flush points. A write that fails is logged and reported as false; a
// read-only file is left alone and is no failure.
bool FlushSettingsStore();
bool UseUserIni();
bool UseMainIni();
// The user's own file in the store's place for one scope; the main file is
// back when the scope ends, also on an early return.
class UserIniScope {
public:
    // withMainFallback: a key the user's file does not hold reads as the main
    // file's (what an administrator filled in before the user's first login).
    explicit UserIniScope(bool withMainFallback = false) : written_(UseUserIni())
    {
        Settings().mainFallback = withMainFallback;
    }
    ~UserIniScope() { end(); }
    UserIniScope(const UserIniScope&) = delete;
    UserIniScope& operator=(const UserIniScope&) = delete;
    // Back to the main file now; false when a file could not be written.
    bool end()
    {
        if (!ended_) {
            ended_ = true;
            Settings().mainFallback = false;
            written_ = UseMainIni() && written_;
        }
        return written_;
    }

private:
    bool written_;
    bool ended_ = false;
};
// Flushes the open store, makes path the main file for the rest of the run
// and reopens the store on it. False when the flush failed.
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

QString NetAlias();
qint32 LastAccountIn();
void SetLastAccountIn(qint32 n);
void SetLastAccountOut(qint32 n);
