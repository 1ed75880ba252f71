/*
 * Keeps two INI documents in memory, the main file and the current user's, and answers each
 * setting from the one its file kind names. Writes change only the documents; they reach the disk
 * on a save, or when another user's file takes the place of the loaded one. The main file must be
 * opened with openMain, while the user's is loaded on demand, by a path made from the current user
 * name. The free functions all work on the single store behind Settings(), adding typed reading,
 * user names and window places.
 */
#include "app/IniStore.h"
#include "app/WindowPlace.h"

#include "app/UserFileName.h"
#include "app/Environment.h"
#include "app/platform/MachineInfo.h"
#include "app/platform/Secrets.h"
#include "app/keys/NetKeys.h"
#include "app/keys/SystemKeys.h"
#include "app/keys/WindowKeys.h"
#include "app/textfil.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <limits>

namespace {

constexpr int kMaxValue = 255;
constexpr int kMaxKey = 255;
constexpr int kMaxSection = 63;
constexpr int kMaxUser = 63;

SettingsStore*& instance()
{
    static SettingsStore* s = new SettingsStore;
    return s;
}

// Names are cut alike for reading, writing and removing, so one over the limit still finds its own
// key.
QString key255(const QString& key)
{
    return key.left(kMaxKey);
}

// The names as the file can hold them.
QString sectionOf(const Setting& s)
{
    return s.section.left(kMaxSection);
}

} // namespace

// Both documents are replaced without being saved, so pending changes must be saved first, as
// RebindMainIni does.
void SettingsStore::openMain(const QString& path)
{
    main_ = Kept{IniDocument::load(path), path};
    // The revision just loaded counts as saved; a later difference between the two is what marks a
    // document as changed.
    main_.saved = main_.doc.revision();
    main_.loaded = true;
    user_ = Kept{};
}

void SettingsStore::close()
{
    main_ = Kept{};
    user_ = Kept{};
}

SettingsStore::Kept& SettingsStore::user()
{
    // The path is worked out on each call, so a new user name or folder takes effect at the next
    // access. The document is then replaced in place: a reference held from before shows the new
    // user's settings.
    const QString path = UserIniFile();
    if (!user_.loaded || user_.path != path) {
        // A change made for the user before was meant to be kept.
        if (user_.loaded)
            saveLogged(user_, false);
        user_ = Kept{IniDocument::load(path), path};
        user_.saved = user_.doc.revision();
        user_.loaded = true;
    }
    return user_;
}

IniDocument& SettingsStore::document(SettingsFile file)
{
    return file == SettingsFile::Main ? main_.doc : user().doc;
}

QString SettingsStore::path(SettingsFile file)
{
    return file == SettingsFile::Main ? main_.path : user().path;
}

const IniDocument& SettingsStore::source(const Setting& s)
{
    if (s.file == SettingsFile::Main)
        return main_.doc;
    const IniDocument& own = user().doc;
    // The choice is made key by key: a key in the user's file wins, and one that is missing there
    // is looked up in the main file.
    return s.file == SettingsFile::UserOverMain && !own.contains(sectionOf(s), key255(s.name)) ? main_.doc : own;
}

bool SettingsStore::contains(const Setting& s)
{
    return source(s).contains(sectionOf(s), key255(s.name));
}

QString SettingsStore::value(const Setting& s)
{
    const IniDocument& doc = source(s);
    const QString section = sectionOf(s);
    const QString name = key255(s.name);
    return doc.contains(section, name) ? doc.value(section, name) : s.byDefault;
}

namespace {

// The temporary file is the rule; the log says when a folder forced another
// way. Returns WriteLog's result, or 0 when there was nothing to say.
int LogSaveWay(const QString& path, IniDocument::SaveWay way)
{
    const QString noTemporary = QStringLiteral("INI: ingen midlertidig fil kan lages ved ") + path;
    switch (way) {
    case IniDocument::SaveWay::Replaced:
        return 0;
    case IniDocument::SaveWay::InPlace:
        return WriteLog(noTemporary + QStringLiteral(", filen er skrevet direkte"));
    case IniDocument::SaveWay::InPlaceFailed:
        return WriteLog(noTemporary + QStringLiteral(", og filen kan ikke skrives direkte; den er som før"));
    case IniDocument::SaveWay::InPlaceDamaged:
        return WriteLog(QStringLiteral("FEIL: skrivingen direkte i ") + path
                        + QStringLiteral(" feilet, og det forrige innholdet kunne ikke legges tilbake"));
    }
    return 0;
}

} // namespace

IniDocument::SaveResult SettingsStore::save(Kept& file, bool whileMissing)
{
    if (file.path.isEmpty())
        return IniDocument::SaveResult::Failed;
    // Changes stay in memory here, and saveLogged does not count this result as a failure.
    if (readOnly)
        return IniDocument::SaveResult::ReadOnly;
    // An unchanged document is not written, except that whileMissing creates a file that isn't on
    // disk. saveMain asks for that; the user's file appears only once something in it has changed.
    if (file.doc.revision() == file.saved && !(whileMissing && !QFileInfo::exists(file.path)))
        return IniDocument::SaveResult::Written;
    IniDocument::SaveWay way = IniDocument::SaveWay::Replaced;
    const IniDocument::SaveResult result = file.doc.save(file.path, &way);
    // Writing in place is noted once per file and run, once the log takes it;
    // a failure every time.
    if (way != IniDocument::SaveWay::InPlace)
        LogSaveWay(file.path, way);
    else if (!notedInPlace_.contains(file.path) && LogSaveWay(file.path, way) == 0)
        notedInPlace_.insert(file.path);
    // After a failure the old mark stays, so the next save tries again.
    if (result == IniDocument::SaveResult::Written)
        file.saved = file.doc.revision();
    return result;
}

bool SettingsStore::saveLogged(Kept& file, bool whileMissing)
{
    if (save(file, whileMissing) != IniDocument::SaveResult::Failed)
        return true;
    WriteLog(QStringLiteral("FEIL: kan ikke lagre innstillingene i ") + file.path);
    notSaved_ = file.path;
    return false;
}

bool SettingsStore::saveMain()
{
    return !main_.loaded || saveLogged(main_, true);
}

bool SettingsStore::saveUser()
{
    return !user_.loaded || saveLogged(user_, false);
}

bool SettingsStore::save()
{
    notSaved_.clear();
    const bool mainWritten = saveMain();
    // saveUser comes first in the expression: with the operands swapped, a failed main file would
    // keep the user's from being saved.
    return saveUser() && mainWritten;
}

SettingsStore& Settings()
{
    return *instance();
}

// References taken from Settings() earlier are invalid after this.
void ResetSettings()
{
    delete instance();
    instance() = new SettingsStore;
}

// Reads an optional sign, then decimal digits or hexadecimal after "$" or "0x": "-12" gives -12
// and "0x1F" gives 31. Anything else, empty text included, gives no value, so callers can choose
// their own fallback.
std::optional<qint32> IniTextToInteger(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    // The largest unsigned 64-bit number has 20 decimal digits, so longer text is refused before
    // conversion.
    if (t.isEmpty() || t.size() > 20)
        return std::nullopt;
    // Only ASCII digits, and a to f in base 16, pass, so a second sign as in "--5" ends here.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    const qulonglong magnitude = t.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    if (base == 16) {
        // Hexadecimal text is a 32-bit pattern: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        const auto v = static_cast<qint32>(static_cast<quint32>(magnitude));
        return negative ? -v : v;
    }
    const qlonglong v = negative ? -qlonglong(magnitude) : qlonglong(magnitude);
    // The first test lets 2147483648 through for the sake of its negative, the lowest 32-bit
    // number; the second refuses it without the minus.
    if (magnitude > 0x80000000ull || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

// Takes the decimal sign of the system's locale and no other: where that is a comma, "1,5" gives
// 1.5 and "1.5" gives no value.
std::optional<double> IniTextToFloat(const QString& text)
{
    const QString sep = QLocale::system().decimalPoint();
    QString t = text.trimmed();
    static const QRegularExpression digitsOnly(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (sep != QLatin1String(".")) {
        if (t.contains(QLatin1Char('.')))
            return std::nullopt;
        t.replace(sep, QStringLiteral("."));
    }
    if (!digitsOnly.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QString ReadIniString(const Setting& s)
{
    const QString stored = Settings().value(s);
    // A sealed value is an encoding of its text: cut, it would no longer open.
    return IsProtectedSecret(stored) ? stored : stored.left(kMaxValue);
}

bool IniHasKey(const Setting& s)
{
    return Settings().contains(s);
}

qint32 ReadIniInteger(const Setting& s)
{
    // Reads the whole stored text, without the cut of ReadIniString; text that is no number counts
    // as 0.
    return IniTextToInteger(Settings().value(s)).value_or(0);
}

bool ReadIniBool(const Setting& s)
{
    return ReadIniInteger(s) != 0;
}

// True for anything but the exact kIniNei, so an empty or unknown text counts as yes. ReadIniIsJa
// leans the other way and takes only the exact kIniJa.
bool ReadIniNotNei(const Setting& s)
{
    return ReadIniString(s) != kIniNei;
}

bool ReadIniIsJa(const Setting& s)
{
    return ReadIniString(s) == kIniJa;
}

double ReadIniFloat(const Setting& s)
{
    return IniTextToFloat(Settings().value(s)).value_or(0.0);
}

namespace {

// A UserOverMain setting is written to the user's file, so changing it for one user leaves the
// main file's value alone.
IniDocument& writtenTo(const Setting& s)
{
    return Settings().document(s.file == SettingsFile::Main ? SettingsFile::Main : SettingsFile::User);
}

} // namespace

void WriteIniString(const Setting& s, const QString& value)
{
    writtenTo(s).setValue(sectionOf(s), key255(s.name), value);
}

void WriteIniBool(const Setting& s, bool value)
{
    WriteIniString(s, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void WriteIniInteger(const Setting& s, qint32 value)
{
    // A stored text that reads as this number ("007", "$1F") is no change: a
    // window closed where its place put it writes nothing.
    const QString stored = writtenTo(s).value(sectionOf(s), key255(s.name));
    // The comparison is with the file being written, not with the value in effect: a user's number
    // equal to the main file's is still stored. Text that doesn't parse never equals value and is
    // overwritten.
    if (!stored.isEmpty() && IniTextToInteger(stored) == value)
        return;
    WriteIniString(s, QString::number(value));
}

void RemoveIniKey(const Setting& s)
{
    writtenTo(s).remove(sectionOf(s), key255(s.name));
}

QStringList IniSections(SettingsFile file)
{
    return Settings().document(file).sectionNames();
}

bool SaveSettings()
{
    return Settings().save();
}

// The save must come first, since openMain discards both documents. The switch happens even when
// the save fails; false then tells that the old settings didn't all reach the disk.
bool RebindMainIni(const QString& path)
{
    const bool written = SaveSettings();
    Env().mainIniFile = path;
    Settings().openMain(path);
    return written;
}

// The first call settles the name: one already set, then the override, then the logon name, then
// "BRUKER". It is kept as given, and only the returned copy is in upper case.
QString CurrentUser()
{
    SettingsStore& s = Settings();
    if (s.userName.isEmpty()) {
        s.userName = Env().userOverride;
        if (s.userName.isEmpty())
            s.userName = LogonUserName().left(kMaxUser);
        if (s.userName.isEmpty())
            s.userName = QStringLiteral("BRUKER");
    }
    return s.userName.toUpper();
}

// The next access to the user's settings saves the former user's changes and loads the new file.
// An empty name makes CurrentUser choose afresh.
void SetCurrentUser(const QString& name)
{
    Settings().userName = name.left(kMaxUser);
}

void LogInUser(const QString& name)
{
    SetCurrentUser(name);
    // Copies the name after its cut to 63 characters. A later SetCurrentUser leaves this one as it
    // was.
    Settings().loggedInUser = Settings().userName;
}

QString LoggedInUser()
{
    return Settings().loggedInUser;
}

QString UserIniFile()
{
    return EtcFolder() + UserFileName(CurrentUser()) + QStringLiteral(".INI");
}

namespace {

// The available area of the screen the frame opens on: the one holding its
// top left corner, else the window's own.
QRect availableFor(const QWidget* window, const QPoint& at)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void SaveWindowPos(QWidget* window, const QString& name, const QString& extra)
{
    const QRect outer = OuterGeometry(window);
    WriteIniInteger(ini::WindowLeft(name), outer.x());
    WriteIniInteger(ini::WindowTop(name), outer.y());
    WriteIniInteger(ini::WindowHeight(name), outer.height());
    WriteIniInteger(ini::WindowWidth(name), outer.width());
    WriteIniString(ini::WindowDiverse(name), extra);
    // Saves at once, and with it every other pending change in both documents.
    SaveSettings();
}

QString LoadWindowPos(QWidget* window, const QString& name, int maxlen)
{
    // Every number is of the outer frame, as SaveWindowPos writes them.
    QRect outer = OuterGeometry(window);
    outer.moveTo(ReadIniInteger(ini::WindowLeft(name)),
                 ReadIniInteger(ini::WindowTop(name)));
    const int height = ReadIniInteger(ini::WindowHeight(name));
    // A height or width that is missing, unreadable or not positive leaves the window's own size;
    // the position has no such test.
    if (height > 0)
        outer.setHeight(height);
    const int width = ReadIniInteger(ini::WindowWidth(name));
    if (width > 0)
        outer.setWidth(width);
    // The screen is chosen by the stored corner, so outer must have been moved before this.
    SetOuterGeometry(window, FrameOnScreen(outer, availableFor(window, outer.topLeft())));
    return ReadIniString(ini::WindowDiverse(name)).left(maxlen);
}

QString NetAlias(SettingsFile file)
{
    const QString alias = ReadIniString(InFile(ini::NetAlias, file));
    // An alias stored as empty text counts as missing.
    return alias.isEmpty() ? ini::NetAlias.byDefault : alias;
}

qint32 LastAccountIn()
{
    // The longest 32-bit number, "-2147483648", has 11 characters and fits within the cut.
    QString text = ReadIniString(ini::KontoSistekontoinn).left(12);
    if (text.isEmpty())
        text = QStringLiteral("0");
    return IniTextToInteger(text).value_or(0);
}

void SetLastAccountIn(qint32 n)
{
    // LastAccountIn returns 0 when it has no number, so 0 is not stored and the last real account
    // stays.
    if (n != 0)
        WriteIniInteger(ini::KontoSistekontoinn, n);
}

void SetLastAccountOut(qint32 n)
{
    // Here too 0 leaves the stored account alone.
    if (n != 0)
        WriteIniInteger(ini::KontoSistekontout, n);
}
