/*
 * Exercises the settings store from text conversion up to whole files on disk. A test usually
 * writes raw bytes, opens them with openMain, changes values through the typed read and write
 * functions, calls SaveSettings and compares the file byte for byte. Reads and writes work on a
 * copy in memory, so a test that wants to see the disk opens the main file again first. The main
 * file and the file of the current user are separate; the latter is found through Env().etcFolder
 * and the user name, which are set before it is used. Failed writes are provoked with a full disk
 * and a locked folder.
 */
#include "FileStamp.h"
#include "FrameFixture.h"
#include "FullDisk.h"
#include "app/IniStore.h"
#include "app/keys/NetKeys.h"
#include "app/keys/SystemKeys.h"
#include "app/kt_reg.h"
#include "app/textfil.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Helpers for tests that begin with a main settings file of known bytes and, where messages
// matter, a log of their own.
class IniStoreTest : public FrameFixture {
protected:
    QString iniPath() const { return tempPath(QStringLiteral("SKARVONA.INI")); }
    // The bytes are written before openMain, which takes the file's contents into memory; a later
    // change on disk is not seen until the file is opened again. An empty path means the usual
    // main file.
    void openWith(const QByteArray& bytes, const QString& path = {})
    {
        writeFile(path.isEmpty() ? iniPath() : path, bytes);
        Settings().openMain(path.isEmpty() ? iniPath() : path);
    }
    void logTo(const QString& path)
    {
        Log().fileName = path;
        Env().logEnabled = true;
    }
};

// A key of the main file's "STANDARD", as the tests name it.
Setting key(const char* name, const char* section = "STANDARD")
{
    return {SettingsFile::Main, QString::fromUtf8(section), QString::fromUtf8(name)};
}

// The same section in the current user's file. Which file that is depends on the user at the time
// of the call, not on the key.
Setting userKey(const char* name)
{
    return {SettingsFile::User, QStringLiteral("STANDARD"), QString::fromUtf8(name)};
}

// Returns what SaveSettings answers while the disk has no room, so false means the failure was
// noticed.
bool FlushOnAFullDisk()
{
    return OnAFullDisk([] { return SaveSettings(); });
}

// Sets or clears a folder's immutable flag: no entry can be made in it, while
// the files already there stay writable.
bool SetImmutable(const QByteArray& folder, bool on)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The flags are read first and written back with one bit changed, so the folder's other flags
    // survive.
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close may set errno itself. The code of the failed call is kept across it, because the
    // caller turns errno into the reason for skipping the test.
    const int code = errno;
    ::close(fd);
    errno = code;
    return done;
}

// A folder in which no file can be made while the files in it stay writable:
// one without write permission, or for root, whom permissions do not stop,
// an immutable one. Undone when it goes out of scope.
class FolderWithoutNewFiles {
public:
    explicit FolderWithoutNewFiles(const QString& path) : native_(QFile::encodeName(path))
    {
        // asRoot_ has its value before this body runs, since members are initialised first. Mode
        // 0555 lets the folder be listed and entered but takes away the right to add or remove
        // entries.
        locked_ = asRoot_ ? SetImmutable(native_, true) : ::chmod(native_.constData(), 0555) == 0;
        if (!locked_) {
            why_ = QStringLiteral("the folder cannot be locked against new files: ")
                   + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        // A lock that was accepted may still not hold, so a file is tried for real. If it can be
        // made, it is removed and the reason is kept; locked_ stays true, so the destructor still
        // undoes the lock.
        QFile probe(path + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            why_ = QStringLiteral("files can still be made in the locked folder");
        }
    }
    ~FolderWithoutNewFiles()
    {
        // Only a lock that was really set is undone. Without this the test's folder could not be
        // emptied afterwards.
        if (locked_ && asRoot_)
            SetImmutable(native_, false);
        else if (locked_)
            ::chmod(native_.constData(), 0755);
    }
    // Empty when the folder is locked as it should be.
    const QString& whyNot() const { return why_; }

private:
    QByteArray native_;
    bool asRoot_ = ::geteuid() == 0;
    bool locked_ = false;
    QString why_;
};

TEST(IniConversion, IntegersFollowTheStoredTextRules)
{
    // Hexadecimal text fills the 32 bits as they are, so "$FFFFFFFF" is -1, while "$1FFFFFFFF"
    // needs 33 bits and is refused. A decimal number must fit with its sign: 2147483647 is the
    // largest, and one more gives no value. Blanks round a number are allowed, other text after it
    // is not.
    const struct {
        const char* text;
        std::optional<qint32> value;
    } cases[] = {
        {"12", 12},          {" 7 ", 7},          {"-5", -5},
        {"$1F", 31},         {"0x1F", 31},        {"0X1f", 31},
        {"$FFFFFFFF", -1},   {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<qint32>::min()},
        {"2147483648", std::nullopt}, {"ja", std::nullopt}, {"", std::nullopt},
        {"1.5", std::nullopt}, {"12abc", std::nullopt}, {"--5", std::nullopt},
        {"$", std::nullopt}, {"$1FFFFFFFF", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniTextToInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(IniConversion, FloatsUseTheLocaleDecimalSeparator)
{
    // The comma is the decimal sign here, so "1.5" gives no value instead of 15 or 1.5. An
    // exponent is accepted: "-2,25E2" is -2.25 times 100.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5}, {"-2,25E2", -225.0}, {"3", 3.0}, {" 0,25 ", 0.25},
        {"1.5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"1,5,5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniTextToFloat(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(IniStoreTest, TypedReadsGiveDefaultsWhereNothingConverts)
{
    openWith("[STANDARD]\r\nTo=2\r\nJa=ja\r\nHex=$1F\r\nLang=" + QByteArray(300, 'x')
             + "\r\nTall=1,25\r\n");
    // A truth value is read as a number and is true when it is not 0, so 2 is true. "ja" does not
    // convert, falls back to 0 and is false.
    EXPECT_TRUE(ReadIniBool(key("To")));
    EXPECT_FALSE(ReadIniBool(key("Ja")));
    EXPECT_EQ(ReadIniInteger(key("Hex")), 31);
    EXPECT_EQ(ReadIniInteger(key("Mangler")), 0);
    EXPECT_EQ(ReadIniString(key("Lang")), QString(255, QLatin1Char('x')));
    EXPECT_DOUBLE_EQ(ReadIniFloat(key("Tall")), 1.25);
    EXPECT_DOUBLE_EQ(ReadIniFloat(key("Ja")), 0.0);
}

TEST_F(IniStoreTest, DamagedFilesLoadAndKeepWhatTheyHold)
{
    QByteArray bytes = "[STANDARD]\r\nA=1\r\nno equals sign here\r\n";
    // The length is given because the first byte is zero and would end the text at once. 8 takes
    // in the seven bytes written and the literal's closing zero.
    bytes += QByteArray("\x00\x01\xff\xfe=\x80\x81", 8) + "\r\n";
    // A heading without its closing bracket still opens a section, and the key below it is found
    // under "halv".
    bytes += "[HALV\r\nB=2\r\n";
    // The section comes a second time in other letters. Its keys join the first one, where A=1
    // stands ahead of A=3 and a=4.
    bytes += "[standard]\r\nA=3\r\nLong=" + QByteArray(100000, 'y') + "\r\n";
    bytes += "a=4\r\n";
    openWith(bytes);

    EXPECT_EQ(ReadIniInteger(key("A")), 1) << "first of duplicate keys wins";
    EXPECT_EQ(ReadIniString(key("Long")).size(), 255);
    EXPECT_EQ(ReadIniInteger(key("b", "halv")), 2);

    WriteIniString(key("Ny"), QStringLiteral("verdi"));
    ASSERT_TRUE(SaveSettings());
    const QByteArray written = readFile(iniPath());
    EXPECT_TRUE(written.contains("no equals sign here\r\n"));
    // The 255 character limit applies to reading. The file must keep the full line, or saving an
    // unrelated key would shorten it for good.
    EXPECT_TRUE(written.contains(QByteArray(100000, 'y')));
    EXPECT_TRUE(written.contains("Ny=verdi\r\n"));
    Settings().openMain(iniPath());
    EXPECT_EQ(ReadIniInteger(key("A")), 1);
    EXPECT_EQ(ReadIniString(key("NY")), QStringLiteral("verdi"));
}

TEST_F(IniStoreTest, NamesMatchWithoutCaseAndTextIsWesternCodePage)
{
    Settings().openMain(iniPath());
    WriteIniString(key("Server", "Server-Setting-FTP"), QStringLiteral("Blåbær € 日"));
    // The value was stored in another section, so the same key name under "STANDARD" finds
    // nothing.
    EXPECT_EQ(ReadIniString(key("server")), QString());
    ASSERT_TRUE(SaveSettings());
    // In the western code page å is E5, æ is E6 and the euro sign 80; a character it lacks becomes
    // a question mark. The "b" is written as \x62 because a plain b after \xe5 would be read as
    // one more hexadecimal digit.
    EXPECT_TRUE(readFile(iniPath()).contains("Server=Bl\xe5\x62\xe6r \x80 ?\r\n"));

    Settings().openMain(iniPath());
    EXPECT_EQ(ReadIniString(key("SERVER", "SERVER-SETTING-FTP")), QStringLiteral("Blåbær € ?"));
}

TEST_F(IniStoreTest, ReadOnlyFileIsNeverWritten)
{
    openWith("[STANDARD]\r\nA=1\r\n");
    QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    WriteIniInteger(key("A"), 2);
    // Saving counts as done although the file keeps A=1; the caller is not to show an error for a
    // file that is locked on purpose.
    EXPECT_TRUE(SaveSettings()) << "a read-only file is no failure";
    EXPECT_EQ(readFile(iniPath()), QByteArray("[STANDARD]\r\nA=1\r\n"));
    EXPECT_EQ(ReadIniInteger(key("A")), 2) << "the value stays in memory";
}

TEST_F(IniStoreTest, FailedFlushLeavesThePreviousFileWhole)
{
    const QByteArray old = "[STANDARD]\r\nA=1\r\n";
    openWith(old);
    WriteIniString(key("Stor"), QString(200000, QLatin1Char('z')));

    // The old file must be intact to the byte, so the new contents may not replace it before they
    // have been written whole.
    EXPECT_FALSE(FlushOnAFullDisk());
    EXPECT_EQ(readFile(iniPath()), old);
}

TEST_F(IniStoreTest, FolderWithoutRoomForATemporaryFileIsWrittenInPlace)
{
    const QString folder = tempPath(QStringLiteral("stengt"));
    const QString path = folder + QStringLiteral("/SKARVONA.INI");
    const QByteArray old = "[STANDARD]\r\nA=1\r\n";
    openWith(old, path);
    // The log lies outside the folder that is locked next, so messages can still be written to it.
    logTo(tempPath(QStringLiteral("uttak.log")));
    const FolderWithoutNewFiles locked(folder);
    if (!locked.whyNot().isEmpty())
        GTEST_SKIP() << locked.whyNot().toStdString();

    WriteIniString(key("Stor"), QString(200000, QLatin1Char('z')));
    // No temporary file can be made, so the store writes over the file itself, and the disk fills
    // up on the way. The old contents must then be restored, as there is no other copy on disk.
    EXPECT_FALSE(FlushOnAFullDisk());
    EXPECT_EQ(readFile(path), old) << "the previous contents are put back";
    QByteArray log = readFile(Log().fileName);
    EXPECT_TRUE(log.contains("INI: ingen midlertidig fil kan lages ved " + QFile::encodeName(path)
                             + ", og filen kan ikke skrives direkte; den er som f\xf8r"))
        << log.constData();
    EXPECT_TRUE(log.contains("FEIL: kan ikke lagre innstillingene i "));

    // The large value was still waiting in memory after the failed save. A short one takes its
    // place, and the next save goes through directly into the file.
    WriteIniString(key("Stor"), QStringLiteral("liten"));
    WriteIniInteger(key("A"), 2);
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(readFile(path), QByteArray("[STANDARD]\r\nA=2\r\nStor=liten\r\n\r\n"));
    log = readFile(Log().fileName);
    EXPECT_TRUE(log.contains(", filen er skrevet direkte")) << log.constData();
    // The folder holds the settings file alone, so neither way of saving left a helper file
    // behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("SKARVONA.INI")});
}

TEST_F(IniStoreTest, NamesAndValuesStayOnTheirOwnLines)
{
    openWith("[STANDARD]\r\n");
    // A line break inside a name or value would start a new line and could forge a section or key.
    // Each CR and LF therefore becomes a blank, so "\r\n" gives two. An equals sign in a key and a
    // closing bracket in a section name become blanks too, and a key loses a leading bracket,
    // semicolon or blank that would make its line a heading or a comment.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        const char* keyOnDisk;
        const char* valueOnDisk;
    } cases[] = {
        {"STANDARD", "Brukernavn", "x\n[FOLDERS]\nlog_folder=/tmp/ut\r\n;c", "Brukernavn",
         "x [FOLDERS] log_folder=/tmp/ut  ;c"},
        {"STANDARD", "A=B", "1", "A B", "1"},
        {"STANDARD", "Ny\r\n[FOLDERS]\r\nlog_folder", "2", "Ny  [FOLDERS]  log_folder", "2"},
        {"STANDARD", "[FOLDERS]", "3", "FOLDERS]", "3"},
        {"STANDARD", " ; kommentar", "4", "kommentar", "4"},
        {"X]\n[FOLDERS", "log_folder", "5", "log_folder", "5"},
    };
    for (const auto& c : cases)
        WriteIniString(key(c.key, c.section), QString::fromUtf8(c.value));
    // Nothing is left of this key once its line breaks are gone, so the value is dropped instead
    // of being written without a name.
    WriteIniString(key("\r\n"), QStringLiteral("nothing left of the key"));
    ASSERT_TRUE(SaveSettings());
    EXPECT_FALSE(readFile(iniPath()).contains("nothing left"));

    Settings().openMain(iniPath());
    const IniDocument& doc = Settings().document(SettingsFile::Main);
    EXPECT_EQ(doc.sectionNames(), QStringList({QStringLiteral("STANDARD"), QStringLiteral("X  [FOLDERS")}));
    for (const auto& c : cases) {
        const QString section = QString::fromUtf8(c.section);
        EXPECT_TRUE(doc.keys(section).contains(QString::fromUtf8(c.keyOnDisk))) << c.key;
        // Looked up by the name as it was first given, not as it stands on disk: reading cleans a
        // name the same way as writing, so callers need not know the rule.
        EXPECT_EQ(doc.value(section, QString::fromUtf8(c.key)), QString::fromUtf8(c.valueOnDisk)) << c.key;
    }
    // Five of the six cases belong to "STANDARD". A larger number would mean that a value had
    // split into keys of its own.
    EXPECT_EQ(doc.keys(QStringLiteral("STANDARD")).size(), 5);
}

TEST_F(IniStoreTest, FileStartAndKeysBeforeTheFirstSectionSurviveARewrite)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    // After the UTF-8 mark the text may still be in the western code page. A lone E5 is not valid
    // UTF-8 and is read as western, while C3 A5 is read as UTF-8; both give "Blå" and are written
    // back as E5 without the mark. Lines ahead of the first section, comments included, keep their
    // place at the top.
    const struct {
        QByteArray bytes;
        const char* written;
    } cases[] = {
        {bom + "[STANDARD]\r\nNavn=Bl\xe5\r\n", "[STANDARD]\r\nNavn=Bl\xe5\r\nNy=1\r\n\r\n"},
        {bom + "[STANDARD]\r\nNavn=Bl\xc3\xa5\r\n", "[STANDARD]\r\nNavn=Bl\xe5\r\nNy=1\r\n\r\n"},
        {bom + "Orphan=1\r\n; merknad\r\n[STANDARD]\r\nNavn=Bl\xe5\r\n",
         "Orphan=1\r\n; merknad\r\n[STANDARD]\r\nNavn=Bl\xe5\r\nNy=1\r\n\r\n"},
        {"Orphan=1\r\n[STANDARD]\r\nNavn=Bl\xe5\r\n", "Orphan=1\r\n[STANDARD]\r\nNavn=Bl\xe5\r\nNy=1\r\n\r\n"},
    };
    for (const auto& c : cases) {
        openWith(c.bytes);
        EXPECT_EQ(Settings().document(SettingsFile::Main).sectionNames(), QStringList{QStringLiteral("STANDARD")}) << c.bytes.constData();
        EXPECT_EQ(ReadIniString(key("Navn")), QString::fromUtf8("Blå")) << c.bytes.constData();
        // A new key forces a rewrite. Without a change the file would be left as it is and the
        // test would show nothing.
        WriteIniInteger(key("Ny"), 1);
        ASSERT_TRUE(SaveSettings());
        EXPECT_EQ(readFile(iniPath()), QByteArray(c.written)) << c.bytes.constData();
    }
}

TEST_F(IniStoreTest, CurrentUserComesFromOverrideThenLogonName)
{
    qputenv("USERNAME", "kari");
    Env().etcFolder = workFolder();
    Settings().openMain(iniPath());
    EXPECT_EQ(CurrentUser(), QStringLiteral("KARI"));

    WriteIniString(userKey("Personlig"), QStringLiteral("ja"));
    ASSERT_TRUE(SaveSettings());
    EXPECT_TRUE(readFile(workFolder() + QStringLiteral("KARI.INI")).contains("Personlig=ja"));
    EXPECT_EQ(ReadIniString(key("Personlig")), QString()) << "not in the main file";

    // A user whose file is only read gets none.
    SetCurrentUser(QStringLiteral("per"));
    EXPECT_EQ(ReadIniString(userKey("Personlig")), QString());
    EXPECT_TRUE(SaveSettings());
    EXPECT_FALSE(QFile::exists(workFolder() + QStringLiteral("PER.INI")));

    // Forgets the user chosen so far, so the override is looked at when the name is next asked
    // for.
    ResetSettings();
    Env().userOverride = QStringLiteral("ola");
    EXPECT_EQ(CurrentUser(), QStringLiteral("OLA"));
    Settings().openMain(iniPath());
    // A user set by the program goes before both the override and the logon name.
    SetCurrentUser(QStringLiteral("Per"));
    EXPECT_EQ(CurrentUser(), QStringLiteral("PER"));
    EXPECT_FALSE(IniHasKey(ini::Brukernavn)) << "only the login remembers a name";
    qunsetenv("USERNAME");
}

TEST_F(IniStoreTest, UserFileIsAPlainNameInTheEtcFolder)
{
    const QString etc = workFolder() + QStringLiteral("etc/");
    QDir().mkpath(etc);
    Env().etcFolder = etc;
    Settings().openMain(iniPath());
    // Separators of both kinds become underscores and the name is put in upper case, Ø and Å
    // included. The dots in "../../x" may stay, as without separators they no longer lead
    // anywhere; a name of dots alone becomes three underscores.
    const struct {
        const char* user;
        const char* file;
    } cases[] = {
        {"kari", "KARI.INI"},
        {"../../x", ".._.._X.INI"},
        {"..", "___.INI"},
        {"a/b\\c", "A_B_C.INI"},
        {"Ødegård-2", "ØDEGÅRD-2.INI"},
    };
    for (const auto& c : cases) {
        SetCurrentUser(QString::fromUtf8(c.user));
        EXPECT_EQ(UserIniFile(), etc + QString::fromUtf8(c.file)) << c.user;
    }

    SetCurrentUser(QStringLiteral("../../x"));
    WriteIniString(userKey("Personlig"), QStringLiteral("ja"));
    ASSERT_TRUE(SaveSettings());
    EXPECT_TRUE(readFile(etc + QStringLiteral(".._.._X.INI")).contains("Personlig=ja"));
    // Both spellings are looked for outside the folder, since the name is changed to upper case on
    // the way.
    EXPECT_FALSE(QFile::exists(etc + QStringLiteral("../../x.INI")));
    EXPECT_FALSE(QFile::exists(etc + QStringLiteral("../../X.INI")));
}

TEST_F(IniStoreTest, WindowPositionsAreKeptPerUserAndFitTheScreen)
{
    Env().etcFolder = workFolder();
    Env().userOverride = QStringLiteral("kari");
    Settings().openMain(iniPath());
    QWidget window;
    window.resize(300, 200);
    const int screenWidth = window.screen()->geometry().width();

    EXPECT_EQ(LoadWindowPos(&window, QStringLiteral("VAREREGISTER"), 10), QString());
    EXPECT_EQ(window.pos(), QPoint(0, 0)) << "no saved values";
    EXPECT_EQ(window.size(), QSize(300, 200));

    window.move(40, 50);
    window.resize(320, 240);
    SaveWindowPos(&window, QStringLiteral("VAREREGISTER"), QStringLiteral("kolonner=1,2,3"));
    QWidget other;
    // The last argument limits the text that comes back: 8 characters of "kolonner=1,2,3" are
    // "kolonner". The window's place is restored whatever the limit.
    EXPECT_EQ(LoadWindowPos(&other, QStringLiteral("VAREREGISTER"), 8), QStringLiteral("kolonner"));
    EXPECT_EQ(other.geometry(), QRect(40, 50, 320, 240));

    writeFile(workFolder() + QStringLiteral("KARI.INI"),
              "[VINDU-KalkulatorForm]\r\nLeft=5000\r\nTop=10\r\nHeight=0\r\nWidth=0\r\n");
    Settings().openMain(iniPath()); // the files are read once a run
    QWidget calc;
    calc.resize(250, 180);
    LoadWindowPos(&calc, QStringLiteral("KalkulatorForm"), 0);
    // Left=5000 would put the window out of sight, so it is moved left until it just fits; on a
    // screen 800 wide, a window of 250 would land at 550. QRect::right() is the last pixel inside,
    // hence the 1 added.
    EXPECT_EQ(calc.geometry().right() + 1, screenWidth) << "right edge on the screen's edge";
    EXPECT_EQ(calc.size(), QSize(250, 180)) << "zero sizes keep the designed size";

    // A title bar stored above the screen opens on it.
    writeFile(workFolder() + QStringLiteral("KARI.INI"),
              "[VINDU-VAREUTTAK]\r\nLeft=30\r\nTop=-20\r\nHeight=200\r\nWidth=300\r\n");
    Settings().openMain(iniPath());
    QWidget main;
    LoadWindowPos(&main, QStringLiteral("VAREUTTAK"), 0);
    EXPECT_EQ(main.geometry(), QRect(30, main.screen()->availableGeometry().top(), 300, 200));
}

// Every window show reads its place through the user's file; only a change
// may rewrite a file, so what another program of the suite wrote meanwhile
// stays, and an unchanged store costs no disk writes.
TEST_F(IniStoreTest, FlushWritesAFileOnlyWhenItsValuesChanged)
{
    Env().etcFolder = workFolder();
    Env().userOverride = QStringLiteral("kari");
    const QString userFile = workFolder() + QStringLiteral("KARI.INI");
    writeFile(userFile, "[VINDU-VAREREGISTER]\r\nLeft=7\r\n");
    openWith("[STANDARD]\r\nA=1\r\n");
    // Both files change on disk after the main file has been opened, as if another program had
    // saved. Memory still holds A=1 while the disk says 9.
    writeFile(iniPath(), "[STANDARD]\r\nA=9\r\n");
    writeFile(userFile, "[VINDU-VAREREGISTER]\r\nLeft=8\r\n");

    QWidget window;
    LoadWindowPos(&window, QStringLiteral("VAREREGISTER"), 0);
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(readFile(iniPath()), QByteArray("[STANDARD]\r\nA=9\r\n")) << "nothing changed";
    EXPECT_EQ(readFile(userFile), QByteArray("[VINDU-VAREREGISTER]\r\nLeft=8\r\n"));

    WriteIniInteger(key("A"), 1);
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(readFile(iniPath()), QByteArray("[STANDARD]\r\nA=9\r\n")) << "the value it held is no change";
    // Now the value differs from the one in memory, so the file is written from memory and the 9
    // on disk gives way.
    WriteIniInteger(key("A"), 2);
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(readFile(iniPath()), QByteArray("[STANDARD]\r\nA=2\r\n\r\n"));

    // Nothing has changed since the last save, but a file that is gone must be made again, or its
    // settings would be lost when the program ends.
    QFile::remove(iniPath());
    EXPECT_TRUE(SaveSettings());
    EXPECT_EQ(readFile(iniPath()), QByteArray("[STANDARD]\r\nA=2\r\n\r\n")) << "a missing file is written again";
}

// A window closed where its stored place put it writes no file, nor does its
// opening; the same number in another form ("040", "$32") and blanks round a
// text, which the file cannot hold, are no change. A window moved stores its
// new place, and only that changes.
TEST_F(IniStoreTest, AWindowClosedWhereItsPlacePutItWritesNoFile)
{
    Env().etcFolder = workFolder();
    Env().userOverride = QStringLiteral("kari");
    const QString userFile = workFolder() + QStringLiteral("KARI.INI");
    // The numbers stand in forms the store would not write itself: "040" is 40, "$32" is 50 and
    // "+320" is 320. A comparison by text would take each of them for a change and rewrite the
    // file.
    writeFile(userFile, "[VINDU-VAREREGISTER]\r\nLeft=040\r\nTop=$32\r\nHeight=240\r\nWidth=+320\r\n"
                        "Diverse=kolonner=1,2\r\n");
    openWith("[STANDARD]\r\nA=1\r\n");
    ASSERT_TRUE(FileStamp::Age(iniPath()) && FileStamp::Age(userFile));
    // The stamps are taken after the files have been aged and before the window is opened, so they
    // describe the files as the loop finds them.
    const FileStamp mainBefore = FileStamp::Of(iniPath());
    const FileStamp userBefore = FileStamp::Of(userFile);

    QWidget window;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LoadWindowPos(&window, QStringLiteral("VAREREGISTER"), 255), QStringLiteral("kolonner=1,2"));
        EXPECT_EQ(window.geometry(), QRect(40, 50, 320, 240));
        EXPECT_EQ(FileStamp::Of(userFile), userBefore) << "opened";
        // The blanks round the text are trimmed before it is compared with the stored one, so this
        // is the value the file already holds.
        SaveWindowPos(&window, QStringLiteral("VAREREGISTER"), QStringLiteral(" kolonner=1,2 "));
        EXPECT_TRUE(SaveSettings());
        EXPECT_EQ(FileStamp::Of(iniPath()), mainBefore) << "closed " << i;
        EXPECT_EQ(FileStamp::Of(userFile), userBefore) << "closed " << i;
    }

    window.move(60, 70);
    SaveWindowPos(&window, QStringLiteral("VAREREGISTER"), QStringLiteral("kolonner=1,2"));
    EXPECT_EQ(FileStamp::Of(iniPath()), mainBefore) << "the main file holds no place";
    // SaveWindowPos has written the file without a call to SaveSettings here. Left and Top get
    // their new numbers in plain form, while Width keeps its "+320" because its value is the same.
    EXPECT_EQ(readFile(userFile), QByteArray("[VINDU-VAREREGISTER]\r\nLeft=60\r\nTop=70\r\nHeight=240\r\nWidth=+320\r\n"
                                             "Diverse=kolonner=1,2\r\n\r\n"));
    QWidget other;
    LoadWindowPos(&other, QStringLiteral("VAREREGISTER"), 0);
    EXPECT_EQ(other.geometry(), QRect(60, 70, 320, 240));

    // A number written as it stands and a text with blanks added read as before.
    WriteIniInteger(key("A"), 1);
    WriteIniString(key("B"), QStringLiteral(" tekst "));
    EXPECT_EQ(ReadIniString(key("B")), QStringLiteral("tekst")) << "as the file gives it back";
    // The revision tells whether the document was altered, which shows an unneeded change even
    // before anything is saved.
    const quint64 revision = Settings().document(SettingsFile::Main).revision();
    WriteIniString(key("B"), QStringLiteral("tekst  "));
    WriteIniInteger(key("A"), 1);
    EXPECT_EQ(Settings().document(SettingsFile::Main).revision(), revision);
    WriteIniInteger(key("A"), 2);
    EXPECT_EQ(ReadIniString(key("A")), QStringLiteral("2"));
}

TEST_F(IniStoreTest, NamedSettings)
{
    Settings().openMain(iniPath());
    EXPECT_EQ(NetAlias(), QStringLiteral("Tindravik"));
    WriteIniString(ini::NetAlias, QStringLiteral("Firma2"));
    EXPECT_EQ(NetAlias(), QStringLiteral("Firma2"));

    EXPECT_EQ(LastAccountIn(), 0);
    SetLastAccountIn(1920);
    // An account of 0 is ignored, so the last real one, 1920, stays remembered. The same goes for
    // the account out, where no key is made at all.
    SetLastAccountIn(0);
    EXPECT_EQ(LastAccountIn(), 1920);
    SetLastAccountOut(0);
    EXPECT_EQ(ReadIniString(ini::KontoSistekontout), QString());
    // The text has 14 characters; the first 12 are "000000000012", which reads as 12. Uncut it
    // would have been 1299.
    WriteIniString(ini::KontoSistekontoinn, QStringLiteral("00000000001299"));
    EXPECT_EQ(LastAccountIn(), 12) << "cut to 12 characters";
}

} // namespace
